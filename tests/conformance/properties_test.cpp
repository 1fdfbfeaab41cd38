// Window properties, the windows' threads and processes, and the enumeration
// of windows: what the start-up scan for windows left hidden relies on.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

using PropertiesTest = DesktopTest;

const char kName[] = "Conformance.Mark";
const char kOtherName[] = "Conformance.Other";
constexpr Handle kValue = 0x4D4B;
constexpr Handle kOtherValue = 0x0777;
constexpr int kChildId = 1;
constexpr int kGrandchildId = 2;
constexpr int kClassBufferSize = 64;
constexpr int kShortBufferSize = 5;

// The windows an enumeration passed to its callback; it answers FALSE once
// stopAfter windows were seen.
struct Listing {
    std::vector<HWND> seen;
    std::size_t stopAfter = SIZE_MAX;
    bool Saw(HWND window) const {
        return std::find(seen.begin(), seen.end(), window) != seen.end();
    }
};

BOOL ListWindow(HWND window, LPARAM lParam) {
    Listing& listing = *reinterpret_cast<Listing*>(lParam);
    listing.seen.push_back(window);
    return listing.seen.size() < listing.stopAfter ? TRUE : FALSE;
}

// A top-level window with a control that has a control of its own, and
// another thread's window with one control.
struct Family {
    HWND top, child, grandchild, other, otherChild;
};

Family MakeFamily() {
    Family f;
    f.top = MakeTop("top");
    f.child = MakeChild(f.top, kTestClass, kChildId, 0);
    f.grandchild =
        CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, f.child,
                        static_cast<HMENU>(kGrandchildId), GetModuleHandleA(nullptr), nullptr);
    f.other = driver::MakeWindowOnOtherThread({nullptr, "other", WS_VISIBLE});
    f.otherChild = driver::MakeWindowOnOtherThread(
        {nullptr, "control", WS_CHILD, {5, 5, 50, 25}, f.other, kChildId});
    return f;
}

// Set, read, a second name beside it, removed (giving its value), then gone;
// removing what is not there gives 0. The same on another thread's window.
TEST_F(PropertiesTest, SetGetAndRemoveAnswerOnOwnAndAnotherThreadsWindow) {
    const HWND own = MakeTop("own");
    const HWND other = driver::MakeWindowOnOtherThread({nullptr, "other", WS_VISIBLE});
    for (const HWND window : {own, other}) {
        SCOPED_TRACE(window == own ? "own window" : "another thread's window");
        EXPECT_EQ(GetPropA(window, kName), 0u);
        EXPECT_EQ(RemovePropA(window, kName), 0u);
        EXPECT_NE(SetPropA(window, kName, kValue), FALSE);
        EXPECT_NE(SetPropA(window, kOtherName, kOtherValue), FALSE);
        EXPECT_EQ(GetPropA(window, kName), kValue);
        EXPECT_EQ(GetPropA(window, kOtherName), kOtherValue);
        EXPECT_EQ(RemovePropA(window, kName), kValue);
        EXPECT_EQ(GetPropA(window, kName), 0u);
        EXPECT_EQ(RemovePropA(window, kName), 0u);
        EXPECT_EQ(GetPropA(window, kOtherName), kOtherValue);
        EXPECT_EQ(RemovePropA(window, kOtherName), kOtherValue);
    }
}

TEST_F(PropertiesTest, AWindowThatIsGoneTakesAndGivesNoProperty) {
    const HWND gone = MakeTop("gone");
    ASSERT_NE(SetPropA(gone, kName, kValue), FALSE);
    ASSERT_NE(DestroyWindow(gone), FALSE);
    for (const HWND window : {gone, static_cast<HWND>(0)}) {
        EXPECT_EQ(SetPropA(window, kName, kValue), FALSE);
        EXPECT_EQ(GetPropA(window, kName), 0u);
        EXPECT_EQ(RemovePropA(window, kName), 0u);
        EXPECT_EQ(IsWindowVisible(window), FALSE);
    }
}

// Both threads' windows belong to a thread, and one's own to this process;
// a window that is gone has neither.
TEST_F(PropertiesTest, WindowThreadProcessIdOfOwnOtherAndGoneWindows) {
    const HWND own = MakeTop("own");
    const HWND other = driver::MakeWindowOnOtherThread({nullptr, "other", WS_VISIBLE});
    const HWND gone = MakeTop("gone");
    ASSERT_NE(DestroyWindow(gone), FALSE);

    DWORD ownProcess = 0;
    const DWORD ownThread = GetWindowThreadProcessId(own, &ownProcess);
    EXPECT_NE(ownThread, 0u);
    EXPECT_EQ(ownProcess, GetCurrentProcessId());
    EXPECT_EQ(GetWindowThreadProcessId(own, nullptr), ownThread);

    DWORD otherProcess = 0;
    const DWORD otherThread = GetWindowThreadProcessId(other, &otherProcess);
    EXPECT_NE(otherThread, 0u);
    EXPECT_NE(otherThread, ownThread);
    EXPECT_NE(otherProcess, 0u);

    DWORD goneProcess = kValue;
    EXPECT_EQ(GetWindowThreadProcessId(gone, &goneProcess), 0u);
    EXPECT_EQ(goneProcess, 0u);
}

// Hidden windows are listed too, of either thread; an answer of FALSE stops
// the enumeration, which then answers FALSE.
TEST_F(PropertiesTest, EnumWindowsSeesHiddenTopLevelWindowsAndStopsOnFalse) {
    const HWND shown = MakeTop("shown");
    const HWND hidden = MakeTop("hidden", WS_CAPTION);
    const HWND otherHidden = driver::MakeWindowOnOtherThread({nullptr, "other hidden", 0});
    const HWND child = MakeChild(shown, "BUTTON", kChildId, 0);
    Listing all;
    EXPECT_NE(EnumWindows(ListWindow, reinterpret_cast<LPARAM>(&all)), FALSE);
    EXPECT_TRUE(all.Saw(shown));
    EXPECT_TRUE(all.Saw(hidden));
    EXPECT_TRUE(all.Saw(otherHidden));
    EXPECT_FALSE(all.Saw(child)) << "only top-level windows";
    EXPECT_EQ(IsWindowVisible(hidden), FALSE);
    EXPECT_EQ(IsWindowVisible(otherHidden), FALSE);
    EXPECT_NE(IsWindowVisible(shown), FALSE);

    Listing first;
    first.stopAfter = 1;
    EXPECT_EQ(EnumWindows(ListWindow, reinterpret_cast<LPARAM>(&first)), FALSE);
    EXPECT_EQ(first.seen.size(), 1u);
}

// Children and their children, hidden ones too, of this thread's window and of
// another thread's; FALSE stops it.
TEST_F(PropertiesTest, EnumChildWindowsSeesEveryDescendantAndStopsOnFalse) {
    const auto [top, child, grandchild, other, otherChild] = MakeFamily();
    ASSERT_NE(grandchild, 0u);

    Listing mine;
    EnumChildWindows(top, ListWindow, reinterpret_cast<LPARAM>(&mine));
    EXPECT_EQ(mine.seen, (std::vector<HWND>{child, grandchild}));
    EXPECT_EQ(IsWindowVisible(grandchild), FALSE);

    Listing theirs;
    EnumChildWindows(other, ListWindow, reinterpret_cast<LPARAM>(&theirs));
    EXPECT_EQ(theirs.seen, (std::vector<HWND>{otherChild}));

    Listing first;
    first.stopAfter = 1;
    EnumChildWindows(top, ListWindow, reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(first.seen, (std::vector<HWND>{child}));
}

// One atom per name, whatever its case, another for another name; a
// property set by the atom reads by the name and the other way round.
TEST_F(PropertiesTest, GlobalAtomsNameAPropertyAsItsTextDoes) {
    const ATOM atom = GlobalAddAtomA("Conformance.Atom");
    ASSERT_NE(atom, 0);
    EXPECT_EQ(GlobalAddAtomA("Conformance.Atom"), atom);
    EXPECT_EQ(GlobalAddAtomA("CONFORMANCE.atom"), atom);
    const ATOM other = GlobalAddAtomA("Conformance.OtherAtom");
    EXPECT_NE(other, 0);
    EXPECT_NE(other, atom);

    const HWND own = MakeTop("own");
    const HWND theirs = driver::MakeWindowOnOtherThread({nullptr, "other", WS_VISIBLE});
    for (const HWND window : {own, theirs}) {
        SCOPED_TRACE(window == own ? "own window" : "another thread's window");
        EXPECT_NE(SetPropA(window, MAKEINTATOM(atom), kValue), FALSE);
        EXPECT_EQ(GetPropA(window, "Conformance.Atom"), kValue);
        EXPECT_EQ(GetPropA(window, MAKEINTATOM(other)), 0u);
        EXPECT_EQ(RemovePropA(window, "conformance.ATOM"), kValue);
        EXPECT_EQ(GetPropA(window, MAKEINTATOM(atom)), 0u);

        EXPECT_NE(SetPropA(window, "Conformance.OtherAtom", kOtherValue), FALSE);
        EXPECT_EQ(GetPropA(window, MAKEINTATOM(other)), kOtherValue);
        EXPECT_EQ(RemovePropA(window, MAKEINTATOM(other)), kOtherValue);
        EXPECT_EQ(GetPropA(window, "Conformance.OtherAtom"), 0u);
    }
}

// A string atom lives while an add of it is not deleted and while a window
// carries a property of its name, by the atom or by the text: the hide marks'
// names are in the table whenever a window may carry one.
TEST_F(PropertiesTest, AnAtomLivesWhileAnAddOrAPropertyHoldsIt) {
    const char kCounted[] = "Conformance.Counted";
    EXPECT_EQ(GlobalFindAtomA(kCounted), 0);
    const ATOM atom = GlobalAddAtomA(kCounted);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(GlobalAddAtomA(kCounted), atom);
    EXPECT_EQ(GlobalFindAtomA("conformance.COUNTED"), atom);
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtomA(kCounted), atom) << "one add is left";
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtomA(kCounted), 0);
    EXPECT_EQ(GlobalDeleteAtom(atom), atom) << "no add is left to delete";

    const char kByText[] = "Conformance.ByText";
    const char kByAtom[] = "Conformance.ByAtom";
    const HWND own = MakeTop("own");
    const HWND theirs = driver::MakeWindowOnOtherThread({nullptr, "other", WS_VISIBLE});
    for (const HWND window : {own, theirs}) {
        SCOPED_TRACE(window == own ? "own window" : "another thread's window");
        ASSERT_NE(SetPropA(window, kByText, kValue), FALSE);
        EXPECT_NE(GlobalFindAtomA(kByText), 0) << "the property made the atom";
        EXPECT_EQ(RemovePropA(window, kByText), kValue);
        EXPECT_EQ(GlobalFindAtomA(kByText), 0);

        const ATOM held = GlobalAddAtomA(kByAtom);
        ASSERT_NE(held, 0);
        ASSERT_NE(SetPropA(window, MAKEINTATOM(held), kValue), FALSE);
        EXPECT_EQ(GlobalDeleteAtom(held), 0);
        EXPECT_EQ(GlobalFindAtomA(kByAtom), held) << "the property holds the atom";
        EXPECT_EQ(GetPropA(window, kByAtom), kValue);
        EXPECT_EQ(RemovePropA(window, MAKEINTATOM(held)), kValue);
        EXPECT_EQ(GlobalFindAtomA(kByAtom), 0);
    }

    const char kOnAGoneWindow[] = "Conformance.OnAGoneWindow";
    const HWND gone = MakeTop("gone");
    ASSERT_NE(SetPropA(gone, kOnAGoneWindow, kValue), FALSE);
    EXPECT_NE(GlobalFindAtomA(kOnAGoneWindow), 0);
    ASSERT_NE(DestroyWindow(gone), FALSE);
    EXPECT_EQ(GlobalFindAtomA(kOnAGoneWindow), 0) << "a destroyed window lets its atoms go";
}

// The top-level window a window lies in: a top-level window's own, a
// control's and its control's the top-level window, on either thread; none
// for a window that is gone.
TEST_F(PropertiesTest, GetAncestorRootOfTopLevelWindowsAndControls) {
    const auto [top, child, grandchild, other, otherChild] = MakeFamily();
    ASSERT_NE(grandchild, 0u);
    const HWND gone = MakeTop("gone");
    ASSERT_NE(DestroyWindow(gone), FALSE);

    EXPECT_EQ(GetAncestor(top, GA_ROOT), top);
    EXPECT_EQ(GetAncestor(child, GA_ROOT), top);
    EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), top);
    EXPECT_EQ(GetAncestor(other, GA_ROOT), other);
    EXPECT_EQ(GetAncestor(otherChild, GA_ROOT), other);
    EXPECT_EQ(GetAncestor(gone, GA_ROOT), 0u);
}

// The class name as registered, cut to the buffer with its NUL.
TEST_F(PropertiesTest, ClassNameOfOwnAndAnotherThreadsWindowCutToTheBuffer) {
    const HWND own = MakeTop("own");
    char name[kClassBufferSize] = {};
    EXPECT_EQ(GetClassNameA(own, name, kClassBufferSize),
              static_cast<int>(std::strlen(kTestClass)));
    EXPECT_STREQ(name, kTestClass);
    char cut[kShortBufferSize] = {};
    EXPECT_EQ(GetClassNameA(own, cut, kShortBufferSize), kShortBufferSize - 1);
    EXPECT_EQ(std::string(cut), std::string(kTestClass, kShortBufferSize - 1));

    const HWND other = driver::MakeWindowOnOtherThread({"BUTTON", "other", WS_VISIBLE});
    EXPECT_EQ(GetClassNameA(other, name, kClassBufferSize), 6);
    EXPECT_STREQ(name, "Button");
}

}  // namespace
}  // namespace conformance

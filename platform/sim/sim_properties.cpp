// Window properties, processes and the enumeration of windows on the
// simulated desktop: the area of platform/win32/win32_properties.cpp.
#include <cstring>

#include "platform/sim/desktop.h"

using namespace sim::detail;

namespace {

// A thread of each process; the program has one.
DWORD ThreadOf(const WindowRec* w) { return w->process + 1; }

// The callback runs as its caller does: the program's callback makes the
// program's calls, recorded as such, a test's makes test calls.
BOOL CallBack(Caller caller, win::WNDENUMPROC callback, HWND window, win::LPARAM lParam) {
    CallerScope scope(caller);
    return callback(window, lParam);
}

// Each child of the list that still exists, then its own descendants, as
// Win32 does: a window destroyed meanwhile is passed over.
BOOL EnumDescendants(Caller caller, std::vector<HWND> children, win::WNDENUMPROC callback,
                     win::LPARAM lParam) {
    for (HWND child : children) {
        if (!Win(child)) continue;
        if (!CallBack(caller, callback, child, lParam)) return FALSE;
        WindowRec* still = Win(child);
        if (still && !EnumDescendants(caller, still->children, callback, lParam)) return FALSE;
    }
    return TRUE;
}

// The name of the window's class as the system registered it, whatever
// spelling made the window: the system's controls as Win32 names them.
std::string RegisteredClassName(const WindowRec* w) {
    static const std::pair<const char*, const char*> kSystemNames[] = {{"button", "Button"},
                                                                       {"static", "Static"},
                                                                       {"listbox", "ListBox"},
                                                                       {"combobox", "ComboBox"}};
    const ClassRec* c = FindClassRec(w->className);
    if (!c) return w->className;
    if (c->system) {
        for (const auto& [key, name] : kSystemNames) {
            if (c->key == key) return name;
        }
    }
    return c->record.name;
}

// String atoms run from MAXINTATOM; a number freed is given again, the lowest
// first, as under Wine.
constexpr win::ATOM kFirstAtom = win::MAXINTATOM;

// One more reference to the name's atom, which is made when the table lacks it.
win::ATOM HoldAtom(const std::string& name) {
    Desktop& d = D();
    const std::string key = Lower(name);
    const auto found = d.globalAtoms.find(key);
    win::ATOM atom = kFirstAtom;
    if (found != d.globalAtoms.end()) {
        atom = found->second;
    } else {
        while (d.globalAtomNames.count(atom) != 0) ++atom;
        d.globalAtoms[key] = atom;
        d.globalAtomNames[atom] = name;
    }
    ++d.globalAtomReferences[atom];
    return atom;
}

// One reference fewer, the atom gone with its last; false when the table
// lacks it.
bool ReleaseAtom(win::ATOM atom) {
    Desktop& d = D();
    const auto references = d.globalAtomReferences.find(atom);
    if (references == d.globalAtomReferences.end()) return false;
    if (--references->second == 0) {
        d.globalAtoms.erase(Lower(d.globalAtomNames[atom]));
        d.globalAtomNames.erase(atom);
        d.globalAtomReferences.erase(references);
    }
    return true;
}

// A property's key is a name of the atom table unless it is "#n" (an atom the
// table lacks, an integer atom): while the window carries it, it holds the atom.
bool HoldsAnAtom(const std::string& key) { return !key.empty() && key[0] != '#'; }

void SetPropertyByKey(WindowRec* w, const std::string& key, const std::string& name, Handle data) {
    if (w->properties.count(key) == 0 && HoldsAnAtom(key)) HoldAtom(name);
    w->properties[key] = data;
}

void RemovePropertyByKey(WindowRec* w, const std::string& key) {
    if (w->properties.erase(key) != 0 && HoldsAnAtom(key)) ReleaseAtom(D().globalAtoms.at(key));
}

// The key a property name is kept under: the atom's name for an atom (what
// the same name given as text finds), "#n" for an atom the table lacks.
std::string PropertyKey(const char* name) {
    if (!IS_INTRESOURCE(name)) return Lower(name);
    const win::ATOM atom = static_cast<win::ATOM>(reinterpret_cast<std::uintptr_t>(name));
    const auto found = D().globalAtomNames.find(atom);
    return found == D().globalAtomNames.end() ? "#" + std::to_string(atom) : Lower(found->second);
}

// The name as the atom table spells it: the text given, or the atom's name.
std::string PropertyName(const char* name) {
    if (!IS_INTRESOURCE(name)) return name;
    const auto found =
        D().globalAtomNames.find(static_cast<win::ATOM>(reinterpret_cast<std::uintptr_t>(name)));
    return found == D().globalAtomNames.end() ? std::string() : found->second;
}

// Records a property name: its text (an atom's name) and the atom, 0 for text.
void RecordName(ApiCall& call, const char* name) {
    if (!name || !IS_INTRESOURCE(name)) {
        call.Text("name", name).Int("atom", 0);
        return;
    }
    const auto atom = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(name));
    const auto found = D().globalAtomNames.find(static_cast<win::ATOM>(atom));
    call.Text("name", found == D().globalAtomNames.end() ? nullptr : found->second.c_str())
        .Int("atom", atom);
}

// The window's property of that name; null when it has none or is gone.
const Handle* FindProperty(HWND window, const char* name) {
    WindowRec* w = Win(window);
    if (!w || !name) return nullptr;
    const auto found = w->properties.find(PropertyKey(name));
    return found == w->properties.end() ? nullptr : &found->second;
}

}  // namespace

namespace sim::detail {

void DropProperties(WindowRec* w) {
    while (!w->properties.empty()) {
        const std::string key = w->properties.begin()->first;  // erased below
        RemovePropertyByKey(w, key);
    }
}

}  // namespace sim::detail

namespace win {

const Failure<BOOL> kSetPropAFailure{"SetPropA", FALSE};
BOOL SetPropA(HWND window, const char* name, Handle data) {
    FailableCall call(kSetPropAFailure);
    call.Int("window", H(window));
    RecordName(call, name);
    call.Int("data", H(data));
    call.Hook();
    if (call.Failed()) return call.Failure();
    WindowRec* w = Win(window);
    if (!w || !name) return call.Return(FALSE);
    SetPropertyByKey(w, PropertyKey(name), PropertyName(name), data);
    return call.Return(TRUE);
}

Handle GetPropA(HWND window, const char* name) {
    ApiCall call("GetPropA");
    call.Int("window", H(window));
    RecordName(call, name);
    call.Hook();
    const Handle* data = FindProperty(window, name);
    return call.Return<Handle>(data ? *data : 0);
}

Handle RemovePropA(HWND window, const char* name) {
    ApiCall call("RemovePropA");
    call.Int("window", H(window));
    RecordName(call, name);
    call.Hook();
    const Handle* found = FindProperty(window, name);
    if (!found) return call.Return<Handle>(0);
    const Handle data = *found;
    RemovePropertyByKey(Win(window), PropertyKey(name));
    return call.Return(data);
}

BOOL IsWindowVisible(HWND window) {
    ApiCall call("IsWindowVisible");
    call.Int("window", H(window));
    call.Hook();
    WindowRec* w = Win(window);
    return call.Return<BOOL>(w && EffectivelyVisible(w) ? TRUE : FALSE);
}

const Failure<int> kGetClassNameAFailure{"GetClassNameA", 0};
int GetClassNameA(HWND window, char* buffer, int size) {
    FailableCall call(kGetClassNameAFailure);
    call.Int("window", H(window)).Int("size", size);
    call.Hook();
    if (buffer && size > 0) buffer[0] = '\0';
    if (call.Failed()) return call.Failure();
    WindowRec* w = Win(window);
    if (!w || !buffer || size <= 0) return call.Return(0);
    const int copied = CopyWholeCharacters(RegisteredClassName(w), buffer, size);
    call.OutText("out.text", buffer);
    return call.Return(copied);
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
    ApiCall call("GetWindowThreadProcessId");
    call.Int("window", H(window));
    call.Hook();
    WindowRec* w = Win(window);
    if (!w) {
        if (processId) *processId = 0;
        return call.Return<DWORD>(0);
    }
    if (processId) {
        *processId = w->process;
        call.Out("out.processId", w->process);
    }
    return call.Return(ThreadOf(w));
}

DWORD GetCurrentProcessId() {
    ApiCall call("GetCurrentProcessId");
    return call.Return(sim::kProgramProcessId);
}

const Failure<BOOL> kEnumWindowsFailure{"EnumWindows", FALSE};
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
    FailableCall call(kEnumWindowsFailure);
    call.Int("lParam", lParam);
    call.Hook();
    if (call.Failed() || !callback) return call.Failure();
    const std::vector<HWND> windows = D().zorder;  // as they stood when asked
    for (HWND window : windows) {
        if (!Win(window)) continue;
        if (!CallBack(call.MadeBy(), callback, window, lParam)) return call.Return(FALSE);
    }
    return call.Return(TRUE);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
    ApiCall call("EnumChildWindows");
    call.Int("parent", H(parent)).Int("lParam", lParam);
    call.Hook();
    WindowRec* w = Win(parent);
    if (!w || !callback) return call.Return(FALSE);
    return call.Return(EnumDescendants(call.MadeBy(), w->children, callback, lParam));
}

HWND GetAncestor(HWND window, UINT flags) {
    ApiCall call("GetAncestor");
    call.Int("window", H(window)).Int("flags", flags);
    call.Hook();
    if (flags != GA_ROOT) throw sim::Error("GetAncestor is simulated for GA_ROOT only");
    const WindowRec* w = Win(window);
    while (w && w->parent != 0) {
        window = w->parent;
        w = Win(window);
    }
    return call.Return<HWND>(w ? window : 0);
}

const Failure<ATOM> kGlobalAddAtomAFailure{"GlobalAddAtomA", 0};
ATOM GlobalAddAtomA(const char* name) {
    FailableCall call(kGlobalAddAtomAFailure);
    call.Name("name", name);
    if (call.Failed()) return call.Failure();
    if (!name) return call.Return<ATOM>(0);
    // An integer atom stands for itself.
    if (IS_INTRESOURCE(name)) {
        return call.Return(static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name)));
    }
    return call.Return(HoldAtom(name));
}

ATOM GlobalFindAtomA(const char* name) {
    ApiCall call("GlobalFindAtomA");
    call.Name("name", name);
    if (!name) return call.Return<ATOM>(0);
    if (IS_INTRESOURCE(name)) {
        return call.Return(static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name)));
    }
    const auto found = D().globalAtoms.find(Lower(name));
    return call.Return<ATOM>(found == D().globalAtoms.end() ? 0 : found->second);
}

ATOM GlobalDeleteAtom(ATOM atom) {
    ApiCall call("GlobalDeleteAtom");
    call.Int("atom", atom);
    // An integer atom is no entry of the table: nothing to delete.
    if (atom < kFirstAtom) return call.Return<ATOM>(0);
    return call.Return<ATOM>(ReleaseAtom(atom) ? 0 : atom);
}

}  // namespace win

namespace sim {

namespace {

WindowRec* Existing(HWND window) {
    WindowRec* w = AnyWin(window);
    if (!w) throw Error("no window " + std::to_string(window));
    return w;
}

}  // namespace

void SetProperty(HWND window, const std::string& name, win::Handle value) {
    WindowRec* w = Existing(window);
    if (w->destroyed) throw Error("a destroyed window takes no property");
    SetPropertyByKey(w, Lower(name), name, value);
}

std::optional<win::Handle> Property(HWND window, const std::string& name) {
    const WindowRec* w = Existing(window);
    if (w->destroyed) return std::nullopt;
    const auto found = w->properties.find(Lower(name));
    if (found == w->properties.end()) return std::nullopt;
    return found->second;
}

std::size_t PropertyCount(HWND window) {
    const WindowRec* w = Existing(window);
    return w->destroyed ? 0 : w->properties.size();
}

void SetCallHook(std::function<void(const Call&)> hook) { D().callHook = std::move(hook); }

}  // namespace sim

// The layout scaled to the screen's dpi: the dpi read once at start-up, every
// window, control and font its 96-dpi self through MulDiv, nothing outside its
// parent, whole entries in the main list, the banner drawn at its scaled size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "behaviours/tray.h"
#include "tests/app/program_fixture.h"

namespace mikazuki {
namespace {

constexpr int kStaticEdges = 2;  // WS_EX_STATICEDGE, top and bottom

// A window as the desktop made it, with its client area and its children.
struct WindowSeen {
    sim::WindowState window;
    win::POINT clientOrigin{};
    std::vector<sim::WindowState> children;
};

WindowSeen See(win::HWND window) {
    WindowSeen seen;
    seen.window = sim::Window(window);
    seen.clientOrigin = sim::ClientOrigin(window);
    for (const win::HWND child : sim::Children(window)) seen.children.push_back(sim::Window(child));
    return seen;
}

// The child of that id as the desktop made it.
sim::WindowState ChildSeen(const WindowSeen& window, int id) {
    for (const sim::WindowState& child : window.children) {
        if (child.id == id) return child;
    }
    ADD_FAILURE() << "no child " << id;
    return {};
}

int Width(const win::RECT& r) { return r.right - r.left; }
int Height(const win::RECT& r) { return r.bottom - r.top; }

// Where a window's centre lies from the screen's, twice over so that it stays
// whole: twice the offset by which the program moved the centred window.
win::POINT DoubledOffsetFromScreenCentre(const win::RECT& r) {
    return {r.left + r.right - sim::kDefaultScreenWidth,
            r.top + r.bottom - sim::kDefaultScreenHeight};
}

// One run of the program at a dpi: the main window, then the About window,
// then the mini window, each looked at while open.
struct ProgramRun {
    std::vector<sim::Call> creations;  // CreateWindowExA, in order
    std::vector<std::int64_t> fontHeights;
    WindowSeen main, about, mini;
    std::vector<sim::Blit> blits;
    std::vector<sim::Call> record;
};

ProgramRun RunAt(int dpi) {
    sim::Reset();
    ResetProgramState();
    sim::SetSystemDpi(dpi);
    ProgramRun run;
    sim::At(100, [&] {
        run.main = See(ProgramTest::MainWindow());
        user::ChooseMenuItem(IDM_ABOUT);
    });
    sim::At(200, [&] {
        run.about = See(program.aboutWindow);
        run.blits = sim::Blits();
        user::Close(program.aboutWindow);
    });
    sim::At(300, [] { user::ChooseMenuItem(IDM_MINI_WINDOW); });
    sim::At(400, [&] {
        run.mini = See(program.miniWindow);
        user::Close(program.miniWindow);
    });
    user::ScheduleClose(500);
    EXPECT_EQ(0, sim::RunProgram(ProgramEntry));
    run.creations = sim::CallsNamed({"CreateWindowExA"});
    for (const sim::Call& c : sim::CallsNamed({"CreateFontA"}))
        run.fontHeights.push_back(c.Int("height"));
    run.record = sim::Calls();
    return run;
}

struct DpiRow {
    int dpi;
    int bannerResource;  // the rendering drawn
    bool stretched;      // false: copied as it is
    int sourceWidth, sourceHeight;
    int smallIconSide;  // what the system gives for SM_CXSMICON at the dpi
};

void PrintTo(const DpiRow& row, std::ostream* os) { *os << row.dpi << " dpi"; }

// The text's width in a font of that height, as the desktop measures it.
int Measured(const std::string& text, int fontHeight) {
    const win::HDC screen = win::GetDC(0);
    const win::HFONT font = win::CreateFontA(fontHeight, 0, 0, 0, win::FW_NORMAL, 0, 0, 0,
                                             win::SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    const win::HGDIOBJ previous = win::SelectObject(screen, font);
    win::SIZE size{};
    EXPECT_TRUE(
        win::GetTextExtentPoint32A(screen, text.data(), static_cast<int>(text.size()), &size));
    win::SelectObject(screen, previous);
    win::DeleteObject(font);
    win::ReleaseDC(0, screen);
    return size.cx;
}

bool IsText(const sim::Call& creation) {
    return creation.Text("className") == "STATIC" && !creation.Text("windowName").empty();
}

class ScreenDpiTest : public ProgramTest, public ::testing::WithParamInterface<DpiRow> {
  protected:
    static int Scaled(std::int64_t valueAt96) {
        return win::MulDiv(static_cast<int>(valueAt96), GetParam().dpi, kBaseDpi);
    }
};

// Along one axis: the doubled offset from the screen's centre is the 96-dpi
// one scaled (to within the centring's truncation), unless that puts the
// window's near edge off the screen; then the edge is the screen's.
void ExpectCentredOrAtTheEdge(const char* axis, int screen, int size, int edge, int was2, int is2) {
    SCOPED_TRACE(axis);
    const int centred = (screen + 2 * Scaled(was2 / 2) - size) / 2;
    if (centred < 0) {
        EXPECT_EQ(edge, 0) << "centred at " << centred;
    } else {
        EXPECT_LE(std::abs(is2 - 2 * Scaled(was2 / 2)), 2) << was2 << " " << is2;
    }
}

TEST_P(ScreenDpiTest, EveryWindowControlAndFontIsItsNinetySixDpiSelfScaled) {
    const ProgramRun base = RunAt(kBaseDpi);
    const ProgramRun run = RunAt(GetParam().dpi);

    ASSERT_EQ(base.creations.size(), run.creations.size());
    ASSERT_EQ(base.creations.size(), 3u + 10u + 6u + 3u) << "three windows and their controls";
    ASSERT_FALSE(run.fontHeights.empty());
    int widened = 0;
    for (std::size_t i = 0; i < run.creations.size(); ++i) {
        const sim::Call& was = base.creations[i];
        const sim::Call& is = run.creations[i];
        SCOPED_TRACE(is.ToString());
        EXPECT_EQ(was.Text("className"), is.Text("className"));
        EXPECT_EQ(was.Int("menu"), is.Int("menu"));
        for (const char* arg : {"x", "y", "width", "height"}) {
            const std::int64_t at96 = was.Int(arg);
            // The system's default place stays the system's to choose.
            std::int64_t expected = at96 == win::CW_USEDEFAULT ? at96 : Scaled(at96);
            // A text is as wide as it measures in the window's font, if wider.
            if (GetParam().dpi != kBaseDpi && IsText(is) && std::string(arg) == "width") {
                const int text =
                    Measured(is.Text("windowName"), static_cast<int>(run.fontHeights[0]));
                widened += text > expected ? 1 : 0;
                expected = std::max<std::int64_t>(expected, text);
            }
            EXPECT_EQ(is.Int(arg), expected) << arg;
        }
    }
    // The desktop's texts are wider than their scaled boxes away from 96 dpi
    // (the main window's hints and label at least).
    if (GetParam().dpi != kBaseDpi) {
        EXPECT_GT(widened, 0);
    }

    ASSERT_EQ(3u, run.fontHeights.size());
    for (std::size_t i = 0; i < run.fontHeights.size(); ++i) {
        EXPECT_EQ(run.fontHeights[i], Scaled(base.fontHeights[i]));
    }

    for (const auto& [was, is] :
         {std::pair{&base.main, &run.main}, std::pair{&base.about, &run.about},
          std::pair{&base.mini, &run.mini}}) {
        SCOPED_TRACE(is->window.title);
        EXPECT_EQ(Width(is->window.rect), Scaled(Width(was->window.rect)));
        EXPECT_EQ(Height(is->window.rect), Scaled(Height(was->window.rect)));
        // Wholly on the screen, the taskbar's strip left free.
        EXPECT_GE(is->window.rect.left, 0);
        EXPECT_GE(is->window.rect.top, 0);
        EXPECT_LE(is->window.rect.right, sim::kDefaultScreenWidth);
        EXPECT_LE(is->window.rect.bottom, sim::kDefaultScreenHeight - sim::kTaskbarHeight);
        const win::RECT client{is->clientOrigin.x, is->clientOrigin.y,
                               is->window.rect.right - sim::kFrameWidth,
                               is->window.rect.bottom - sim::kFrameWidth};
        ASSERT_FALSE(is->children.empty());
        for (const sim::WindowState& child : is->children) {
            SCOPED_TRACE(child.id);
            EXPECT_GE(child.rect.left, client.left);
            EXPECT_GE(child.rect.top, client.top);
            EXPECT_LE(child.rect.right, client.right);
            EXPECT_LE(child.rect.bottom, client.bottom);
        }
    }

    // Centred as at 96 dpi, the offsets scaled (to within the centring's rounding).
    for (const auto& [was, is] :
         {std::pair{&base.main, &run.main}, std::pair{&base.about, &run.about}}) {
        SCOPED_TRACE(is->window.title);
        // Twice the offset the program gave, to within the centring's truncation.
        const win::POINT was2 = DoubledOffsetFromScreenCentre(was->window.rect);
        const win::POINT is2 = DoubledOffsetFromScreenCentre(is->window.rect);
        // Unless that puts its left or top edge off the screen: then at that edge.
        ExpectCentredOrAtTheEdge("x", sim::kDefaultScreenWidth, Width(is->window.rect),
                                 is->window.rect.left, was2.x, is2.x);
        ExpectCentredOrAtTheEdge("y", sim::kDefaultScreenHeight, Height(is->window.rect),
                                 is->window.rect.top, was2.y, is2.y);
    }
}

TEST_P(ScreenDpiTest, TheMainListShowsWholeEntriesOfItsNewHeight) {
    const ProgramRun run = RunAt(GetParam().dpi);
    const sim::Call* asked = nullptr;
    for (const sim::Call& c : run.creations) {
        if (c.Int("menu") == IDC_MAIN_LIST) asked = &c;
    }
    ASSERT_NE(asked, nullptr);
    const int height = Height(ChildSeen(run.main, IDC_MAIN_LIST).rect);
    const int entry = sim::SystemDpiMetrics().systemFontListItemHeight;
    EXPECT_EQ((height - kStaticEdges) % entry, 0) << height;
    EXPECT_GE((height - kStaticEdges) / entry, 5) << "room for five entries at any dpi";
    EXPECT_LE(height, asked->Int("height"));
    EXPECT_GT(height + entry, asked->Int("height")) << "as many entries as fit";
}

TEST_P(ScreenDpiTest, TheBannerIsDrawnAtTheScaledSizeFromTheRightRendering) {
    const ProgramRun base = RunAt(kBaseDpi);
    const ProgramRun run = RunAt(GetParam().dpi);
    ASSERT_EQ(1u, base.blits.size());
    ASSERT_EQ(1u, run.blits.size());
    const sim::Blit& b = run.blits[0];
    const sim::WindowState banner = ChildSeen(run.about, IDC_BANNER);
    EXPECT_EQ(b.targetWindow, banner.handle);
    EXPECT_EQ(b.width, Scaled(base.blits[0].width));
    EXPECT_EQ(b.height, Scaled(base.blits[0].height));
    EXPECT_EQ(b.width, Width(banner.rect)) << "the whole banner control";
    EXPECT_EQ(b.height, Height(banner.rect));
    EXPECT_EQ(b.sourceBitmapResource, GetParam().bannerResource);
    EXPECT_EQ(b.sourceWidth, GetParam().sourceWidth);
    EXPECT_EQ(b.sourceHeight, GetParam().sourceHeight);
    EXPECT_EQ(b.stretched, GetParam().stretched);
    if (!GetParam().stretched) return;
    EXPECT_EQ(b.stretchMode, win::HALFTONE);
    EXPECT_EQ(b.brushOrigin.x, 0);
    EXPECT_EQ(b.brushOrigin.y, 0);
    // The paint of 96 dpi, with the mode, the brush origin and the stretch in
    // the copy's place.
    const std::vector<std::string> names = {"BeginPaint",
                                            "GetDlgItem",
                                            "GetDC",
                                            "CreateCompatibleDC",
                                            "LoadBitmapA",
                                            "SelectObject",
                                            "SetStretchBltMode",
                                            "SetBrushOrgEx",
                                            "StretchBlt",
                                            "BitBlt",
                                            "ReleaseDC",
                                            "DeleteDC",
                                            "DeleteObject",
                                            "EndPaint"};
    std::vector<std::string> painted;
    bool inPaint = false;
    for (const sim::Call& c : run.record) {
        if (c.name == "BeginPaint") inPaint = true;
        if (inPaint && std::find(names.begin(), names.end(), c.name) != names.end())
            painted.push_back(c.name);
        if (c.name == "EndPaint") inPaint = false;
    }
    const std::vector<std::string> expected = {
        "BeginPaint",   "GetDlgItem",        "GetDC",         "CreateCompatibleDC", "LoadBitmapA",
        "SelectObject", "SetStretchBltMode", "SetBrushOrgEx", "StretchBlt",         "ReleaseDC",
        "DeleteDC",     "DeleteObject",      "EndPaint"};
    EXPECT_EQ(painted, expected);
    for (const sim::Call& c : run.record) {
        if (c.name == "SetStretchBltMode" || c.name == "SetBrushOrgEx") {
            EXPECT_EQ(c.Int("dc"), static_cast<std::int64_t>(b.target)) << "the banner's context";
        }
    }
}

// The notification area and the main window's caption show icons loaded at
// the small-icon size of the dpi, each of its own group; the main class's
// large icon stays the group's shared one. Both small icons are freed at the
// end.
TEST_P(ScreenDpiTest, TheTrayAndTheCaptionShowIconsLoadedAtTheSmallIconSize) {
    sim::Reset();
    ResetProgramState();
    sim::SetSystemDpi(GetParam().dpi);
    std::vector<sim::TrayIcon> tray;
    sim::At(100, [] { user::ChooseMenuItem(IDM_TRAY); });
    sim::At(200, [&] {
        tray = sim::TrayIcons();
        ASSERT_TRUE(sim::ClickTrayIcon(MainWindow(), kTrayIconId));
    });
    user::ScheduleClose(300);
    EXPECT_EQ(0, Run());

    struct Shown {
        const char* where;
        win::HICON icon;
        int group;
    };
    const std::optional<sim::ClassRecord> mainClass = sim::FindClass("NORMAL0");
    ASSERT_TRUE(mainClass.has_value());
    ASSERT_EQ(1u, tray.size());
    for (const Shown& shown : {Shown{"the caption", mainClass->smallIcon, IDI_MIKAZUKI},
                               Shown{"the tray", tray[0].icon, IDI_TRAY}}) {
        SCOPED_TRACE(shown.where);
        const std::optional<sim::IconRecord> icon = sim::Icon(shown.icon);
        ASSERT_TRUE(icon.has_value());
        EXPECT_TRUE(icon->loadedAtSize);
        EXPECT_EQ(shown.group, icon->resource);
        EXPECT_EQ(GetParam().smallIconSide, icon->width);
        EXPECT_EQ(GetParam().smallIconSide, icon->height);
        EXPECT_FALSE(icon->alive) << "freed at the end";
    }
    const std::optional<sim::IconRecord> large = sim::Icon(mainClass->icon);
    ASSERT_TRUE(large.has_value());
    EXPECT_FALSE(large->loadedAtSize) << "the shared icon of LoadIconA";
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScreenDpiTest,
                         ::testing::Values(DpiRow{96, IDB_BANNER, false, 200, 40, 16},
                                           DpiRow{120, IDB_BANNER_LARGE, true, 300, 60, 20},
                                           DpiRow{144, IDB_BANNER_LARGE, false, 300, 60, 24},
                                           DpiRow{192, IDB_BANNER_LARGE, true, 300, 60, 32}),
                         [](const ::testing::TestParamInfo<DpiRow>& info) {
                             return "At" + std::to_string(info.param.dpi);
                         });

class TextMeasureTest : public ProgramTest {};

// The main window's texts measured in its font through one screen context,
// each just before its control is made; the context's own font put back.
TEST_F(TextMeasureTest, OneContextPerWindowEachTextMeasuredBeforeItsControl) {
    const ProgramRun run = RunAt(144);
    const std::size_t mainMade =
        sim::FindCall([](const sim::Call& c) { return c.name == "CreateWindowExA"; }, 0);
    std::vector<sim::Call> calls;
    for (std::size_t i = mainMade + 1; i < run.record.size() && calls.size() < 19; ++i) {
        const std::string& name = run.record[i].name;
        if (name == "GetDC" || name == "SelectObject" || name == "GetTextExtentPoint32A" ||
            name == "ReleaseDC" || name == "CreateWindowExA")
            calls.push_back(run.record[i]);
    }
    const auto text = [](const char* t) {
        return sim::ExpectedCall{"GetTextExtentPoint32A", {{"text", t}, {"out.cy", 18}}};
    };
    const sim::ExpectedCall made{"CreateWindowExA"};
    EXPECT_TRUE(sim::MatchCallList(
        calls, {{"GetDC", {{"window", 0}}},
                {"SelectObject", {{"object", static_cast<int>(program.mainFont)}}},
                made,
                text("選択したウインドウを"),
                made,
                made,
                made,
                made,
                made,
                text("←をチェックした状態で、"),
                made,
                text("操作したいウインドウ（コントロール）の上に"),
                made,
                text("マウスカーソルを持っていって、"),
                made,
                text("Enterを押してください"),
                made,
                {"SelectObject"},
                {"ReleaseDC", {{"window", 0}}}}));
    ASSERT_EQ(calls.size(), 19u);
    const std::int64_t dc = calls[0].result;
    for (std::size_t i = 1; i < calls.size(); ++i) {
        if (calls[i].name != "CreateWindowExA") {
            EXPECT_EQ(calls[i].Int("dc"), dc) << i;
        }
    }
    EXPECT_EQ(calls[17].Int("object"), calls[1].result) << "the context's own font back";
    EXPECT_EQ(0, sim::LiveObjects(sim::Object::WindowDC));
    EXPECT_EQ(sim::CallsNamed({"GetDC"}).size(), sim::CallsNamed({"ReleaseDC"}).size());
}

// A text that cannot be measured keeps its scaled width; nothing stays held.
TEST_F(TextMeasureTest, AFailedMeasurementKeepsTheScaledWidth) {
    struct Row {
        const char* failing;
        int nth;    // the dpi read is the first GetDC
        int count;  // the main window's five texts
    };
    const ProgramRun base = RunAt(kBaseDpi);
    for (const Row& row :
         {Row{"GetDC", 2, 1}, Row{"SelectObject", 1, 1}, Row{"GetTextExtentPoint32A", 1, 5}}) {
        SCOPED_TRACE(row.failing);
        sim::Reset();
        ResetProgramState();
        sim::SetSystemDpi(144);
        sim::FailCall(row.failing, row.nth, row.count);
        user::ScheduleClose(100);
        EXPECT_EQ(0, Run());
        const std::vector<sim::Call> made = sim::CallsNamed({"CreateWindowExA"});
        ASSERT_GE(made.size(), 11u);
        for (std::size_t i = 1; i < 11; ++i) {
            EXPECT_EQ(made[i].Int("width"),
                      win::MulDiv(static_cast<int>(base.creations[i].Int("width")), 144, kBaseDpi))
                << made[i].ToString();
        }
        EXPECT_EQ(0, sim::LiveObjects(sim::Object::WindowDC));
    }
}

class ScreenDpiReadTest : public ProgramTest {};

// Read once, from the screen's context, before the small icons and the first
// font; the context given back.
TEST_F(ScreenDpiReadTest, TheDpiIsReadOnceBeforeTheFontsAndTheContextGivenBack) {
    const ProgramRun run = RunAt(144);
    // After the filter and the scan for windows a forced end left hidden.
    const std::vector<sim::Call> reads =
        sim::Without(sim::UpToFirst(run.record, "CreateFontA"),
                     {"SetUnhandledExceptionFilter", "GlobalFindAtomA", "GlobalAddAtomA",
                      "EnumWindows", "EnumChildWindows", "GetPropA"});
    EXPECT_TRUE(sim::MatchCallList(
        reads, {
                   {"GetDC", {{"window", 0}}},
                   {"GetDeviceCaps", {{"index", win::LOGPIXELSY}, {"result", 144}}},
                   {"ReleaseDC", {{"window", 0}}},
                   {"GetSystemMetrics", {{"index", win::SM_CXSMICON}, {"result", 24}}},
                   {"GetSystemMetrics", {{"index", win::SM_CYSMICON}, {"result", 24}}},
                   {"GetModuleHandleA", {{"moduleName", nullptr}}},
                   {"LoadImageA", {{"name", IDI_MIKAZUKI}, {"width", 24}, {"height", 24}}},
                   {"LoadImageA", {{"name", IDI_TRAY}, {"width", 24}, {"height", 24}}},
                   {"CreateFontA", {{"height", -18}}},
               }));
    EXPECT_EQ(reads[0].result, reads[1].Int("dc"));
    EXPECT_EQ(reads[0].result, reads[2].Int("dc"));
    int screenReads = 0;
    for (const sim::Call& c : run.record) screenReads += c.name == "GetDeviceCaps" ? 1 : 0;
    EXPECT_EQ(1, screenReads) << "not again for the About or the mini window";
    EXPECT_EQ(0, sim::LiveObjects(sim::Object::WindowDC));
}

// A read that fails leaves the program at 96 dpi: every size today's.
TEST_F(ScreenDpiReadTest, AFailedReadCountsAsNinetySixDpi) {
    for (const char* failing : {"GetDC", "GetDeviceCaps"}) {
        SCOPED_TRACE(failing);
        sim::Reset();
        ResetProgramState();
        sim::SetSystemDpi(192);
        sim::FailCall(failing);
        sim::WindowState main;
        sim::At(100, [&] { main = sim::Window(MainWindow()); });
        user::ScheduleClose(200);
        EXPECT_EQ(0, Run());
        EXPECT_EQ(425, Width(main.rect));
        EXPECT_EQ(300, Height(main.rect));
        for (const sim::Call& c : sim::CallsNamed({"CreateFontA"})) EXPECT_EQ(-12, c.Int("height"));
        EXPECT_EQ(sim::CallsNamed({"ReleaseDC"}).size(), std::string(failing) == "GetDC" ? 0u : 1u)
            << "a context that was got is given back";
    }
}

// A stretch of the banner that fails leaves the paint as clean as a good one:
// no context or bitmap alive, the About window open and closing as ever.
class BannerStretchTest : public ProgramTest {};

TEST_F(BannerStretchTest, AFailedStretchLeavesNothingAlive) {
    for (const char* failing : {"SetStretchBltMode", "SetBrushOrgEx", "StretchBlt"}) {
        SCOPED_TRACE(failing);
        sim::Reset();
        ResetProgramState();
        sim::SetSystemDpi(120);
        bool aboutOpen = false;
        int alive = -1;
        sim::At(100, [failing] {
            sim::FailCall(failing);
            user::ChooseMenuItem(IDM_ABOUT);
        });
        sim::At(200, [&] {
            aboutOpen = sim::IsWindow(program.aboutWindow);
            alive = sim::LiveObjects(sim::Object::WindowDC) +
                    sim::LiveObjects(sim::Object::PaintDC) +
                    sim::LiveObjects(sim::Object::MemoryDC) + sim::LiveObjects(sim::Object::Bitmap);
            user::Close(program.aboutWindow);
        });
        user::ScheduleClose(300);
        EXPECT_EQ(0, Run());
        EXPECT_TRUE(aboutOpen);
        EXPECT_EQ(0, alive);
        int failed = 0;
        for (const sim::Call& c : sim::Calls()) failed += c.injectedFailure ? 1 : 0;
        EXPECT_EQ(1, failed) << "the paint reached the call";
    }
}

}  // namespace
}  // namespace mikazuki

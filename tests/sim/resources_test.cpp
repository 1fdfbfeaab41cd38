// The simulation's records of graphics objects: what each was made of, how
// many are alive.
#include "platform/sim/sim.h"
#include "tests/conformance/conformance.h"

namespace simtest {

using namespace conformance;

namespace {

using ResourcesTest = DesktopTest;

// The records of graphics objects: each kept with what it was made of, and
// counted while alive.
TEST_F(ResourcesTest, FontsBrushesBitmapsAndContextsAreCountedWhileAlive) {
    HFONT f = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_STROKE_PRECIS,
                          CLIP_STROKE_PRECIS, DRAFT_QUALITY, FF_SWISS | DEFAULT_PITCH, "face");
    HBRUSH br = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(sim::BrushColor(br), std::optional<COLORREF>(sim::kButtonFaceColor));
    std::optional<sim::FontRecord> rec = sim::Font(f);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->height, -12);
    EXPECT_EQ(rec->charSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(rec->outPrecision, OUT_STROKE_PRECIS);
    EXPECT_EQ(rec->clipPrecision, CLIP_STROKE_PRECIS);
    EXPECT_EQ(rec->quality, DRAFT_QUALITY);
    EXPECT_EQ(rec->pitchAndFamily, FF_SWISS);
    EXPECT_EQ(rec->faceName, "face");
    EXPECT_EQ(sim::LiveObjects(sim::Object::Font), 1);
    EXPECT_EQ(sim::LiveObjects(sim::Object::Brush), 1);
    EXPECT_TRUE(DeleteObject(f));
    EXPECT_FALSE(DeleteObject(f));
    EXPECT_TRUE(DeleteObject(br));
    EXPECT_FALSE(sim::Font(f)->alive);
    EXPECT_EQ(sim::LiveObjects(sim::Object::Font), 0);
    EXPECT_EQ(sim::LiveObjects(sim::Object::Brush), 0);
}

struct Counts {
    int window, paint, memory, bitmap;
    bool operator==(const Counts& o) const {
        return window == o.window && paint == o.paint && memory == o.memory && bitmap == o.bitmap;
    }
};

Counts Live() {
    return {sim::LiveObjects(sim::Object::WindowDC), sim::LiveObjects(sim::Object::PaintDC),
            sim::LiveObjects(sim::Object::MemoryDC), sim::LiveObjects(sim::Object::Bitmap)};
}

void PrintTo(const Counts& c, std::ostream* os) {
    *os << "{window DCs " << c.window << ", paint DCs " << c.paint << ", memory DCs " << c.memory
        << ", bitmaps " << c.bitmap << "}";
}

// A bitmap the program deletes while it is still selected stays alive once
// its context is gone, and is counted: the leak the injected-fault runs
// look for (that DeleteObject's answer differs under Wine is
// GraphicsTest.ASelectedBitmapIsNotDeletedKnownWineDifference).
TEST_F(ResourcesTest, ABitmapDeletedWhileSelectedIsLeftAliveAndCounted) {
    HWND w = MakeTop();
    HWND banner = MakeChild(w, "STATIC", 1010, SS_NOTIFY);
    HDC c = GetDC(banner);
    HDC m = CreateCompatibleDC(c);
    HBITMAP b = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
    EXPECT_EQ(Live(), (Counts{1, 0, 1, 1}));
    EXPECT_NE(SelectObject(m, b), 0u);
    EXPECT_EQ(ReleaseDC(banner, c), 1);
    EXPECT_FALSE(DeleteObject(b)) << "still selected into the memory context";
    EXPECT_TRUE(DeleteDC(m));
    EXPECT_EQ(Live(), (Counts{0, 0, 0, 1}));
}

}  // namespace
}  // namespace simtest

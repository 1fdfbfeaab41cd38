// The captured-window table, entry labels and reading a label's index back.
#include "core/captured_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace mikazuki {
namespace {

// Stands for the three separator bytes in the cases below, as [sep] does.
const std::string S = "/\\/";

class CapturedTableTest : public ::testing::Test {
  protected:
    void SetUp() override { ClearCapturedWindows(); }
    static void Capture(WindowHandle handle) {
        StoreCandidateHandle(handle);
        if (CapturedHandleAt(CapturedCount()) != 0) CommitCandidateHandle();
    }
};

TEST(LabelSeparatorTest, IsSlashBackslashSlash) {
    EXPECT_EQ(std::string("\x2F\x5C\x2F"), kLabelSeparator);
}

TEST_F(CapturedTableTest, StartsEmpty) {
    EXPECT_EQ(0, CapturedCount());
    for (std::int32_t i = 0; i < kCapturedSlotCount; ++i) ASSERT_EQ(0u, CapturedHandleAt(i)) << i;
}

TEST_F(CapturedTableTest, CapturesFillSlotsInOrder) {
    Capture(0xA);
    Capture(0);  // a capture that found no window uses no slot
    Capture(0xB);
    Capture(0xA);  // the same window twice takes two slots
    EXPECT_EQ(3, CapturedCount());
    EXPECT_EQ(0xAu, CapturedHandleAt(0));
    EXPECT_EQ(0xBu, CapturedHandleAt(1));
    EXPECT_EQ(0xAu, CapturedHandleAt(2));
    EXPECT_EQ(0u, CapturedHandleAt(3));
}

TEST_F(CapturedTableTest, StoredCandidateIsReadableBeforeCommitAndZeroChangesNothing) {
    StoreCandidateHandle(0x1234);
    EXPECT_EQ(0x1234u, CapturedHandleAt(0));
    EXPECT_EQ(0, CapturedCount());
    CommitCandidateHandle();
    StoreCandidateHandle(0);
    EXPECT_EQ(1, CapturedCount());
    EXPECT_EQ(0u, CapturedHandleAt(1));
}

TEST_F(CapturedTableTest, IndicesOutsideTheTableNameNoWindow) {
    Capture(0x10);
    for (std::int32_t index :
         {-1, -2147483647 - 1, kCapturedSlotCount, kCapturedSlotCount + 1, 2147483647}) {
        EXPECT_EQ(0u, CapturedHandleAt(index)) << index;
    }
}

TEST_F(CapturedTableTest, FullTableRefusesFurtherCaptures) {
    for (std::int32_t i = 0; i < kCapturedSlotCount; ++i) Capture(static_cast<WindowHandle>(i + 1));
    ASSERT_EQ(kCapturedSlotCount, CapturedCount());
    EXPECT_TRUE(CapturedTableIsFull());

    StoreCandidateHandle(0xFFFF);
    CommitCandidateHandle();
    EXPECT_EQ(kCapturedSlotCount, CapturedCount());
    EXPECT_EQ(static_cast<WindowHandle>(kCapturedSlotCount),
              CapturedHandleAt(kCapturedSlotCount - 1));
    EXPECT_EQ(0u, CapturedHandleAt(kCapturedSlotCount));
}

TEST(FormatEntryLabelTest, TitleSeparatorAndIndex) {
    struct Case {
        std::string title;
        std::int32_t index;
        std::string label;
    };
    const Case cases[] = {
        {"", 0, S + "0"},
        {"Sample", 12, "Sample" + S + "12"},
        {"Sample", 10001, "Sample" + S + "10001"},
        {"メモ帳", 3, "メモ帳" + S + "3"},
        {"x" + S + "1 copy", 0, "x" + S + "1 copy" + S + "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.label, FormatEntryLabel(c.title, c.index)) << c.title;
}

TEST(ParseEntryIndexTest, ReadsTheNumberBehindTheLastSeparator) {
    struct Case {
        std::string label;
        std::int32_t index;
    };
    const Case cases[] = {
        {"Sample" + S + "12", 12},
        {S + "0", 0},
        {"a" + S + " 42", 42},
        {"a" + S + "3.9", 3},
        {"a" + S + "-3.9", -3},
        {"a" + S + "1e3", 1},
        {"x" + S + "&H1F", 31},
        {"x" + S + "&o17", 15},
        {"ab12", 12},  // no separator: the text from the third byte
        {"ab", 0},
        {"", 0},
        {"a" + S, 0},
        // Titles that contain the separator or end in its first two bytes:
        // the index the label was built with still comes back.
        {"x" + S + "7b" + S + "3", 3},
        {"a" + S + "b" + S + "5", 5},
        {"x" + S + "1 copy" + S + "0", 0},
        {"ends/\\" + S + "5", 5},
        {"/\\/\\/\\" + S + "10001", 10001},
        // Numbers that no slot can have.
        {"a" + S + "99999999999", -1},
        {"a" + S + "-99999999999", -1},
        {"a" + S + "2147483647", 2147483647},
        {"a" + S + "-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.index, ParseEntryIndex(c.label)) << c.label;
}

TEST(ParseEntryIndexTest, RoundTripsEveryIndexWithAwkwardTitles) {
    const std::string titles[] = {"",
                                  "Sample",
                                  "/",
                                  "/\\",
                                  S,
                                  S + S,
                                  "x" + S + "7b",
                                  "\\/",
                                  "99",
                                  std::string("nul\0in", 6),
                                  "ウインドウ／＼"};
    for (const std::string& title : titles) {
        for (std::int32_t index = 0; index < kCapturedSlotCount; ++index) {
            ASSERT_EQ(index, ParseEntryIndex(FormatEntryLabel(title, index))) << title;
        }
    }
}

}  // namespace
}  // namespace mikazuki

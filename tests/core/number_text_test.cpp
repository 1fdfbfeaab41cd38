// The two conversions behind the labels and the capture message.
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace mikazuki {
namespace {

TEST(NumberToTextTest, ExactDecimalWithSignOnlyWhenNegative) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {12, "12"},
        {10001, "10001"},
        {-1, "-1"},
        {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},
        {static_cast<std::uint32_t>(0x80000000u), "2147483648"},
        {static_cast<std::uint32_t>(0xFFFFFFFFu), "4294967295"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, NumberToText(c.value)) << c.value;
}

TEST(TextToNumberTest, Grammar) {
    struct Case {
        std::string text;
        double value;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"42", 42},
        {" \t 42", 42},
        {"+7", 7},
        {"-7", -7},
        {"- 7", 0},  // the sign must touch the digits
        {"--7", 0},
        {"007", 7},
        {"12abc", 12},
        {"1e3", 1},
        {"3.25", 3.25},
        {"-3.5", -3.5},
        {".5", 0.5},
        {"1.2.3", 1.2},
        {"&H1F", 31},
        {"&hff", 255},
        {"&HfG", 15},
        {"&H", 0},
        {"&O17", 15},
        {"&o78", 7},
        {"&X12", 0},
        {"&", 0},
        {"&-1", 0},
        {"  &H10", 16},
        {"-&H10", 0},  // no sign in the & form
        {"4294967295", 4294967295.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.value, TextToNumber(c.text)) << c.text;
}

TEST(TextToNumberTest, LongRunsStayFiniteOrInfiniteNeverNaN) {
    EXPECT_DOUBLE_EQ(5.0, TextToNumber(std::string(400, '0') + "5"));
    EXPECT_DOUBLE_EQ(5.0, TextToNumber("&H" + std::string(400, '0') + "5"));
    EXPECT_TRUE(std::isinf(TextToNumber("1" + std::string(400, '0'))));
    EXPECT_DOUBLE_EQ(1.0, TextToNumber("1." + std::string(400, '0')));
}

}  // namespace
}  // namespace mikazuki

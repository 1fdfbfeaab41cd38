// Fuzz target: TextToNumber on arbitrary bytes. It must never crash nor give NaN,
// and its result is checked against properties that hold for every text and
// against independent readings of the number (exact integers, strtod, and a
// long double sum for the "&O" / "&H" forms).
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/number_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using mikazuki::TextToNumber;

// A text this short holds no run of digits long enough to overflow a double
// (309 decimal or 257 hexadecimal digits would be needed).
constexpr std::size_t kAlwaysFiniteLength = 250;
// Integers of up to 15 decimal digits are exact in a double.
constexpr std::size_t kExactDecimalDigits = 15;
// Runs of up to 52 bits are exact in a double.
constexpr std::size_t kExactHexDigits = 13;
constexpr std::size_t kExactOctalDigits = 17;
// Beyond this the reference is compared only for being huge.
constexpr double kHuge = 1e300;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int RadixDigit(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Describe(const std::string& text, double got) {
    char number[64];
    std::snprintf(number, sizeof number, " -> %.17g", got);
    return fuzz::Quote(text.size() > 200 ? text.substr(0, 200) + "..." : text) + number;
}

std::string MapLetters(const std::string& text, bool toUpper) {
    std::string out = text;
    for (char& c : out) {
        if (toUpper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!toUpper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Relative error allowed for a sum of `digits` terms whose weights are built by
// repeated multiplication: a few roundings per digit.
bool CloseTo(double got, long double reference, std::size_t digits) {
    const long double tolerance =
        (4.0L * digits + 8.0L) * DBL_EPSILON * std::fabs(reference) + 1e-300L;
    return std::fabs(static_cast<long double>(got) - reference) <= tolerance;
}

// The text from `at` begins with "&".
void CheckRadixForm(const std::string& text, std::size_t at, double got) {
    const char letter = at + 1 < text.size() ? text[at + 1] : '\0';
    int base = 0;
    if (letter == 'O' || letter == 'o') base = 8;
    if (letter == 'H' || letter == 'h') base = 16;
    if (base == 0) {
        FUZZ_CHECK(SameBits(got, 0.0), Describe(text, got));
        return;
    }
    const std::size_t exactLimit = base == 16 ? kExactHexDigits : kExactOctalDigits;
    std::size_t pos = at + 2;
    std::size_t digits = 0;
    std::size_t significant = 0;
    std::uint64_t exact = 0;
    long double reference = 0.0L;
    for (; pos < text.size() && RadixDigit(text[pos], base) >= 0; ++pos) {
        const int digit = RadixDigit(text[pos], base);
        ++digits;
        if (significant > 0 || digit != 0) ++significant;
        if (significant <= exactLimit) exact = exact * base + digit;
        reference = reference * base + digit;
    }
    FUZZ_CHECK(!std::signbit(got), Describe(text, got));
    if (significant <= exactLimit) {
        FUZZ_CHECK(got == static_cast<double>(exact), Describe(text, got));
    } else if (reference < kHuge) {
        FUZZ_CHECK(CloseTo(got, reference, digits), Describe(text, got));
    } else {
        FUZZ_CHECK(got >= kHuge / 10, Describe(text, got));
    }
}

// The text from `at` holds no blank first and does not begin with "&".
void CheckDecimalForm(const std::string& text, std::size_t at, double got) {
    std::size_t pos = at;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::string reading = negative ? "-" : "";
    std::size_t significant = 0;
    std::uint64_t exact = 0;
    std::size_t digits = 0;
    for (; pos < text.size() && IsDecimalDigit(text[pos]); ++pos, ++digits) {
        if (significant > 0 || text[pos] != '0') ++significant;
        if (significant <= kExactDecimalDigits) exact = exact * 10 + (text[pos] - '0');
        reading += text[pos];
    }
    bool fractionIsZero = true;
    if (pos < text.size() && text[pos] == '.') {
        reading += '.';
        for (++pos; pos < text.size() && IsDecimalDigit(text[pos]); ++pos, ++digits) {
            if (text[pos] != '0') fractionIsZero = false;
            reading += text[pos];
        }
    }

    FUZZ_CHECK(negative ? got <= 0.0 : got >= 0.0, Describe(text, got));
    if (significant <= kExactDecimalDigits && fractionIsZero) {
        const double value = static_cast<double>(exact);
        FUZZ_CHECK(got == (negative ? -value : value), Describe(text, got));
        return;
    }
    // strtod reads the same digits (no exponent, no "inf" can reach it here).
    const long double reference = std::strtod(reading.c_str(), nullptr);
    if (std::fabs(reference) < kHuge) {
        FUZZ_CHECK(CloseTo(got, reference, digits), Describe(text, got) + " strtod " + reading);
    } else {
        FUZZ_CHECK(std::fabs(got) >= kHuge / 10, Describe(text, got));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double got = TextToNumber(text);

    FUZZ_CHECK(!std::isnan(got), Describe(text, got));
    if (text.size() <= kAlwaysFiniteLength) FUZZ_CHECK(std::isfinite(got), Describe(text, got));

    // Leading blanks change nothing, whether taken away or added.
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    const std::string stripped = text.substr(start);
    FUZZ_CHECK(SameBits(TextToNumber(stripped), got), Describe(text, got));
    FUZZ_CHECK(SameBits(TextToNumber(" \t " + text), got), Describe(text, got));

    // Letters are either terminators or read without regard to case.
    FUZZ_CHECK(SameBits(TextToNumber(MapLetters(text, true)), got), Describe(text, got));
    FUZZ_CHECK(SameBits(TextToNumber(MapLetters(text, false)), got), Describe(text, got));

    // A sign in front of a plain number negates it or leaves it as it is.
    if (!stripped.empty() && (stripped[0] == '-' || stripped[0] == '+')) {
        const std::string magnitudeText = stripped.substr(1);
        const bool plain =
            magnitudeText.empty() || !(IsBlank(magnitudeText[0]) || magnitudeText[0] == '&' ||
                                       magnitudeText[0] == '-' || magnitudeText[0] == '+');
        if (plain) {
            const double magnitude = TextToNumber(magnitudeText);
            FUZZ_CHECK(SameBits(got, stripped[0] == '-' ? -magnitude : magnitude),
                       Describe(text, got));
        }
    }

    if (!stripped.empty() && stripped[0] == '&') {
        CheckRadixForm(text, start, got);
    } else {
        CheckDecimalForm(text, start, got);
    }
    return 0;
}

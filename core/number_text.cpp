// The number-to-text and text-to-number conversions of the entry labels.
#include "core/number_text.h"

#include <cstddef>
#include <cstdint>

namespace mikazuki {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Digit value of c in the given base, or -1.
int DigitValue(char c, int base) {
    c = ToUpper(c);
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// Value of the run of digits [begin, end) in the base, summed from the last
// digit back to the first. Zero digits add nothing and are skipped, so that a
// weight grown to infinity over a long run never meets a zero (which would
// give NaN).
double RunValue(const char* text, std::size_t begin, std::size_t end, int base) {
    double value = 0.0;
    double weight = 1.0;
    for (std::size_t i = end; i > begin; --i) {
        const int digit = DigitValue(text[i - 1], base);
        if (digit != 0) value += digit * weight;
        weight *= base;
    }
    return value;
}

std::size_t RunEnd(const char* text, std::size_t length, std::size_t begin, int base) {
    std::size_t end = begin;
    while (end < length && DigitValue(text[end], base) >= 0) ++end;
    return end;
}

}  // namespace

std::size_t NumberToText(std::int64_t value, char* text) {
    std::uint64_t magnitude = value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1
                                        : static_cast<std::uint64_t>(value);
    char digits[24];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::size_t length = 0;
    if (value < 0) text[length++] = '-';
    while (count > 0) text[length++] = digits[--count];
    text[length] = '\0';
    return length;
}

double TextToNumber(const char* text, std::size_t length) {
    std::size_t pos = 0;
    while (pos < length && IsBlank(text[pos])) ++pos;

    if (pos < length && text[pos] == '&') {
        ++pos;
        int base = 0;
        if (pos < length && ToUpper(text[pos]) == 'O') base = 8;
        if (pos < length && ToUpper(text[pos]) == 'H') base = 16;
        if (base == 0) return 0.0;
        ++pos;
        return RunValue(text, pos, RunEnd(text, length, pos, base), base);
    }

    bool negative = false;
    if (pos < length && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t integerEnd = RunEnd(text, length, pos, 10);
    double value = RunValue(text, pos, integerEnd, 10);
    pos = integerEnd;
    if (pos < length && text[pos] == '.') {
        double place = 10.0;
        for (++pos; pos < length && DigitValue(text[pos], 10) >= 0; ++pos) {
            value += DigitValue(text[pos], 10) / place;
            place *= 10.0;
        }
    }
    return negative ? value * -1.0 : value;
}

}  // namespace mikazuki

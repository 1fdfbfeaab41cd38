#include "platform/win32/text_codec.h"

#include <climits>
#include <cstring>

#include "platform/win32/native.h"

namespace win::native {

namespace {

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool IsSurrogatePair(const wchar_t* text, std::size_t length, std::size_t i) {
    return i + 1 < length && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]);
}

bool HasSurrogatePair(const wchar_t* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (IsSurrogatePair(text, length, i)) return true;
    }
    return false;
}

// Each surrogate pair becomes a single "?"; everything else stays.
WideText JoinSurrogatePairs(const wchar_t* text, std::size_t length) {
    WideText joined(length);
    std::size_t end = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (IsSurrogatePair(text, length, i)) {
            joined.data()[end++] = L'?';
            ++i;
        } else {
            joined.data()[end++] = text[i];
        }
    }
    joined.Truncate(end);
    return joined;
}

}  // namespace

void* AllocateZeroed(std::size_t count, std::size_t unitSize) {
    // calloc refuses a size beyond the address space too.
    void* const block = std::calloc(count, unitSize);
    // A text the layer cannot hold leaves it nothing sound to hand on; the
    // system's own out-of-memory error ends the process through the
    // unhandled-exception filter, as a crash would.
    if (!block) ::RaiseException(STATUS_NO_MEMORY, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    return block;
}

WideText WideFromCp932(const char* text) {
    return text ? WideFromCp932(text, std::strlen(text)) : WideText();
}

WideText WideFromCp932(const char* text, std::size_t length) {
    if (!text || length == 0 || length > INT_MAX) return WideText();
    // Every code page 932 character is one or two bytes and one UTF-16 unit,
    // so `length` units always hold the text: one pass, no size query.
    const int count = static_cast<int>(length);
    WideText wide(length);
    const int written = ::MultiByteToWideChar(kProgramCodePage, 0, text, count, wide.data(), count);
    wide.Truncate(written > 0 ? static_cast<std::size_t>(written) : 0);
    return wide;
}

Cp932Text Cp932FromWide(const wchar_t* text, std::size_t length) {
    if (!text || length == 0 || length > INT_MAX) return Cp932Text();
    // A character beyond the basic plane is two UTF-16 units: the system would
    // give two "?" for it, where the program counts one character.
    WideText joined;
    if (HasSurrogatePair(text, length)) {
        joined = JoinSurrogatePairs(text, length);
        text = joined.c_str();
        length = joined.length();
    }

    const int count = static_cast<int>(length);
    const char* const replacement = "?";
    // Each unit becomes at most two bytes (a character code page 932 lacks
    // becomes one "?"), so twice the length always holds the text: one pass
    // when that fits an int, a size query first when it does not.
    int capacity = 0;
    if (length <= static_cast<std::size_t>(INT_MAX) / 2) {
        capacity = count * 2;
    } else {
        capacity = ::WideCharToMultiByte(kProgramCodePage, WC_NO_BEST_FIT_CHARS, text, count,
                                         nullptr, 0, replacement, nullptr);
        if (capacity <= 0) return Cp932Text();
    }
    Cp932Text bytes(static_cast<std::size_t>(capacity));
    const int written = ::WideCharToMultiByte(kProgramCodePage, WC_NO_BEST_FIT_CHARS, text, count,
                                              bytes.data(), capacity, replacement, nullptr);
    bytes.Truncate(written > 0 ? static_cast<std::size_t>(written) : 0);
    return bytes;
}

bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

int CopyWholeCharacters(const char* text, std::size_t length, char* buffer, int size) {
    if (!buffer || size < 1) return 0;
    const std::size_t limit = static_cast<std::size_t>(size - 1);
    std::size_t end = 0;
    while (end < length) {
        const std::size_t width =
            IsCp932LeadByte(static_cast<unsigned char>(text[end])) && end + 1 < length ? 2 : 1;
        if (end + width > limit) break;
        end += width;
    }
    std::memcpy(buffer, text, end);
    buffer[end] = '\0';
    return static_cast<int>(end);
}

}  // namespace win::native

#include "platform/win32/text_codec.h"

#include <climits>
#include <cstring>

#include "platform/win32/native.h"

namespace win::native {

namespace {

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool HasSurrogatePair(const wchar_t* text, std::size_t length) {
    for (std::size_t i = 0; i + 1 < length; ++i) {
        if (IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1])) return true;
    }
    return false;
}

// Each surrogate pair becomes a single "?"; everything else stays.
std::vector<wchar_t> JoinSurrogatePairs(const wchar_t* text, std::size_t length) {
    std::vector<wchar_t> joined;
    joined.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        if (i + 1 < length && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1])) {
            joined.push_back(L'?');
            ++i;
        } else {
            joined.push_back(text[i]);
        }
    }
    return joined;
}

}  // namespace

WideText WideFromCp932(const char* text) {
    return text ? WideFromCp932(text, std::strlen(text)) : WideText();
}

WideText WideFromCp932(const char* text, std::size_t length) {
    WideText wide;
    if (!text || length == 0 || length > INT_MAX) return wide;
    const int count = static_cast<int>(length);
    const int needed = ::MultiByteToWideChar(kProgramCodePage, 0, text, count, nullptr, 0);
    if (needed <= 0) return wide;
    wide.units.assign(static_cast<std::size_t>(needed) + 1, L'\0');
    const int written =
        ::MultiByteToWideChar(kProgramCodePage, 0, text, count, wide.units.data(), needed);
    wide.units.resize((written > 0 ? static_cast<std::size_t>(written) : 0) + 1);
    wide.units.back() = L'\0';
    return wide;
}

std::string Cp932FromWide(const wchar_t* text, std::size_t length) {
    if (!text || length == 0 || length > INT_MAX) return std::string();
    // A character beyond the basic plane is two UTF-16 units: the system would
    // give two "?" for it, where the program counts one character.
    std::vector<wchar_t> joined;
    if (HasSurrogatePair(text, length)) {
        joined = JoinSurrogatePairs(text, length);
        text = joined.data();
        length = joined.size();
    }

    const int count = static_cast<int>(length);
    const char* const replacement = "?";
    const int needed = ::WideCharToMultiByte(kProgramCodePage, WC_NO_BEST_FIT_CHARS, text, count,
                                             nullptr, 0, replacement, nullptr);
    if (needed <= 0) return std::string();
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    const int written = ::WideCharToMultiByte(kProgramCodePage, WC_NO_BEST_FIT_CHARS, text, count,
                                              &bytes[0], needed, replacement, nullptr);
    bytes.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return bytes;
}

bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

int CopyWholeCharacters(const std::string& text, char* buffer, int size) {
    if (!buffer || size < 1) return 0;
    const std::size_t limit = static_cast<std::size_t>(size - 1);
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t width =
            IsCp932LeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
        if (end + width > limit) break;
        end += width;
    }
    std::memcpy(buffer, text.data(), end);
    buffer[end] = '\0';
    return static_cast<int>(end);
}

}  // namespace win::native

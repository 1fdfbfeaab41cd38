// Texts at the boundary between the program (code page 932 bytes) and the
// system (UTF-16). Conversions use code page 932 explicitly, whatever the
// system's ANSI code page is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace win::native {

constexpr unsigned kProgramCodePage = 932;

// A UTF-16 text with its final NUL. (Not std::wstring: its library code alone
// would add some 35 KB to the exe.)
struct WideText {
    std::vector<wchar_t> units{L'\0'};
    const wchar_t* c_str() const { return units.data(); }
    std::size_t length() const { return units.size() - 1; }
};

// A null text gives an empty one.
WideText WideFromCp932(const char* text);
WideText WideFromCp932(const char* text, std::size_t length);

// What a wide call takes for an optional text: null stays null.
inline const wchar_t* OptionalText(const char* original, const WideText& text) {
    return original ? text.c_str() : nullptr;
}

// A name that is either a text or a numeric resource id in the pointer's place
// (MAKEINTRESOURCE): only a text is converted, an id passes as it is.
inline bool IsNumericName(const char* name) {
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}
inline WideText NameText(const char* name) {
    return IsNumericName(name) ? WideText() : WideFromCp932(name);
}
inline const wchar_t* NamePointer(const char* name, const WideText& text) {
    return IsNumericName(name) ? reinterpret_cast<const wchar_t*>(name) : text.c_str();
}

// Characters that code page 932 cannot hold become one "?" each; there is no
// look-alike substitution.
std::string Cp932FromWide(const wchar_t* text, std::size_t length);

bool IsCp932LeadByte(unsigned char byte);

// Copies text into a caller's buffer of `size` bytes: at most size - 1 bytes,
// never half of a double-byte character, then a NUL. Returns the bytes copied
// (without the NUL); a null buffer or a size below 1 receives nothing.
int CopyWholeCharacters(const std::string& text, char* buffer, int size);

}  // namespace win::native

// Texts at the boundary between the program (code page 932 bytes) and the
// system (UTF-16). Conversions use code page 932 explicitly, whatever the
// system's ANSI code page is.
//
// No library container here: std::string, std::vector and the like bring the
// library's string code and exception runtime into the exe, several times the
// size of the whole program. Texts are heap blocks held by Text below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace win::native {

constexpr unsigned kProgramCodePage = 932;

// A block for `count` units of `unitSize` bytes, all zero. Never null: when the
// memory is exhausted the process ends as on any other fatal error (the
// program's crash filter still runs).
void* AllocateZeroed(std::size_t count, std::size_t unitSize);

// A text of `length` units followed by a NUL, in a heap block of its own (the
// empty text needs none). It moves, never copies.
template <typename Unit>
class Text {
  public:
    Text() = default;
    // Room for `length` units, all NUL, ready to be written.
    explicit Text(std::size_t length)
        : units_(static_cast<Unit*>(AllocateZeroed(length + 1, sizeof(Unit)))), length_(length) {}
    Text(Text&& other) noexcept : units_(other.units_), length_(other.length_) {
        other.units_ = nullptr;
        other.length_ = 0;
    }
    Text& operator=(Text&& other) noexcept {
        if (this != &other) {
            std::free(units_);
            units_ = other.units_;
            length_ = other.length_;
            other.units_ = nullptr;
            other.length_ = 0;
        }
        return *this;
    }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    ~Text() { std::free(units_); }

    const Unit* c_str() const { return units_ ? units_ : &kNul; }
    // Writable room of length() + 1 units; null for the empty text.
    Unit* data() { return units_; }
    std::size_t length() const { return length_; }
    // Drops the units from `length` on (a text only gets shorter).
    void Truncate(std::size_t length) {
        if (length >= length_) return;
        length_ = length;
        units_[length] = Unit();
    }

  private:
    static constexpr Unit kNul = Unit();
    Unit* units_ = nullptr;
    std::size_t length_ = 0;
};

using WideText = Text<wchar_t>;
using Cp932Text = Text<char>;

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
Cp932Text Cp932FromWide(const wchar_t* text, std::size_t length);

bool IsCp932LeadByte(unsigned char byte);

// Copies the `length` bytes of text into a caller's buffer of `size` bytes: at
// most size - 1 bytes, never half of a double-byte character, then a NUL.
// Returns the bytes copied (without the NUL); a null buffer or a size below 1
// receives nothing.
int CopyWholeCharacters(const char* text, std::size_t length, char* buffer, int size);
inline int CopyWholeCharacters(const Cp932Text& text, char* buffer, int size) {
    return CopyWholeCharacters(text.c_str(), text.length(), buffer, size);
}

}  // namespace win::native

// Shared by the fuzz targets: a check that stops the run with a message, so that
// libFuzzer records the input that broke a property.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void Fail(const char* file, int line, const char* what,
                              const std::string& detail) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n  %s\n", file, line, what, detail.c_str());
    std::abort();
}

// Printable form of arbitrary bytes, for failure messages.
inline std::string Quote(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

}  // namespace fuzz

#define FUZZ_CHECK(condition, detail)                                           \
    do {                                                                        \
        if (!(condition)) fuzz::Fail(__FILE__, __LINE__, #condition, (detail)); \
    } while (0)

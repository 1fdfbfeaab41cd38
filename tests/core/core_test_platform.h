// The platform calls the core makes, recorded for its tests.
#pragma once

#include <cstddef>
#include <ostream>
#include <vector>

#include "platform/platform.h"

struct ShowWindowCall {
    win::HWND window;
    int command;
    bool operator==(const ShowWindowCall& other) const {
        return window == other.window && command == other.command;
    }
};

inline std::ostream& operator<<(std::ostream& out, const ShowWindowCall& call) {
    return out << "ShowWindow(" << call.window << ", " << call.command << ")";
}

extern std::vector<ShowWindowCall> recordedShowWindowCalls;

// A SetPropA (set) or RemovePropA, with the number of ShowWindow calls made
// before it.
struct PropertyCall {
    win::HWND window;
    bool set;
    win::Handle data;
    std::size_t showCallsBefore;
};
constexpr win::DWORD kCoreTestProcessId = 0x4D4B;
extern std::vector<PropertyCall> recordedPropertyCalls;

// The one platform call the core makes, recorded for its tests.
#pragma once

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

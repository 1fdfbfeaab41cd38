// The start-up scan's own cost on the real layer: the scan of
// behaviours/orphaned_windows.cpp run again and again with a number of other windows
// on the desktop, timed with the performance counter, beside the bare walk
// over the same windows (EnumWindows and EnumChildWindows, no property read).
//
//   mikazuki_scan_bench.exe OTHER_WINDOWS [SCANS]
//
// The other windows are hidden, half of them top-level with one child each,
// made by a second thread; prints "key=value" lines (milliseconds, medians).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "behaviours/orphaned_windows.h"
#include "bench/bench_windows.h"

// From behaviours/hide_marks.h, whose platform names clash with windows.h's.
namespace mikazuki {
void AddHideMarkAtoms();
}

namespace {

struct Crowd {
    int windows;
    HANDLE ready;
};

DWORD WINAPI CrowdThread(void* parameter) {
    Crowd& crowd = *static_cast<Crowd*>(parameter);
    if (!bench::MakeCrowd(crowd.windows)) std::fprintf(stderr, "cannot make the other windows\n");
    SetEvent(crowd.ready);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

using bench::NowMs;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

BOOL CALLBACK CountWindow(HWND, LPARAM lParam) {
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

BOOL CALLBACK WalkTopLevel(HWND window, LPARAM lParam) {
    CountWindow(window, lParam);
    EnumChildWindows(window, CountWindow, lParam);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    const int others = argc > 1 ? std::atoi(argv[1]) : 500;
    const int scans = argc > 2 ? std::atoi(argv[2]) : 21;
    Crowd crowd{others, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    CreateThread(nullptr, 0, CrowdThread, &crowd, 0, nullptr);
    WaitForSingleObject(crowd.ready, INFINITE);

    // Once, as at start-up; timed apart.
    double start = NowMs();
    mikazuki::AddHideMarkAtoms();
    const double atoms = NowMs() - start;

    std::vector<double> scan, walk;
    int seen = 0;
    for (int i = 0; i < scans; ++i) {
        start = NowMs();
        mikazuki::ShowOrphanedWindows();
        scan.push_back(NowMs() - start);
        seen = 0;
        start = NowMs();
        EnumWindows(WalkTopLevel, reinterpret_cast<LPARAM>(&seen));
        walk.push_back(NowMs() - start);
    }
    std::printf("windows_seen=%d\natoms_ms=%.3f\nscan_ms=%.3f\nwalk_ms=%.3f\n", seen, atoms,
                Median(scan), Median(walk));
    return 0;
}

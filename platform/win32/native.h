// Inside the real layer only: the system's headers and the passage between our
// opaque handles and the native ones.
#pragma once

#include <cstdint>

#include "platform/platform.h"
// The system's headers come after our interface: their macros (WM_TIMER, TRUE,
// MAKEINTRESOURCEA ...) would otherwise rewrite the names declared there.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace win::native {

static_assert(sizeof(void*) == sizeof(win::Handle), "native handles are 32-bit values on i686");

template <typename NativeHandle>
NativeHandle ToNative(win::Handle handle) {
    return reinterpret_cast<NativeHandle>(static_cast<std::uintptr_t>(handle));
}

inline win::Handle FromNative(const void* handle) {
    return static_cast<win::Handle>(reinterpret_cast<std::uintptr_t>(handle));
}

inline ::HWND Window(win::HWND window) { return ToNative<::HWND>(window); }

}  // namespace win::native

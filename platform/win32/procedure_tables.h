// How many program procedures the real layer keeps. The program registers two
// classes and gives at most two windows a procedure of their own: fixed tables
// with room to spare need no heap. A request that would need one more entry fails (with
// ERROR_NOT_ENOUGH_MEMORY) and changes nothing.
#pragma once

#include <cstddef>

namespace win::native {

constexpr std::size_t kMaxProgramClasses = 8;
constexpr std::size_t kMaxWindowProcedures = 16;  // windows alive at one time

}  // namespace win::native

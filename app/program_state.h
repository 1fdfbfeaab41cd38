// The program-wide variables back at their start values, for a fresh run of the
// program inside one test process. The program itself never calls this.
#pragma once

namespace mikazuki {

void ResetProgramState();

}  // namespace mikazuki

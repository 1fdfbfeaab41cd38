#include "state/program_state.h"

#include "core/captured_windows.h"

namespace mikazuki {

ProgramState program;

void ResetProgramState() {
    program = ProgramState{};
    ClearCapturedWindows();
}

}  // namespace mikazuki

// The demo's entry: start SDL, open the window and run the frame loop until asked to quit.
#include "platform.h"
#include "program.h"

int WinMain(void* /*instance*/, void* /*previous_instance*/, char* /*command_line*/, int /*show*/) {
    using namespace raydemo;
    prepare_process();
    PROGRAM program;
    if (!start_program(&program)) return 1;
    run_frame_loop(&program);
    destroy_fast_renderer(program.renderer);
    return 0;
}

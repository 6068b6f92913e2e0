// The demo's entry, WinMain: the demo as it was made.
#include "program.h"

int WinMain(void* /*instance*/, void* /*previous_instance*/, char* /*command_line*/, int /*show*/) {
    return raydemo::run_program(raydemo::program_as_made());
}

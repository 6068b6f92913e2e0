/* The names of SDL 1.2's functions that the web build compiles from SDL's own source
 * (src/web/CMakeLists.txt) where emscripten's SDL, in JavaScript, has functions of the same names
 * that work another way: its streams are numbers, not SDL_RWops, and its errors keep no text. The
 * audio code and SDL's files see these names alike, so they call each other, and the rest of the
 * program calls emscripten's. */
#define SDL_AllocRW raydemo_sdl12_AllocRW
#define SDL_ClearError raydemo_sdl12_ClearError
#define SDL_FreeRW raydemo_sdl12_FreeRW
#define SDL_GetError raydemo_sdl12_GetError
#define SDL_RWFromConstMem raydemo_sdl12_RWFromConstMem
#define SDL_RWFromFile raydemo_sdl12_RWFromFile
#define SDL_RWFromMem raydemo_sdl12_RWFromMem
#define SDL_SetError raydemo_sdl12_SetError

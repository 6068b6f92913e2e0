// raydemo in a web browser: main() starts it, as configured for people, and the browser runs the
// frame loop, a frame every time it shows one. The browser scales the picture, shows it
// fullscreen and paces the frames itself (page.html).
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fnv1a.h"
#include "platform.h"
#include "program.h"
#include "synth.h"

namespace raydemo {

namespace {

// The page carries the tune's score, and the tune is rendered here, into emscripten's file
// system, for PlaySoundA: the same bytes as the native build's tune.wav, without the page
// fetching megabytes of them.
constexpr const char* kScore = "/tune.score";
constexpr const char* kTune = "/tune.wav";

bool render_the_tune() {
    SCORE score;
    const std::string wrong = read_score(kScore, &score);
    if (!wrong.empty()) {
        std::fprintf(stderr, "raydemo: no tune: its score %s\n", wrong.c_str());
        return false;
    }
    const std::vector<std::uint8_t> wav = wav_file(render_tune(score));
    FILE* file = std::fopen(kTune, "wb");
    const bool written = file && std::fwrite(wav.data(), 1, wav.size(), file) == wav.size();
    if ((file && std::fclose(file) != 0) || !written) {
        std::fprintf(stderr, "raydemo: no tune: there is no room for it\n");
        std::remove(kTune);
        return false;
    }
    return true;
}

// Puts the screen's pixels on the canvas. The web's SDL would do it when the screen is unlocked,
// by copying them into an image of its own first; an image that views them where they are, in
// the program's memory, spares that copy. When the memory grows, for a long sound, its old
// buffer is left empty, and the image is made again over the new one.
void show_screen(SDL_Surface* screen) {
    EM_ASM(
        {
            var image = Module.screenImage;
            if (!image || image.data.buffer != HEAPU8.buffer) {
                var pixels = new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4);
                image = Module.screenImage = new ImageData(pixels, $1, $2);
            }
            Module.canvas.getContext("2d").putImageData(image, 0, 0);
        },
        screen->pixels, screen->w, screen->h);
}

// A frame each time the browser shows one; the page hears of every frame drawn (page.html), of
// how long it took to draw and show, without the browser's wait for the display, and of the end,
// after which the sound ends too: the page outlives the program, and the browser would play on.
void run_on_the_web(void* program_pointer) {
    PROGRAM* program = static_cast<PROGRAM*>(program_pointer);
    const double start = emscripten_get_now();
    const bool go_on = run_frame(program);
    show_screen(program->shown.screen);
    const double drawn_ms = emscripten_get_now() - start;
    if (!go_on) {
        emscripten_cancel_main_loop();
        SDL_CloseAudio();
        end_program(program);
    }
    EM_ASM({ Module.frameDrawn($0, $1, $2); }, double(program->frames), int(!go_on), drawn_ms);
}

} // namespace

// The web's SDL, to be like a desktop's, reads a surface back from its canvas whenever it is
// locked, and makes every pixel opaque both ways. The demo needs neither: each frame writes every
// pixel, and each pixel is opaque already, map_pixel setting the format's alpha bits, which are
// all of them here.
void prepare_process() {
    EM_ASM({
        SDL.defaults.discardOnLock = true;
        SDL.defaults.opaqueFrontBuffer = false;
    });
}

// The browser calls back for every frame it shows, long after main() would have returned: so the
// loop never returns, and the program is kept where it outlives the call. The screen stays
// locked, which gives its pixels a place in the program's memory: a frame's own lock nests inside,
// so the web's SDL copies nothing when the frame unlocks it, and the loop shows it itself. The
// page hears the picture's size, and how many frames a cycle of its animation and a pass of its
// scroller take.
void run_frame_loop(PROGRAM* program) {
    static PROGRAM browsers_program;
    browsers_program = *program;
    SDL_LockSurface(browsers_program.shown.screen);
    // The slot holds the tune now, whose file has done its work.
    std::remove(kTune);
    EM_ASM({ Module.pictureStarted({width : $0, height : $1, cycle : $2, scroller : $3}); },
           kScreenWidth, kScreenHeight, kFrameCycle,
           browsers_program.demo.scroll_period / kScrollStep);
    emscripten_set_main_loop_arg(run_on_the_web, &browsers_program, 0, 1);
}

} // namespace raydemo

// A quit request from the page, as Escape is, for a screen that has no key for it.
extern "C" EMSCRIPTEN_KEEPALIVE void raydemo_end() {
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// The capture tool's digest of the frame that the canvas shows: its pixels as the native frame
// holds them, the bytes blue, green, red and 0, top row first. For the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* raydemo_canvas_digest() {
    using namespace raydemo;
    static std::string text;
    std::vector<std::uint8_t> rgba(4 * kScreenWidth * kScreenHeight);
    EM_ASM(
        {
            var image = Module.canvas.getContext("2d").getImageData(0, 0, $1, $2);
            HEAPU8.set(image.data, $0);
        },
        rgba.data(), kScreenWidth, kScreenHeight);
    std::uint64_t hash = kFnv1aStart;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const std::uint8_t pixel[4] = {rgba[i + 2], rgba[i + 1], rgba[i], 0};
        hash = fnv1a(hash, pixel, 4);
    }
    text = digest_text(hash);
    return text.c_str();
}

int main() {
    using namespace raydemo;
    CONFIGURATION configuration = program_for_people();
    configuration.window_of_its_own = false;
    configuration.paced = false;
    configuration.scale = 1;
    if (render_the_tune()) configuration.sound = kTune;
    return run_program(configuration);
}

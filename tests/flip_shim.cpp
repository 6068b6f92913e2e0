// Preloaded into the real demo binary by the end-to-end tests. It wraps SDL_Flip to log a digest
// of every flipped frame and to push scripted events into SDL's queue after chosen frames.
//
//   FLIP_LOG=file        one line per flip: "<flip number> <digest>"; for a screen scaled N times,
//                        the digest of the frame its N x N blocks show, and " uneven" after it
//                        where a block holds more than one value
//   FLIP_EVENTS=script   "N:event,event;M:event", pushed right after flip N
//   FLIP_LIMIT=n         after n flips the process exits with status 3 (a hang guard)
//
// Events: quit, keydown-escape, keyup-escape, keydown-a, keyup-a, mousemotion, mousedown, mouseup.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame_digest.h"

namespace {

int flips = 0;

SDL_Event key_event(Uint8 type, SDLKey key) {
    SDL_Event event = {};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    return event;
}

bool make_event(const std::string& name, SDL_Event* event) {
    *event = SDL_Event{};
    if (name == "quit") {
        event->type = SDL_QUIT;
    } else if (name == "keydown-escape") {
        *event = key_event(SDL_KEYDOWN, SDLK_ESCAPE);
    } else if (name == "keyup-escape") {
        *event = key_event(SDL_KEYUP, SDLK_ESCAPE);
    } else if (name == "keydown-a") {
        *event = key_event(SDL_KEYDOWN, SDLK_a);
    } else if (name == "keyup-a") {
        *event = key_event(SDL_KEYUP, SDLK_a);
    } else if (name == "mousemotion") {
        event->type = SDL_MOUSEMOTION;
        event->motion.x = 10;
        event->motion.y = 20;
    } else if (name == "mousedown" || name == "mouseup") {
        event->type = name == "mousedown" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event->button.button = SDL_BUTTON_LEFT;
    } else {
        return false;
    }
    return true;
}

// Pushes the events that the script lists for this flip.
void push_scripted_events(int flip) {
    const char* script = std::getenv("FLIP_EVENTS");
    if (!script) return;
    std::string rest = script;
    while (!rest.empty()) {
        size_t end = rest.find(';');
        std::string entry = rest.substr(0, end);
        rest = end == std::string::npos ? "" : rest.substr(end + 1);
        size_t colon = entry.find(':');
        if (colon == std::string::npos || std::atoi(entry.c_str()) != flip) continue;
        std::string names = entry.substr(colon + 1) + ",";
        for (size_t from = 0, comma; (comma = names.find(',', from)) != std::string::npos;
             from = comma + 1) {
            SDL_Event event;
            if (!make_event(names.substr(from, comma - from), &event)) {
                std::fprintf(stderr, "flip_shim: unknown event in %s\n", script);
                _exit(4);
            }
            SDL_PushEvent(&event);
        }
    }
}

// The 320 x 240 frame that a screen scaled by a whole number shows, one pixel of each block, and
// whether every block holds one value.
std::uint64_t shown_frame_digest(const SDL_Surface* screen, bool* even) {
    const int scale = screen->w / raydemo::kScreenWidth;
    std::vector<std::uint32_t> frame(raydemo::kScreenWidth * raydemo::kScreenHeight);
    *even =
        screen->w == raydemo::kScreenWidth * scale && screen->h == raydemo::kScreenHeight * scale;
    for (int y = 0; y < screen->h && *even; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
        for (int x = 0; x < screen->w; ++x) {
            std::uint32_t& pixel = frame[y / scale * raydemo::kScreenWidth + x / scale];
            if (y % scale == 0 && x % scale == 0) pixel = row[x];
            *even = *even && pixel == row[x];
        }
    }
    return raydemo::frame_digest(frame.data(), 4 * raydemo::kScreenWidth);
}

} // namespace

extern "C" int SDL_Flip(SDL_Surface* screen) {
    using Flip = int (*)(SDL_Surface*);
    static Flip real_flip = reinterpret_cast<Flip>(dlsym(RTLD_NEXT, "SDL_Flip"));
    // The digest is taken before the flip: the frame as the demo drew it.
    bool even = true;
    std::uint64_t digest = shown_frame_digest(screen, &even);
    int result = real_flip(screen);
    ++flips;
    if (const char* log = std::getenv("FLIP_LOG")) {
        if (FILE* file = std::fopen(log, "a")) {
            std::fprintf(file, "%d %016" PRIx64 "%s\n", flips, digest, even ? "" : " uneven");
            std::fclose(file);
        }
    }
    push_scripted_events(flips);
    const char* limit = std::getenv("FLIP_LIMIT");
    if (limit && flips >= std::atoi(limit)) _exit(3);
    return result;
}

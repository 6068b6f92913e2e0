// What the desktop and Windows do alike (platform.h), where the web page does its own.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include <SDL_thread.h>

#include "audio.h"
#include "platform.h"

namespace raydemo {

bool open_platform_audio(void (*mix)(void* userdata, Uint8* stream, int length)) {
    return open_audio_device(mix);
}

bool must_lock(SDL_Surface* surface) { return SDL_MUSTLOCK(surface); }

namespace {

// What the frame loop and a loading thread share. The thread holds it too: a thread still waiting
// for its file when the program ends cannot be stopped, and is left to end with the process.
struct SOUND_LOAD {
    std::string path;
    std::mutex lock;
    bool abandoned = false, done = false;
};

// The loading thread and the load it shares.
struct LOADING {
    SDL_Thread* thread = nullptr;
    std::shared_ptr<SOUND_LOAD> load;
};
LOADING loading;

int load_in_the_background(void* shared) {
    const std::unique_ptr<std::shared_ptr<SOUND_LOAD>> held(
        static_cast<std::shared_ptr<SOUND_LOAD>*>(shared));
    SOUND_LOAD& load = **held;
    LOADED_SOUND sound;
    const bool loaded = load_sound(load.path.c_str(), &sound);
    std::lock_guard<std::mutex> hold(load.lock);
    if (loaded && load.abandoned) std::free(sound.data);
    if (loaded && !load.abandoned) take_sound(sound);
    load.done = true;
    return 0;
}

} // namespace

// A thread of SDL's, which on the classic SDL 1.2 has an error text of its own, where any other
// thread shares the main thread's.
void start_loading_sound(const char* path) {
    auto load = std::make_shared<SOUND_LOAD>();
    load->path = path;
    auto* shared = new std::shared_ptr<SOUND_LOAD>(load);
    SDL_Thread* thread = SDL_CreateThread(load_in_the_background, shared);
    if (!thread) {
        delete shared;
        std::fprintf(stderr, "Couldn't load %s: no thread to load it on: %s\n", path,
                     SDL_GetError());
        return;
    }
    loading = {thread, load};
}

void abandon_sound_load() {
    if (!loading.thread) return;
    bool done;
    {
        std::lock_guard<std::mutex> hold(loading.load->lock);
        loading.load->abandoned = true;
        done = loading.load->done;
    }
    // A thread that has finished is waited for; one still waiting for its file cannot be.
    if (done) SDL_WaitThread(loading.thread, nullptr);
    loading = {};
}

} // namespace raydemo

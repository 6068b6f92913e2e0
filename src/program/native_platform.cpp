// What the desktop and Windows do alike (platform.h), where the web page does its own.
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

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
    std::mutex lock;
    bool abandoned = false;
};

std::shared_ptr<SOUND_LOAD> current_load;

} // namespace

void start_loading_sound(const char* path) {
    auto load = std::make_shared<SOUND_LOAD>();
    current_load = load;
    std::thread([load, file = std::string(path)] {
        LOADED_SOUND sound;
        if (!load_sound(file.c_str(), &sound)) return;
        std::lock_guard<std::mutex> hold(load->lock);
        if (load->abandoned)
            std::free(sound.data);
        else
            take_sound(sound);
    }).detach();
}

void abandon_sound_load() {
    std::shared_ptr<SOUND_LOAD> load = std::move(current_load);
    if (!load) return;
    std::lock_guard<std::mutex> hold(load->lock);
    load->abandoned = true;
}

} // namespace raydemo

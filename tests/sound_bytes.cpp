// What PlaySoundA plays of a few WAV files, through SDL's disk driver, which writes what the
// device plays to a file: one line a file, with the length and a digest of the sound's bytes; and
// the lines PlaySoundA prints for files it cannot load. For holding the Windows build's sound to
// the native build's.
// usage: sound-bytes DIR (a folder to write the files in)
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "audio.h"
#include "fnv1a.h"
#include "wav_files.h"

namespace raydemo {

namespace {

// Plays the file at `path` with the device on the disk driver, writing to `played`, until the
// slot has played out; returns what the device played. The slot is left empty.
Bytes play(const std::string& path, const std::string& played) {
    static std::string file_setting; // putenv keeps the string, not a copy
    file_setting = "SDL_DISKAUDIOFILE=" + played;
    SDL_putenv(const_cast<char*>(file_setting.c_str()));
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sound-bytes: SDL: %s\n", SDL_GetError());
        std::exit(1);
    }
    init_audio();
    PlaySoundA(const_cast<char*>(path.c_str()));
    SDL_PauseAudio(0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sounds.dpos != sounds.dlen && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The buffer the last bytes went into is written out before the device's thread ends.
    SDL_CloseAudio();
    SDL_Quit();
    std::free(sounds.data);
    sounds.data = nullptr;
    sounds.dpos = 0;
    sounds.dlen = 0;
    return read_file(played);
}

} // namespace

} // namespace raydemo

int main(int argc, char** argv) {
    using namespace raydemo;
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound-bytes DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    SDL_putenv(const_cast<char*>("SDL_AUDIODRIVER=disk"));
    SDL_putenv(const_cast<char*>("SDL_DISKAUDIODELAY=1"));
    struct SOUND {
        const char* name;
        Bytes wav;
    };
    const SOUND sounds_played[] = {
        {"signed 16-bit stereo at 22050 Hz", pcm_wav(16, 2, 22050, noise(3001 * 4, 7))},
        {"unsigned 8-bit mono at 11025 Hz", pcm_wav(8, 1, 11025, noise(2000, 5))},
        {"signed 16-bit mono at 44100 Hz", pcm_wav(16, 1, 44100, noise(4000 * 2, 9))},
        {"unsigned 8-bit stereo at 8000 Hz", pcm_wav(8, 2, 8000, noise(1500 * 2, 11))},
    };
    for (const SOUND& sound : sounds_played) {
        const std::string path = dir + "/sound.wav";
        if (!write_file(path, sound.wav)) return 1;
        const Bytes played = play(path, dir + "/played.raw");
        // The device plays silence while it is paused, and after the sound: the sound is what lies
        // between, from the first byte that is not silence to the last.
        size_t first = 0, end = played.size();
        while (first < end && !played[first])
            ++first;
        while (end > first && !played[end - 1])
            --end;
        std::printf("%s: %u bytes played, digest %s\n", sound.name, unsigned(end - first),
                    digest_text(fnv1a(kFnv1aStart, played.data() + first, end - first)).c_str());
    }
    // PlaySoundA's own line, on standard error, for files it cannot load.
    play(dir + "/no such file.wav", dir + "/played.raw");
    const Bytes not_a_wav(100, 'x');
    if (!write_file(dir + "/not a wav.wav", not_a_wav)) return 1;
    play(dir + "/not a wav.wav", dir + "/played.raw");
    return 0;
}

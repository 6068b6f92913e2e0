// The loader and the callback on their two threads: run under ThreadSanitizer, any data race in
// the busy test, the release of the old buffer or the hand-over under the lock is reported.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "audio.h"
#include "audio_support.h"
#include "test_support.h"
#include "wav_files.h"

namespace raydemo {

TEST(AudioThreads, LoaderKeepsCallingWhileTheCallbackRuns) {
    TEMP_DIR dir;
    std::string wav = dir.file("tick.wav");
    ASSERT_TRUE(write_file(wav, pcm_wav(16, 2, 22050, noise(3000, 1))));
    ASSERT_TRUE(open_disk_device(0)) << SDL_GetError();
    SDL_PauseAudio(0);

    std::atomic<int> loads{0};
    std::thread loader([&] {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        while (std::chrono::steady_clock::now() < end) {
            Uint8* before = sounds.data;
            PlaySoundA(const_cast<char*>(wav.c_str()));
            if (sounds.data != before) ++loads;
        }
    });
    loader.join();
    SDL_CloseAudio();
    SDL_Quit();
    EXPECT_GT(loads.load(), 1); // sounds played out and were replaced while the device ran
    empty_slot();
}

} // namespace raydemo

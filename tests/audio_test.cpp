// The playback slot, through the real device path: SDL's disk driver writes every buffer that the
// callback fills to a file, which the tests read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio.h"
#include "wav_files.h"

namespace {

class Audio : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/audio_test.XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        dir_ = pattern;
        output_ = dir_ + "/device.raw";
        // The slot is global: every test starts with it empty.
        std::free(sounds.data);
        sounds.data = nullptr;
        sounds.dpos = 0;
        sounds.dlen = 0;
    }

    void TearDown() override {
        SDL_Quit();
        std::free(sounds.data);
        sounds.data = nullptr;
        sounds.dpos = sounds.dlen = 0;
        std::system(("rm -rf " + dir_).c_str());
    }

    // Opens the device as the demo does, paused, on the disk driver.
    void open_device() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        ASSERT_EQ(0, SDL_Init(SDL_INIT_AUDIO)) << SDL_GetError();
        init_audio();
        ASSERT_EQ(SDL_AUDIO_PAUSED, SDL_GetAudioStatus());
    }

    // Unpauses, lets the slot play out plus a few more buffers, closes the device and returns
    // what it wrote.
    Bytes play_out() {
        SDL_PauseAudio(0);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (sounds.dpos != sounds.dlen && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        SDL_CloseAudio();
        return read_file(output_);
    }

    std::string wav_path(const char* name, const Bytes& wav) {
        std::string path = dir_ + "/" + name;
        EXPECT_TRUE(write_file(path, wav));
        return path;
    }

    void play(const std::string& path) { PlaySoundA(const_cast<char*>(path.c_str())); }

    std::string dir_;
    std::string output_;
};

bool all_zero(Bytes::const_iterator from, Bytes::const_iterator to) {
    return std::all_of(from, to, [](std::uint8_t b) { return b == 0; });
}

// The device writes silent buffers while it is paused; a sound starts with a buffer of its own.
Bytes::const_iterator start_of_sound(const Bytes& out) {
    auto first = std::find_if(out.begin(), out.end(), [](std::uint8_t b) { return b != 0; });
    return out.begin() + (first - out.begin()) / 2048 * 2048;
}

} // namespace

TEST_F(Audio, NothingLoadedPlaysSilence) {
    open_device();
    Bytes out = play_out();
    ASSERT_GE(out.size(), 2048u);
    EXPECT_TRUE(all_zero(out.begin(), out.end()));
}

TEST_F(Audio, DeviceFormatPlaysByteForByte) {
    // 3001 frames: the last buffer of the sound is a partial one.
    const Bytes samples = noise(3001 * 4, 7);
    std::string path = wav_path("same.wav", pcm_wav(16, 2, 22050, samples));
    open_device();
    play(path);
    ASSERT_EQ(samples.size(), sounds.dlen);
    EXPECT_EQ(0u, sounds.dpos.load());
    Bytes out = play_out();
    auto start = start_of_sound(out);
    ASSERT_GE(out.end() - start, static_cast<long>(samples.size() + 2048));
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), start));
    // Only the remaining bytes were added in the last callback; silence follows.
    EXPECT_TRUE(all_zero(start + samples.size(), out.end()));
    EXPECT_EQ(sounds.dlen, sounds.dpos.load());
}

TEST_F(Audio, OtherFormatsAreConverted) {
    // 8-bit mono at 11025 Hz: twice the rate, twice the channels, twice the bytes per sample.
    Bytes samples(1000, 0xC0);
    std::string path = wav_path("u8.wav", pcm_wav(8, 1, 11025, samples));
    open_device();
    play(path);
    EXPECT_EQ(samples.size() * 8, sounds.dlen);
    Bytes out = play_out();
    auto start = start_of_sound(out);
    ASSERT_GE(out.end() - start, static_cast<long>(sounds.dlen));
    // Unsigned 0xC0 is signed 16-bit 0x4000, little-endian, in both channels.
    for (int i = 0; i < 64; i += 2) {
        EXPECT_EQ(0x00, start[i]);
        EXPECT_EQ(0x40, start[i + 1]);
    }
    EXPECT_TRUE(all_zero(start + sounds.dlen, out.end()));
}

TEST_F(Audio, RequestWhilePlayingIsDropped) {
    std::string path = wav_path("long.wav", pcm_wav(16, 2, 22050, noise(22050 * 4, 3)));
    open_device();
    play(path);
    Uint8* playing = sounds.data;
    Uint32 length = sounds.dlen;
    testing::internal::CaptureStderr();
    play(dir_ + "/does-not-exist.wav"); // would print a line if it were opened
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(playing, sounds.data);
    EXPECT_EQ(length, sounds.dlen);
    EXPECT_EQ(0u, sounds.dpos.load());
}

TEST_F(Audio, NextSoundAfterTheEndPlaysFromItsFirstByte) {
    const Bytes first = noise(4096, 1), second = noise(6000, 2);
    std::string first_path = wav_path("first.wav", pcm_wav(16, 2, 22050, first));
    std::string second_path = wav_path("second.wav", pcm_wav(16, 2, 22050, second));
    open_device();
    play(first_path);
    SDL_PauseAudio(0);
    while (sounds.dpos != sounds.dlen)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    play(second_path); // the first buffer is released here; a leak would show in LeakSanitizer
    EXPECT_EQ(second.size(), sounds.dlen);
    Bytes out = play_out();
    auto start = std::search(out.begin(), out.end(), second.begin(), second.begin() + 64);
    ASSERT_NE(out.end(), start);
    EXPECT_TRUE(std::equal(second.begin(), second.end(), start));
    EXPECT_EQ(0, (start - out.begin()) % 2048); // it starts with a buffer of its own
}

TEST_F(Audio, LastCallbackAddsOnlyWhatRemains) {
    const Bytes samples = noise(100, 5);
    std::string path = wav_path("short.wav", pcm_wav(16, 2, 22050, samples));
    play(path); // no device: the callback is driven by hand
    Bytes stream(256, 0);
    stream[150] = 0x11; // beyond the sound: must stay as it is
    mixaudio(nullptr, stream.data(), 64);
    EXPECT_EQ(64u, sounds.dpos.load());
    mixaudio(nullptr, stream.data() + 64, 192);
    EXPECT_EQ(100u, sounds.dpos.load());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), stream.begin()));
    EXPECT_EQ(0x11, stream[150]);
    EXPECT_TRUE(all_zero(stream.begin() + 100, stream.begin() + 150));
    Bytes later(64, 0);
    mixaudio(nullptr, later.data(), 64); // a free slot adds nothing
    EXPECT_TRUE(all_zero(later.begin(), later.end()));
    EXPECT_EQ(100u, sounds.dpos.load());
}

TEST_F(Audio, EmptySoundLeavesTheSlotFree) {
    std::string empty = wav_path("empty.wav", pcm_wav(16, 2, 22050, {}));
    std::string next = wav_path("next.wav", pcm_wav(16, 2, 22050, noise(400, 9)));
    testing::internal::CaptureStderr();
    play(empty);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sounds.dlen, sounds.dpos.load()) << said;
    play(next);
    EXPECT_EQ(400u, sounds.dlen);
    EXPECT_EQ(0u, sounds.dpos.load());
}

TEST_F(Audio, MissingFileSaysSoAndChangesNothing) {
    std::string sound = wav_path("sound.wav", pcm_wav(16, 2, 22050, noise(400, 4)));
    play(sound);
    sounds.dpos = sounds.dlen; // played out
    Uint8* kept = sounds.data;
    std::string missing = dir_ + "/missing.wav";
    testing::internal::CaptureStderr();
    play(missing);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ("Couldn't load " + missing + ": " + SDL_GetError() + "\n", said);
    EXPECT_NE(std::string::npos, said.find(missing + ": "));
    EXPECT_EQ(kept, sounds.data);
    EXPECT_EQ(400u, sounds.dlen);
    EXPECT_EQ(400u, sounds.dpos.load());
}

TEST_F(Audio, HeadersThatWouldHurtSdlAreRefused) {
    const Bytes ima_block(256, 0x11), ms_block(256, 0x00); // MS predictor 0: valid
    Bytes ms_bad_predictor = ms_block;
    ms_bad_predictor[0] = 7;
    Bytes past_end = pcm_wav(16, 2, 22050, noise(64, 1));
    past_end[40] = 0xFF; // the data chunk claims more than the file holds
    struct Case {
        const char* what;
        Bytes wav;
        const char* reason; // null: it loads
    };
    const Case cases[] = {
        {"ima adpcm", wav_with_format(adpcm_format(0x11, 1, 8000, 256, 505), ima_block), nullptr},
        {"ima block align 0", wav_with_format(adpcm_format(0x11, 1, 8000, 0, 505), ima_block),
         "inconsistent IMA ADPCM blocks"},
        {"ima samples per block", wav_with_format(adpcm_format(0x11, 1, 8000, 256, 999), ima_block),
         "inconsistent IMA ADPCM blocks"},
        {"ms adpcm", wav_with_format(adpcm_format(0x02, 1, 8000, 256, 500), ms_block), nullptr},
        {"ms predictor 7", wav_with_format(adpcm_format(0x02, 1, 8000, 256, 500), ms_bad_predictor),
         "invalid MS ADPCM predictor"},
        {"rate 0", pcm_wav(16, 2, 0, noise(64, 1)), "sample rate out of range"},
        {"rate 1377", pcm_wav(16, 2, 1377, noise(64, 1)), "sample rate out of range"},
        {"rate 1378", pcm_wav(16, 2, 1378, noise(64, 1)), nullptr},
        {"rate 352800", pcm_wav(16, 2, 352800, noise(64, 1)), nullptr},
        {"rate 352801", pcm_wav(16, 2, 352801, noise(64, 1)), "sample rate out of range"},
        {"no channels", pcm_wav(16, 0, 22050, noise(64, 1)), "unsupported channel count"},
        {"three channels", pcm_wav(16, 3, 22050, noise(66, 1)), "unsupported channel count"},
        {"six channels", pcm_wav(16, 6, 22050, noise(96, 1)), nullptr},
        {"chunk past the end", past_end, "truncated WAVE file"},
        {"cut inside a header", Bytes(past_end.begin(), past_end.begin() + 30),
         "truncated WAVE file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = wav_path("case.wav", c.wav);
        sounds.dpos = sounds.dlen;
        Uint8* before = sounds.data;
        testing::internal::CaptureStderr();
        play(path);
        std::string said = testing::internal::GetCapturedStderr();
        if (c.reason) {
            EXPECT_EQ("Couldn't load " + path + ": " + c.reason + "\n", said);
            EXPECT_EQ(before, sounds.data);
        } else {
            EXPECT_EQ("", said);
            EXPECT_GT(sounds.dlen, 0u);
            EXPECT_EQ(0u, sounds.dpos.load());
        }
    }
}

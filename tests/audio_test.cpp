// The playback slot through the real device path: SDL's disk driver runs the callback on SDL's
// audio thread, and the tests look at what the callback hands SDL to mix, which is the same on
// every SDL 1.2, whatever the driver then makes of it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "audio.h"
#include "audio_support.h"
#include "test_support.h"
#include "wav_files.h"

namespace raydemo {

namespace {

class AUDIO : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path.empty());
        empty_slot();
        forget_mixed();
    }

    void TearDown() override {
        SDL_Quit();
        empty_slot();
    }

    // Opens the device as the demo does, paused.
    void open_device() {
        ASSERT_TRUE(open_disk_device(1)) << SDL_GetError();
        ASSERT_EQ(SDL_AUDIO_PAUSED, SDL_GetAudioStatus());
    }

    // Unpauses, lets the slot play out and a few more callbacks run, and closes the device.
    void play_out() {
        SDL_PauseAudio(0);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (sounds.dpos != sounds.dlen && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        while (mixed_so_far().lengths.size() < 4 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SDL_CloseAudio();
    }

    std::string wav_path(const char* name, const Bytes& wav) {
        std::string path = dir_.file(name);
        EXPECT_TRUE(write_file(path, wav));
        return path;
    }

    void play(const std::string& path) { PlaySoundA(const_cast<char*>(path.c_str())); }

    TEMP_DIR dir_;
};

// The bytes of the slot's sound.
Bytes slot_bytes() { return Bytes(sounds.data, sounds.data + sounds.dlen); }

// The device's own buffer length, as SDL hands it to the callback: 512 frames of 4 bytes.
constexpr Uint32 kBufferBytes = 2048;

} // namespace

TEST_F(AUDIO, NothingLoadedPlaysSilence) {
    open_device();
    play_out();
    MIXED mixed = mixed_so_far();
    ASSERT_GE(mixed.lengths.size(), 4u); // the callback ran, and added nothing each time
    EXPECT_TRUE(mixed.bytes.empty());
}

TEST_F(AUDIO, DeviceFormatPlaysByteForByte) {
    // 3001 frames: five whole buffers of the device, then 1764 bytes.
    const Bytes samples = noise(3001 * 4, 7);
    std::string path = wav_path("same.wav", pcm_wav(16, 2, 22050, samples));
    open_device();
    play(path);
    ASSERT_EQ(samples.size(), sounds.dlen);
    EXPECT_EQ(0u, sounds.dpos.load());
    EXPECT_EQ(samples, slot_bytes()); // copied, not converted
    play_out();
    MIXED mixed = mixed_so_far();
    EXPECT_EQ(samples, mixed.bytes);
    // Whole buffers, then only the remaining bytes, then nothing.
    ASSERT_GE(mixed.lengths.size(), 7u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kBufferBytes, mixed.lengths[i]);
    EXPECT_EQ(1764u, mixed.lengths[5]);
    EXPECT_EQ(0u, mixed.lengths[6]);
    EXPECT_EQ(sounds.dlen, sounds.dpos.load());
}

TEST_F(AUDIO, OtherFormatsAreConverted) {
    // Unsigned 8-bit mono at 11025 Hz: twice the rate, twice the channels, twice the bytes per
    // sample; unsigned 0xC0 is signed 16-bit 0x4000.
    Bytes samples(1000, 0xC0);
    std::string path = wav_path("u8.wav", pcm_wav(8, 1, 11025, samples));
    open_device();
    play(path);
    ASSERT_EQ(samples.size() * 8, sounds.dlen);
    const Bytes converted = slot_bytes();
    for (size_t i = converted.size() / 4; i < converted.size() * 3 / 4; i += 2) {
        int sample = converted[i] | converted[i + 1] << 8; // away from the ends of the sound,
        EXPECT_NEAR(0x4000, sample, 0x100) << i;           // which a resampler may ring at
    }
    // Exactly what this SDL's own converter makes of the file.
    SDL_AudioSpec format;
    Uint8* wav;
    Uint32 wav_length;
    ASSERT_TRUE(SDL_LoadWAV(path.c_str(), &format, &wav, &wav_length)) << SDL_GetError();
    SDL_AudioCVT cvt;
    ASSERT_GE(SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16LSB, 2,
                                22050),
              0);
    Bytes buffer(wav_length * cvt.len_mult);
    std::copy(wav, wav + wav_length, buffer.begin());
    SDL_FreeWAV(wav);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(wav_length);
    ASSERT_EQ(0, SDL_ConvertAudio(&cvt));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + cvt.len_cvt), converted);

    play_out();
    EXPECT_EQ(converted, mixed_so_far().bytes);
}

TEST_F(AUDIO, RequestWhilePlayingIsDropped) {
    std::string path = wav_path("long.wav", pcm_wav(16, 2, 22050, noise(22050 * 4, 3)));
    open_device();
    play(path);
    Uint8* playing = sounds.data;
    Uint32 length = sounds.dlen;
    testing::internal::CaptureStderr();
    play(dir_.file("does-not-exist.wav")); // would print a line if it were opened
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(playing, sounds.data);
    EXPECT_EQ(length, sounds.dlen);
    EXPECT_EQ(0u, sounds.dpos.load());
}

TEST_F(AUDIO, NextSoundAfterTheEndPlaysFromItsFirstByte) {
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
    play_out();
    MIXED mixed = mixed_so_far();
    Bytes both = first;
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(both, mixed.bytes);
    // The second sound starts at the start of a buffer of its own: two whole buffers of the
    // first, maybe empty calls while the slot was free, then a whole buffer of the second.
    auto start = std::find_if(mixed.lengths.begin() + 2, mixed.lengths.end(),
                              [](Uint32 length) { return length != 0; });
    ASSERT_NE(mixed.lengths.end(), start);
    EXPECT_EQ(kBufferBytes, *start);
}

TEST_F(AUDIO, LastCallbackAddsOnlyWhatRemains) {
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
    EXPECT_TRUE(std::all_of(stream.begin() + 100, stream.begin() + 150,
                            [](Uint8 byte) { return byte == 0; }));
    Bytes later(64, 0);
    mixaudio(nullptr, later.data(), 64); // a free slot adds nothing
    EXPECT_EQ(Bytes(64, 0), later);
    EXPECT_EQ(100u, sounds.dpos.load());
}

TEST_F(AUDIO, EmptySoundLeavesTheSlotFree) {
    // The classic library cannot read an empty chunk and refuses the file; sdl12-compat loads an
    // empty sound. Either way the slot stays free and the next sound loads.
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

TEST_F(AUDIO, AFileThatCannotBeOpenedSaysWhyAndChangesNothing) {
    std::string sound = wav_path("sound.wav", pcm_wav(16, 2, 22050, noise(400, 4)));
    play(sound);
    sounds.dpos = sounds.dlen; // played out
    Uint8* kept = sounds.data;
    const struct {
        std::string path;
        const char* why; // the system's reason, after SDL's
    } cases[] = {
        {dir_.file("missing.wav"), "No such file or directory"},
        {sound + "/inside.wav", "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        testing::internal::CaptureStderr();
        play(c.path);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ("Couldn't load " + c.path + ": " + SDL_GetError() + ": " + c.why + "\n", said);
        EXPECT_EQ(kept, sounds.data);
        EXPECT_EQ(400u, sounds.dlen);
        EXPECT_EQ(400u, sounds.dpos.load());
    }
}

namespace {

// What becomes of a file: on the classic 1.2.15, refused by the check with its reason, or passed
// on to SDL, which loads it or refuses it itself; sdl12-compat is given every file, and decides
// itself. kLoadsOnClassic: the classic library loads it, while sdl12-compat may refuse it.
enum OUTCOME { kRefused, kLoads, kLoadsOnClassic, kSdlDecides };

struct LOAD_CASE {
    const char* what;
    Bytes wav;
    OUTCOME outcome;
    const char* reason; // for kRefused
};

std::vector<LOAD_CASE> load_cases() {
    const Bytes ima_block(256, 0x11), ms_block(256, 0x00); // MS predictor 0: valid
    Bytes ms_bad_predictor = ms_block;
    ms_bad_predictor[0] = 7;
    // Two whole blocks and the start of a third, whose first byte is no predictor: SDL decodes
    // whole blocks only.
    Bytes ms_partial_block(256 * 2 + 9, 0x00);
    ms_partial_block[512] = 9;
    Bytes past_end = pcm_wav(16, 2, 22050, noise(64, 1));
    past_end[40] = 0xFF; // the data chunk claims more than the file holds
    const Bytes samples = noise(96, 1);
    const Bytes fmt = pcm_format(16, 2, 22050), short_fmt(fmt.begin(), fmt.begin() + 14);
    const char* undecodable_ms = "MS ADPCM blocks that SDL cannot decode";
    const char* beyond_converter = "sample rate or channel count beyond SDL's converter";
    const Bytes ima = adpcm_format(0x11, 1, 8000, 256, 505),
                ms = adpcm_format(0x02, 1, 8000, 256, 500);
    return {
        {"ima adpcm", wav_with_format(ima, ima_block), kLoads, nullptr},
        {"ima block align 0", wav_with_format(adpcm_format(0x11, 1, 8000, 0, 505), ima_block),
         kRefused, "IMA ADPCM blocks of 0 bytes"},
        {"ima 3 channels", wav_with_format(adpcm_format(0x11, 3, 8000, 256, 505), ima_block),
         kRefused, "IMA ADPCM with more than two channels"},
        {"ima blocks longer than the data",
         wav_with_format(adpcm_format(0x11, 1, 8000, 256, 999), ima_block), kRefused,
         "IMA ADPCM blocks that SDL cannot decode"},
        {"ms adpcm", wav_with_format(ms, ms_block), kLoads, nullptr},
        {"ms block align 0", wav_with_format(adpcm_format(0x02, 1, 8000, 0, 500), ms_block),
         kRefused, "MS ADPCM blocks of 0 bytes"},
        {"ms predictor 7", wav_with_format(ms, ms_bad_predictor), kRefused,
         "invalid MS ADPCM predictor"},
        {"ms partial block", wav_with_format(ms, ms_partial_block), kLoads, nullptr},
        {"ms no channels", wav_with_format(adpcm_format(0x02, 0, 8000, 256, 500), ms_block),
         kRefused, undecodable_ms},
        {"no channels", pcm_wav(16, 0, 22050, samples), kRefused, beyond_converter},
        {"3 channels", pcm_wav(16, 3, 22050, samples), kSdlDecides, nullptr},
        {"3 channels at another rate", pcm_wav(16, 3, 44100, samples), kSdlDecides, nullptr},
        {"8 channels", pcm_wav(16, 8, 22050, samples), kLoads, nullptr},
        {"16 channels", pcm_wav(16, 16, 22050, samples), kLoadsOnClassic, nullptr},
        // The converter's list of filters runs out at rates that depend on the format.
        {"rate 0", pcm_wav(16, 2, 0, samples), kRefused, beyond_converter},
        {"rate 1", pcm_wav(16, 2, 1, samples), kRefused, beyond_converter},
        {"8-bit mono at 172 Hz", pcm_wav(8, 1, 172, samples), kRefused, beyond_converter},
        {"8-bit mono at 173 Hz", pcm_wav(8, 1, 173, samples), kLoads, nullptr},
        {"8-bit mono at 2822399 Hz", pcm_wav(8, 1, 2822399, noise(60000, 1)), kLoads, nullptr},
        {"8-bit mono at 2822400 Hz", pcm_wav(8, 1, 2822400, samples), kRefused, beyond_converter},
        {"16-bit stereo at 21 Hz", pcm_wav(16, 2, 21, samples), kRefused, beyond_converter},
        {"16-bit stereo at 22 Hz", pcm_wav(16, 2, 22, samples), kLoads, nullptr},
        {"16-bit stereo at 22579199 Hz", pcm_wav(16, 2, 22579199, noise(60000, 1)), kLoadsOnClassic,
         nullptr},
        {"16-bit stereo at 22579200 Hz", pcm_wav(16, 2, 22579200, samples), kRefused,
         beyond_converter},
        {"chunk past the end", past_end, kSdlDecides, nullptr},
        // Which the classic loader cannot read, and sdl12-compat's loads as a sound of no bytes.
        {"an empty data chunk", pcm_wav(16, 2, 22050, {}), kSdlDecides, nullptr},
        // The data chunk's header ends after 44 bytes.
        {"cut inside a header", Bytes(past_end.begin(), past_end.begin() + 42), kRefused,
         "truncated WAVE file"},
        {"cut inside the format", Bytes(past_end.begin(), past_end.begin() + 30), kSdlDecides,
         nullptr},
        {"format chunk too short", wav_with_format(short_fmt, samples), kRefused,
         "format chunk too short"},
        // RIFF pads odd chunks; the classic loader does not know it and fails cleanly on the
        // next header, sdl12-compat loads the file.
        {"odd LIST chunk with its pad byte",
         riff_wave({{"fmt ", pcm_format(16, 2, 22050)},
                    {"LIST", Bytes(5, 'x'), true},
                    {"data", samples}}),
         kSdlDecides, nullptr},
    };
}

} // namespace

TEST_F(AUDIO, FilesThatWouldHurtSdlAreRefusedAndTheRestLoads) {
    const bool compat = on_sdl12_compat();
    for (LOAD_CASE c : load_cases()) {
        if (compat && c.outcome == kRefused) c.outcome = kSdlDecides;
        for (ROAD road : {kFile, kFifo, kPipe}) {
            SCOPED_TRACE(testing::Message() << c.what << " through a " << road_name(road));
            sounds.dpos = sounds.dlen;
            Uint8* before = sounds.data;
            std::string said;
            load_through(road, dir_.path, c.wav, [&](const std::string& path) {
                testing::internal::CaptureStderr();
                play(path);
                said = testing::internal::GetCapturedStderr();
                if (c.outcome == kRefused) {
                    EXPECT_EQ("Couldn't load " + path + ": " + c.reason + "\n", said);
                }
            });
            bool loaded = sounds.data != before;
            if (c.outcome == kLoads || (c.outcome == kLoadsOnClassic && !compat)) {
                EXPECT_EQ("", said);
                EXPECT_TRUE(loaded);
                EXPECT_EQ(0u, sounds.dpos.load());
            }
            if (c.outcome == kRefused) {
                EXPECT_FALSE(loaded);
            }
            if (!loaded) {
                // One line with a reason, and the slot as it was.
                EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
                EXPECT_EQ(std::string::npos, said.find(": \n")) << said;
                EXPECT_EQ(before, sounds.data);
                EXPECT_EQ(sounds.dlen, sounds.dpos.load());
            }
        }
    }
}

TEST_F(AUDIO, EachLibraryLoadsTheFormatsItKnowsAndGivesItsOwnReasonForTheRest) {
    // The classic loader refuses these at their format chunk. sdl12-compat's is SDL 2's, which
    // knows them all, but SDL 1.2 has no format for the 32-bit samples it makes of some.
    const struct {
        const char* what;
        const char* sox; // sox's options for the file
        const char* classic_reason;
        const char* compat_reason; // null: it loads
    } cases[] = {
        {"mu-law", "-r 8000 -c 1 -e mu-law", "Unknown WAVE data format: 0x0007", nullptr},
        {"A-law", "-r 8000 -c 1 -e a-law", "Unknown WAVE data format: 0x0006", nullptr},
        {"24-bit", "-r 44100 -c 2 -b 24", "Unknown WAVE data format: 0xfffe",
         "Unsupported 32-bit PCM data format"},
        {"32-bit-float", "-r 44100 -c 1 -e floating-point -b 32",
         "Unknown WAVE data format: 0x0003", "Unsupported 32-bit PCM data format"},
    };
    const bool compat = on_sdl12_compat();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir_.file(std::string(c.what) + ".wav");
        const std::string make =
            std::string("sox -q -n ") + c.sox + " " + path + " synth 0.2 sine 440";
        ASSERT_EQ(0, std::system(make.c_str())) << make;
        empty_slot();
        testing::internal::CaptureStderr();
        play(path);
        const std::string said = testing::internal::GetCapturedStderr();
        const char* reason = compat ? c.compat_reason : c.classic_reason;
        if (reason) {
            EXPECT_EQ("Couldn't load " + path + ": " + reason + "\n", said);
            EXPECT_EQ(nullptr, sounds.data);
        } else {
            EXPECT_EQ("", said);
            EXPECT_EQ(17640u, sounds.dlen); // 0.2 s at 22,050 Hz, 4 bytes a frame
        }
    }
}

namespace {

// A sparse file of `size` bytes that starts with `head`.
bool sparse_file(const std::string& path, const Bytes& head, off_t size) {
    int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    if (fd < 0) return false;
    bool written = write(fd, head.data(), head.size()) == ssize_t(head.size());
    bool sized = ftruncate(fd, size) == 0;
    return close(fd) == 0 && written && sized;
}

} // namespace

TEST_F(AUDIO, FilesAreReadOnlyAsFarAsTheLoaderReads) {
    // Each would take seconds to minutes, and gigabytes, to read whole.
    Bytes claims_too_much = pcm_wav(16, 2, 22050, noise(64, 1));
    set_u32(&claims_too_much, 40, 0x90000000); // the data chunk's length
    Bytes small_claims_too_much = claims_too_much;
    set_u32(&small_claims_too_much, 40, 0x7FFFFFF0);
    const Bytes small = pcm_wav(16, 2, 22050, noise(64, 1));
    std::string too_large = dir_.file("too-large.wav"), small_head = dir_.file("small-head.wav"),
                not_wav = dir_.file("zeros.wav"), small_claim = dir_.file("small-claim.wav");
    ASSERT_TRUE(write_file(small_claim, small_claims_too_much));
    ASSERT_TRUE(sparse_file(too_large, claims_too_much, 2200000000));
    ASSERT_TRUE(sparse_file(small_head, small, 2200000000));
    ASSERT_TRUE(sparse_file(not_wav, {}, 100000000));
    struct CASE {
        const char* what;
        std::string path;
        bool loads;
        const char* reason; // where refused, if the check refuses it
    };
    const CASE cases[] = {
        {"a data chunk beyond what SDL can count", too_large, false,
         "truncated WAVE file: its chunks claim 2415919148 bytes, and it holds 2200000000"},
        {"a data chunk of 0x7FFFFFF0 bytes in a file of 108", small_claim, false,
         "truncated WAVE file: its chunks claim 2147483676 bytes, and it holds 108"},
        {"2.2 GB after a small sound", small_head, true, nullptr},
        {"100 MB of zeros", not_wav, false, nullptr},
        {"an endless stream of zeros", "/dev/zero", false, nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        empty_slot();
        testing::internal::CaptureStderr();
        auto start = std::chrono::steady_clock::now();
        play(c.path);
        auto took = std::chrono::steady_clock::now() - start;
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_LT(took, std::chrono::seconds(1));
        EXPECT_EQ(c.loads, sounds.data != nullptr) << said;
        if (c.loads) {
            EXPECT_EQ(small.size() - 44, sounds.dlen);
        } else if (c.reason) {
            EXPECT_EQ("Couldn't load " + c.path + ": " + c.reason + "\n", said);
        } else {
            EXPECT_EQ(0u, said.rfind("Couldn't load " + c.path + ": ", 0)) << said;
        }
    }
}

TEST_F(AUDIO, AStreamWithoutAnEndLoadsTheSoundAtItsHead) {
    // A pipe that goes on after the data chunk: the loader has read all it needs there.
    std::signal(SIGPIPE, SIG_IGN);
    const Bytes samples = noise(4000, 3);
    const Bytes wav = pcm_wav(16, 2, 22050, samples);
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    std::thread feeder([&] {
        const Bytes zeros(65536, 0);
        bool open = write(ends[1], wav.data(), wav.size()) == ssize_t(wav.size());
        while (open)
            open = write(ends[1], zeros.data(), zeros.size()) > 0;
        close(ends[1]);
    });
    play("/dev/fd/" + std::to_string(ends[0]));
    close(ends[0]);
    feeder.join();
    EXPECT_EQ(samples, slot_bytes());
}

TEST_F(AUDIO, ADirectoryCannotBeRead) {
    testing::internal::CaptureStderr();
    play(dir_.path);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, said.rfind("Couldn't load " + dir_.path + ": ", 0)) << said;
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    EXPECT_EQ(nullptr, sounds.data);
}

} // namespace raydemo

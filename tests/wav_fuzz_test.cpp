// Malformed WAV files through the loader. Run in the sanitizer build for our own code and, with
// WAV_FUZZ_STRIDE set, on a sample of the files under valgrind, which also sees inside SDL. Every
// seventh file arrives through a pipe or a FIFO instead of a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include "audio.h"
#include "audio_support.h"
#include "test_support.h"
#include "wav_check.h"
#include "wav_files.h"

namespace raydemo {

namespace {

struct SEED {
    std::string name;
    Bytes wav;
};

Bytes sox_wav(const std::string& dir, const std::string& name, const std::string& options) {
    std::string path = dir + "/" + name;
    std::string command = "sox -q -n " + options + " " + path + " synth 0.05 sine 440 2>&1";
    EXPECT_EQ(0, std::system(command.c_str())) << command;
    return read_file(path);
}

std::vector<SEED> make_seeds(const std::string& dir) {
    std::vector<SEED> seeds = {
        {"u8 mono 8000", pcm_wav(8, 1, 8000, noise(400, 1))},
        {"u8 stereo 11025", pcm_wav(8, 2, 11025, noise(800, 2))},
        {"s16 mono 22050", pcm_wav(16, 1, 22050, noise(900, 3))},
        {"s16 stereo 22050", pcm_wav(16, 2, 22050, noise(1200, 4))},
        {"s16 stereo 44100", pcm_wav(16, 2, 44100, noise(1600, 5))},
        {"s16 mono 48000", pcm_wav(16, 1, 48000, noise(700, 6))},
        {"ima adpcm mono", sox_wav(dir, "ima1.wav", "-r 8000 -c 1 -e ima-adpcm")},
        {"ima adpcm stereo", sox_wav(dir, "ima2.wav", "-r 22050 -c 2 -e ima-adpcm")},
        {"ms adpcm mono", sox_wav(dir, "ms1.wav", "-r 11025 -c 1 -e ms-adpcm")},
        {"ms adpcm stereo", sox_wav(dir, "ms2.wav", "-r 8000 -c 2 -e ms-adpcm")},
    };
    for (const SEED& seed : seeds)
        EXPECT_GT(seed.wav.size(), 44u) << seed.name;
    return seeds;
}

// Offsets of every chunk header (id, then 32-bit size) after the RIFF header.
std::vector<size_t> chunk_offsets(const Bytes& wav) {
    std::vector<size_t> offsets;
    for (size_t at = 12; at + 8 <= wav.size();) {
        offsets.push_back(at);
        std::uint64_t next = at + 8 + static_cast<std::uint64_t>(get_u32(wav, at + 4));
        at = static_cast<size_t>(next + (next & 1));
        if (next > wav.size()) break;
    }
    return offsets;
}

std::vector<Bytes> mutations(const Bytes& seed, std::uint32_t random_seed) {
    std::vector<Bytes> out;
    std::vector<size_t> chunks = chunk_offsets(seed);
    size_t header_end = chunks.empty() ? 44 : chunks.back() + 8;
    for (size_t length = 0; length <= std::min(seed.size(), header_end + 16); ++length)
        out.emplace_back(seed.begin(), seed.begin() + length);

    std::vector<size_t> size_fields = {4};
    for (size_t chunk : chunks)
        size_fields.push_back(chunk + 4);
    for (size_t field : size_fields) {
        std::uint32_t past_end = static_cast<std::uint32_t>(seed.size() - (field + 4)) + 1;
        for (std::uint32_t value : {0u, past_end, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
            out.push_back(seed);
            set_u32(&out.back(), field, value);
        }
    }
    const size_t fmt = 20; // the fmt chunk's fields follow its header at 12
    struct FIELD {
        size_t offset;
        int width;
    };
    const FIELD format_fields[] = {{0, 2},  {2, 2},  {4, 4},  {8, 4}, {12, 2},
                                   {14, 2}, {16, 2}, {18, 2}, {20, 2}};
    for (const FIELD& field : format_fields) {
        for (std::uint32_t value :
             {0u, 1u, 3u, 0x80u, 0x7FFFu, 0xFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
            out.push_back(seed);
            if (field.width == 2) {
                set_u16(&out.back(), fmt + field.offset, value);
            } else {
                set_u32(&out.back(), fmt + field.offset, value);
            }
        }
    }
    std::mt19937 random(random_seed);
    for (int i = 0; i < 900; ++i) {
        Bytes wav = seed;
        int flips = 1 + random() % 8;
        for (int f = 0; f < flips; ++f) {
            // Mostly in the headers, where the loader makes its decisions.
            size_t limit = random() % 4 ? std::min(wav.size(), header_end + 8) : wav.size();
            wav[random() % limit] ^= 1 << (random() % 8);
        }
        out.push_back(wav);
    }
    return out;
}

// What the loader said on standard error, without the notes a sanitizer adds there (a sanitizer
// build refuses huge allocations, which SDL then reports as out of memory).
std::string without_sanitizer_notes(const std::string& said) {
    std::string kept;
    for (size_t at = 0, end; at < said.size(); at = end + 1) {
        end = std::min(said.find('\n', at), said.size());
        if (said.compare(at, 2, "==") != 0) kept += said.substr(at, end - at + 1);
    }
    return kept;
}

} // namespace

TEST(WavCheck, ReadsNoByteBeyondTheFile) {
    // Each seed cut at every length, and each of its chunks cut at every length of its body up to
    // 64 bytes, its length field saying so: the check and the loader's reach, each given exactly
    // those bytes in a buffer of their own, past which a sanitizer or valgrind sees any read.
    TEMP_DIR dir;
    ASSERT_FALSE(dir.path.empty());
    int files = 0;
    for (const SEED& seed : make_seeds(dir.path)) {
        std::vector<Bytes> cuts;
        for (size_t length = 0; length <= seed.wav.size(); ++length)
            cuts.emplace_back(seed.wav.begin(), seed.wav.begin() + length);
        for (size_t chunk : chunk_offsets(seed.wav)) {
            const std::uint32_t body = get_u32(seed.wav, chunk + 4);
            for (std::uint32_t kept = 0; kept <= std::min<std::uint32_t>(body, 64); ++kept) {
                if (chunk + 8 + kept > seed.wav.size()) break;
                cuts.emplace_back(seed.wav.begin(), seed.wav.begin() + chunk + 8 + kept);
                set_u32(&cuts.back(), chunk + 4, kept);
            }
        }
        for (const Bytes& cut : cuts) {
            std::unique_ptr<Uint8[]> exact(new Uint8[cut.size()]);
            std::copy(cut.begin(), cut.end(), exact.get());
            wav_problem(exact.get(), cut.size());
            wav_length_read(exact.get(), cut.size(), kClassicLoader);
            wav_length_read(exact.get(), cut.size(), kSdl2Loader);
            ++files;
        }
    }
    EXPECT_GT(files, 5000);
}

TEST(WavFuzz, MalformedFilesNeverHurtTheSlot) {
    TEMP_DIR dir;
    ASSERT_FALSE(dir.path.empty());
    const char* stride_text = std::getenv("WAV_FUZZ_STRIDE");
    const int stride = stride_text ? std::max(1, std::atoi(stride_text)) : 1;
    // Names each case before it is tried, to find the one that brings a crash.
    const bool trace = std::getenv("WAV_FUZZ_TRACE") != nullptr;

    int files = 0, loaded = 0, refused = 0;
    std::uint32_t random_seed = 1;
    for (const SEED& seed : make_seeds(dir.path)) {
        for (const Bytes& wav : mutations(seed.wav, random_seed++)) {
            if (files++ % stride != 0) continue;
            const ROAD road = files % 7 ? kFile : files % 2 ? kPipe : kFifo;
            if (trace) std::fprintf(stderr, "case %d: %s\n", files - 1, seed.name.c_str());
            // A played-out slot: the next load may replace it.
            sounds.dpos = sounds.dlen;
            Uint8* before = sounds.data;
            Uint32 length_before = sounds.dlen;
            std::string said;
            load_through(road, dir.path, wav, [&](const std::string& path) {
                testing::internal::CaptureStderr();
                PlaySoundA(const_cast<char*>(path.c_str()));
                said = without_sanitizer_notes(testing::internal::GetCapturedStderr());
            });
            if (sounds.dpos == sounds.dlen && sounds.data == before &&
                sounds.dlen == length_before) {
                // Refused: one line saying so (an empty sound is the one silent success).
                ++refused;
                if (!said.empty()) {
                    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
                    EXPECT_EQ(0u, said.rfind("Couldn't ", 0)) << said;
                }
                continue;
            }
            ++loaded;
            ASSERT_EQ(0u, sounds.dpos.load()) << seed.name;
            ASSERT_EQ("", said) << seed.name;
            // Play it out through the callback: every byte of the sound is read once.
            Bytes stream(4096);
            while (sounds.dpos != sounds.dlen) {
                std::fill(stream.begin(), stream.end(), 0);
                mixaudio(nullptr, stream.data(), static_cast<int>(stream.size()));
            }
        }
    }
    empty_slot();
    std::printf("wav fuzz: %d files made, %d tried, %d loaded, %d refused\n", files,
                loaded + refused, loaded, refused);
    if (stride == 1) {
        EXPECT_GE(files, 10000);
    }
}

} // namespace raydemo

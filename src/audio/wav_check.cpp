#include "wav_check.h"

#include <climits>
#include <cstdint>

#include "audio.h"

namespace raydemo {

// Every step below follows SDL 1.2.15's SDL_LoadWAV_RW, its two ADPCM decoders and
// SDL_BuildAudioCVT, with their integer types, in the order they run. The file reaches SDL as a
// stream in memory, whose reads fail cleanly when they ask for more than is left.

namespace {

constexpr Uint32 fourcc(const char (&text)[5]) {
    return Uint32(Uint8(text[0])) | Uint32(Uint8(text[1])) << 8 | Uint32(Uint8(text[2])) << 16 |
           Uint32(Uint8(text[3])) << 24;
}

constexpr Uint16 kPcm = 0x0001;
constexpr Uint16 kMsAdpcm = 0x0002;
constexpr Uint16 kImaAdpcm = 0x0011;

const char* const kTruncated = "truncated WAVE file";

Uint16 le16(const Uint8* bytes) { return Uint16(bytes[0] | bytes[1] << 8); }
Uint32 le32(const Uint8* bytes) { return le16(bytes) | Uint32(le16(bytes + 2)) << 16; }

// A chunk as the loader reads it: a header, then a body of the length the header claims.
struct CHUNK {
    Uint32 magic;
    Uint32 length;
    const Uint8* body;
};

enum READ { kRead, kHeaderCut, kBodyFails };

// The loader reads a chunk's header without checking that the read succeeded, so a header cut off
// by the end of the file gives it values it never read. A body that is empty or longer than what
// is left fails to read, and the loader gives up cleanly.
READ read_chunk(const Uint8* file, std::size_t size, std::size_t* at, CHUNK* chunk) {
    if (size - *at < 8) return kHeaderCut;
    chunk->magic = le32(file + *at);
    chunk->length = le32(file + *at + 4);
    chunk->body = file + *at + 8;
    *at += 8;
    if (chunk->length == 0 || chunk->length > size - *at) return kBodyFails;
    *at += chunk->length; // no padding: the loader skips none
    return kRead;
}

// What the loader reads of the "fmt " chunk.
struct WAV_FORMAT {
    Uint16 encoding;
    Uint16 channels;
    Uint32 rate;
    Uint16 block_align;
    Uint16 bits;
    Uint16 samples_per_block; // ADPCM
};

// The fields that the chunk holds; the others stay 0.
WAV_FORMAT read_format(const CHUNK& fmt) {
    const Uint8* f = fmt.body;
    WAV_FORMAT format = {};
    if (fmt.length >= 2) format.encoding = le16(f);
    if (fmt.length >= 16) {
        format.channels = le16(f + 2);
        format.rate = le32(f + 4);
        format.block_align = le16(f + 12);
        format.bits = le16(f + 14);
    }
    if (fmt.length >= 20) format.samples_per_block = le16(f + 18);
    return format;
}

// Whether the loader accepts the format chunk; it reads the fields of a PCM one unchecked.
enum FORMAT_VERDICT { kAccepted, kRefusedCleanly, kReadPastTheEnd };

FORMAT_VERDICT judge_format(const CHUNK& fmt, const WAV_FORMAT& format) {
    if (fmt.length < 2) return kReadPastTheEnd; // the encoding
    switch (format.encoding) {
    case kPcm:
        if (fmt.length < 16) return kReadPastTheEnd;
        break;
    case kMsAdpcm:
        // InitMS_ADPCM: the samples per block, seven coefficient pairs and nothing else.
        if (fmt.length < 50 || le16(fmt.body + 20) != 7) return kRefusedCleanly;
        break;
    case kImaAdpcm:
        if (fmt.length < 20) return kRefusedCleanly; // InitIMA_ADPCM
        break;
    default:
        return kRefusedCleanly;
    }
    bool adpcm = format.encoding != kPcm;
    if (format.bits == 4 ? !adpcm : format.bits != 8 && format.bits != 16) return kRefusedCleanly;
    return kAccepted;
}

// The length the decoders allocate, (blocks * samples per block * channels) * 2 as the C
// expression in SDL computes it: wrapped to 32 bits.
Uint32 decoded_length(Uint32 length, const WAV_FORMAT& format) {
    std::uint64_t samples =
        std::uint64_t(length / format.block_align) * format.samples_per_block * format.channels;
    return Uint32(samples * 2);
}

// An int product as C computes it, wrapped to 32 bits.
std::int32_t wrapped_product(std::int64_t a, std::int64_t b) {
    return std::int32_t(std::uint32_t(std::uint64_t(a * b)));
}

// MS_ADPCM_decode on the data chunk: whether it fails, which loses its output buffer, and with
// what length it ends. The samples themselves never make it fail.
const char* ms_adpcm_problem(const CHUNK& data, const WAV_FORMAT& format, Uint32* decoded) {
    if (format.block_align == 0) return "MS ADPCM blocks of 0 bytes";
    const char* undecodable = "MS ADPCM blocks that SDL cannot decode";
    const std::uint64_t length = data.length, out_length = decoded_length(data.length, format);
    const bool stereo = format.channels == 2;
    std::uint64_t in = 0, out = 0;
    for (std::int32_t left = std::int32_t(data.length); left >= format.block_align;
         left -= format.block_align) {
        if (in + 7 + (stereo ? 7 : 0) > length) return undecodable;
        Uint8 first = data.body[in], second = stereo ? data.body[in + 1] : first;
        if (first >= 7 || second >= 7) return "invalid MS ADPCM predictor";
        in += 7 + (stereo ? 7 : 0);
        if (out + 4 + (stereo ? 4 : 0) > out_length) return undecodable;
        out += 4 + (stereo ? 4 : 0);
        std::int32_t samples = wrapped_product(format.samples_per_block - 2, format.channels);
        if (samples > 0) {
            std::uint64_t steps = (std::uint64_t(samples) + 1) / 2; // a byte in, 4 out each
            if (in + steps > length || out + 4 * steps > out_length) return undecodable;
            in += steps;
            out += 4 * steps;
        }
    }
    *decoded = Uint32(out_length);
    return nullptr;
}

// IMA_ADPCM_decode on the data chunk, likewise.
const char* ima_adpcm_problem(const CHUNK& data, const WAV_FORMAT& format, Uint32* decoded) {
    // Refused after the loader has handed over the data chunk, which is then lost.
    if (format.channels > 2) return "IMA ADPCM with more than two channels";
    if (format.block_align == 0) return "IMA ADPCM blocks of 0 bytes";
    const char* undecodable = "IMA ADPCM blocks that SDL cannot decode";
    const std::uint64_t length = data.length, out_length = decoded_length(data.length, format);
    const std::uint64_t channels = format.channels;
    std::uint64_t in = 0, out = 0;
    for (std::int32_t left = std::int32_t(data.length); left >= format.block_align;
         left -= format.block_align) {
        if (in + 4 * channels > length || out + 2 * channels > out_length) return undecodable;
        in += 4 * channels;
        out += 2 * channels;
        std::int32_t samples = wrapped_product(format.samples_per_block - 1, format.channels);
        if (samples > 0) {
            // Rounds of 8 samples per channel: 4 bytes in per channel, 16 bytes out per channel.
            std::uint64_t rounds = (std::uint64_t(samples) + 8 * channels - 1) / (8 * channels);
            if (in + 4 * channels * rounds > length || out + 16 * channels * rounds > out_length)
                return undecodable;
            in += 4 * channels * rounds;
            out += 16 * channels * rounds;
        }
    }
    *decoded = Uint32(out_length);
    return nullptr;
}

// How many filters SDL_BuildAudioCVT puts in its list of ten for converting to the device format,
// counting no further than 10. The list needs room for a null after the last filter.
constexpr int kFilterRoom = 9;

int converter_filters(Uint16 format, Uint8 channels, int rate) {
    const int most = kFilterRoom + 1;
    int filters = 0;
    if ((format & 0x1000) != (kAudioFormat & 0x1000) && (format & 0xFF) == 16 &&
        (kAudioFormat & 0xFF) == 16)
        ++filters;                                               // byte order
    if ((format & 0x8000) != (kAudioFormat & 0x8000)) ++filters; // sign
    if ((format & 0xFF) != (kAudioFormat & 0xFF)) ++filters;     // 8 <-> 16 bits
    Uint8 source = channels;
    const int target = kAudioChannels;
    if (source != target) {
        if (source == 1 && target > 1) ++filters, source = 2;
        if (source == 2 && target == 6) ++filters, source = 6;
        if (source == 2 && target == 4) ++filters, source = 4;
        // With 0 channels this never ends.
        while (source * 2 <= target && filters < most)
            ++filters, source = Uint8(source * 2);
        if (source == 6 && target <= 2) ++filters, source = 2;
        if (source == 6 && target == 4) ++filters, source = 4;
        while (source % 2 == 0 && source / 2 >= target && filters < most)
            ++filters, source /= 2;
    }
    if (rate / 100 != kAudioRate / 100) {
        Uint32 high = Uint32(rate > kAudioRate ? rate : kAudioRate);
        Uint32 low = Uint32(rate > kAudioRate ? kAudioRate : rate);
        if (source != 1 && source != 2 && source != 4 && source != 6) return filters; // refused
        // Doubling the lower rate up to the higher; from a rate of 0 this never ends.
        while ((low * 2) / 100 <= high / 100 && filters < most)
            ++filters, low *= 2;
    }
    return filters;
}

bool is_riff_wave(const Uint8* file, std::size_t size, std::size_t* at) {
    // The loader takes "RIFF", a length and "WAVE", or any 4 bytes and "WAVE".
    *at = 8;
    if (le32(file + 4) == fourcc("WAVE")) return true;
    *at = 12;
    return size >= 12 && le32(file) == fourcc("RIFF") && le32(file + 8) == fourcc("WAVE");
}

} // namespace

namespace {

// SDL 2's loader wants "RIFF", a length and "WAVE", then takes any chunks before the first data
// chunk, each padded to an even length, whatever the format chunk among them holds.
std::size_t sdl2_length_read(const Uint8* file, std::size_t size) {
    if (le32(file) != fourcc("RIFF") || le32(file + 8) != fourcc("WAVE")) return 12;
    for (std::size_t at = 12;;) {
        if (at > size || size - at < 8) return at + 8; // a pad byte may lie beyond the end
        const Uint32 magic = le32(file + at), length = le32(file + at + 4);
        const std::size_t end = at + 8 + std::size_t(length);
        if (magic == fourcc("data") || end > size) return end;
        at = end + (length & 1);
    }
}

} // namespace

std::size_t wav_length_read(const Uint8* file, std::size_t size, WAV_LOADER loader) {
    std::size_t at;
    if (size < 12) return 12;
    if (loader == kSdl2Loader) return sdl2_length_read(file, size);
    if (!is_riff_wave(file, size, &at)) return at; // refused after its header
    bool format_read = false;
    for (;;) {
        if (size - at < 8) return at + 8;
        CHUNK chunk = {le32(file + at), le32(file + at + 4), file + at + 8};
        const std::size_t end = at + 8 + std::size_t(chunk.length);
        // The loader cannot read an empty body, and needs the whole of any other.
        if (chunk.length == 0 || end > size) return chunk.length ? end : at + 8;
        if (format_read && chunk.magic == fourcc("data")) return end; // all it reads
        if (!format_read && chunk.magic != fourcc("fact") && chunk.magic != fourcc("LIST")) {
            // The format chunk, or the loader gives up; as it does on a format it refuses.
            if (chunk.magic != fourcc("fmt ")) return end;
            if (judge_format(chunk, read_format(chunk)) != kAccepted) return end;
            format_read = true;
        }
        at = end;
    }
}

const char* wav_problem(const Uint8* file, std::size_t size) {
    if (size < 8) return kTruncated;
    std::size_t at;
    if (!is_riff_wave(file, size, &at)) return size < 12 ? kTruncated : nullptr;
    CHUNK fmt;
    READ read;
    do {
        read = read_chunk(file, size, &at, &fmt);
    } while (read == kRead && (fmt.magic == fourcc("fact") || fmt.magic == fourcc("LIST")));
    if (read != kRead) return read == kHeaderCut ? kTruncated : nullptr;
    if (fmt.magic != fourcc("fmt ")) return nullptr;
    const WAV_FORMAT format = read_format(fmt);
    switch (judge_format(fmt, format)) {
    case kRefusedCleanly:
        return nullptr;
    case kReadPastTheEnd:
        return "format chunk too short";
    case kAccepted:
        break;
    }

    CHUNK data;
    do {
        read = read_chunk(file, size, &at, &data);
    } while (read == kRead && data.magic != fourcc("data"));
    if (read != kRead) return read == kHeaderCut ? kTruncated : nullptr;

    Uint32 decoded = data.length;
    const char* problem = nullptr;
    if (format.encoding == kMsAdpcm) problem = ms_adpcm_problem(data, format, &decoded);
    if (format.encoding == kImaAdpcm) problem = ima_adpcm_problem(data, format, &decoded);
    if (problem) return problem;
    // Which the converter could never hold: it counts bytes in an int.
    if (decoded > INT_MAX) return "decoded sound too large";

    const Uint16 loaded_format = format.bits == 8 ? AUDIO_U8 : AUDIO_S16;
    if (converter_filters(loaded_format, Uint8(format.channels), int(format.rate)) > kFilterRoom)
        return "sample rate or channel count beyond SDL's converter";
    return nullptr;
}

} // namespace raydemo

#include "wav_header.h"

#include "audio.h"

namespace {

constexpr Uint32 fourcc(const char (&text)[5]) {
    return Uint32(Uint8(text[0])) | Uint32(Uint8(text[1])) << 8 | Uint32(Uint8(text[2])) << 16 |
           Uint32(Uint8(text[3])) << 24;
}

constexpr Uint16 kPcm = 0x0001;
constexpr Uint16 kMsAdpcm = 0x0002;
constexpr Uint16 kImaAdpcm = 0x0011;
// Within these limits SDL's converter builds at most eight filters into its list of ten.
constexpr Uint32 kLowestRate = kAudioRate / 16;
constexpr Uint32 kHighestRate = kAudioRate * 16;

Uint16 le16(const Uint8* bytes) { return Uint16(bytes[0] | bytes[1] << 8); }
Uint32 le32(const Uint8* bytes) { return le16(bytes) | Uint32(le16(bytes + 2)) << 16; }

bool read_exactly(SDL_RWops* stream, Uint8* into, int length) {
    return SDL_RWread(stream, into, 1, length) == length;
}

// Judges the fields of a complete "fmt " chunk.
const char* format_problem(const Uint8* fmt, Uint32 size) {
    if (size < 16) return "format chunk too short";
    Uint16 encoding = le16(fmt);
    Uint16 channels = le16(fmt + 2);
    Uint32 rate = le32(fmt + 4);
    Uint16 block_align = le16(fmt + 12);
    Uint16 bits = le16(fmt + 14);
    if (encoding != kPcm && encoding != kMsAdpcm && encoding != kImaAdpcm) return nullptr;
    if (rate < kLowestRate || rate > kHighestRate) return "sample rate out of range";
    if (encoding == kPcm) {
        bool known = channels == 1 || channels == 2 || channels == 4 || channels == 6;
        return known ? nullptr : "unsupported channel count";
    }
    // ADPCM: mono or stereo blocks, each starting with a header per channel.
    if (channels != 1 && channels != 2) return "unsupported channel count";
    if (bits != 4 || size < 20) return "bad ADPCM format";
    Uint16 samples_per_block = le16(fmt + 18);
    if (encoding == kImaAdpcm) {
        int header = 4 * channels;
        if (block_align <= header || block_align % header != 0 ||
            samples_per_block != (block_align - header) * 8 / header + 1)
            return "inconsistent IMA ADPCM blocks";
        return nullptr;
    }
    int header = 7 * channels;
    // Seven coefficient pairs follow the count; SDL has room for no more.
    if (size < 22 + 7 * 4 || le16(fmt + 20) != 7) return "bad MS ADPCM coefficients";
    if (block_align <= header || samples_per_block != (block_align - header) * 2 / channels + 2)
        return "inconsistent MS ADPCM blocks";
    return nullptr;
}

// Reads the next chunk's header. False when the file ends inside it or the chunk claims more
// bytes than the file holds after it.
bool next_chunk(SDL_RWops* stream, int file_size, Uint32* magic, Uint32* size) {
    Uint8 header[8];
    if (!read_exactly(stream, header, 8)) return false;
    *magic = le32(header);
    *size = le32(header + 4);
    int position = SDL_RWtell(stream);
    return position >= 0 && *size <= static_cast<Uint32>(file_size - position);
}

// SDL's MS ADPCM decoder fails on a predictor index above 6 at the start of a block, and leaks
// its output buffer when it does.
const char* ms_adpcm_blocks_problem(SDL_RWops* stream, Uint32 size, int channels, int block_align) {
    int start = SDL_RWtell(stream);
    for (Uint32 block = 0; block < size; block += block_align) {
        Uint8 predictors[2];
        Uint32 count = size - block < Uint32(channels) ? size - block : channels;
        if (SDL_RWseek(stream, start + static_cast<int>(block), RW_SEEK_SET) < 0 ||
            !read_exactly(stream, predictors, static_cast<int>(count)))
            return "truncated WAVE file";
        for (Uint32 i = 0; i < count; ++i)
            if (predictors[i] > 6) return "invalid MS ADPCM predictor";
    }
    return nullptr;
}

bool skip(SDL_RWops* stream, Uint32 size) {
    return SDL_RWseek(stream, static_cast<int>(size), RW_SEEK_CUR) >= 0;
}

// Walks the chunks as SDL's loader does: RIFF and WAVE; "fact" and "LIST" chunks (unpadded) up
// to the one it takes as the format; then any chunks up to "data". The loader reads each of
// these headers without checking that the read succeeded and allocates whatever a chunk claims,
// so a file that ends inside a header, or whose chunks claim more than it holds, is refused
// here. Files that are no RIFF WAVE at all are left for the loader to refuse.
const char* header_problem(SDL_RWops* stream, int file_size) {
    const char* truncated = "truncated WAVE file";
    Uint8 start[12];
    if (!read_exactly(stream, start, 8)) return truncated;
    if (le32(start + 4) != fourcc("WAVE")) {
        if (!read_exactly(stream, start + 8, 4)) return truncated;
        if (le32(start) != fourcc("RIFF") || le32(start + 8) != fourcc("WAVE")) return nullptr;
    }
    Uint32 magic, size;
    do {
        if (!next_chunk(stream, file_size, &magic, &size)) return truncated;
    } while ((magic == fourcc("fact") || magic == fourcc("LIST")) && skip(stream, size));
    if (magic != fourcc("fmt ")) return nullptr;

    Uint8 fmt[64] = {};
    Uint32 readable = size < sizeof fmt ? size : sizeof fmt;
    if (!read_exactly(stream, fmt, static_cast<int>(readable))) return truncated;
    if (const char* problem = format_problem(fmt, size)) return problem;
    skip(stream, size - readable);
    do {
        if (!next_chunk(stream, file_size, &magic, &size)) return truncated;
    } while (magic != fourcc("data") && skip(stream, size));
    if (magic == fourcc("data") && le16(fmt) == kMsAdpcm) {
        return ms_adpcm_blocks_problem(stream, size, le16(fmt + 2), le16(fmt + 12));
    }
    return nullptr;
}

} // namespace

const char* wav_header_problem(SDL_RWops* stream) {
    if (!stream) return nullptr;
    int start = SDL_RWtell(stream);
    int file_size = SDL_RWseek(stream, 0, RW_SEEK_END);
    SDL_RWseek(stream, start, RW_SEEK_SET);
    const char* problem = file_size < 0 ? nullptr : header_problem(stream, file_size);
    SDL_RWseek(stream, start, RW_SEEK_SET);
    return problem;
}

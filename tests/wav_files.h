// Small WAV files for the audio tests, and reading and writing files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace raydemo {

using Bytes = std::vector<std::uint8_t>;

// Little-endian fields, appended or rewritten in place (writes past the end are dropped).
inline void put_u16(Bytes* out, std::uint32_t value) {
    out->push_back(value & 0xFF);
    out->push_back((value >> 8) & 0xFF);
}
inline void put_u32(Bytes* out, std::uint32_t value) {
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}
inline void set_u16(Bytes* bytes, size_t at, std::uint32_t value) {
    if (at + 2 > bytes->size()) return;
    (*bytes)[at] = value & 0xFF;
    (*bytes)[at + 1] = (value >> 8) & 0xFF;
}
inline void set_u32(Bytes* bytes, size_t at, std::uint32_t value) {
    set_u16(bytes, at, value & 0xFFFF);
    set_u16(bytes, at + 2, value >> 16);
}
inline std::uint32_t get_u32(const Bytes& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// A chunk: its id and body, with the pad byte that RIFF puts after an odd body if `padded`.
struct WAV_CHUNK {
    std::string id;
    Bytes body;
    bool padded = false;
};

// A RIFF WAVE file of these chunks, in order.
inline Bytes riff_wave(std::initializer_list<WAV_CHUNK> chunks) {
    Bytes content;
    for (char c : std::string("WAVE"))
        content.push_back(c);
    for (const WAV_CHUNK& chunk : chunks) {
        for (char c : chunk.id)
            content.push_back(c);
        put_u32(&content, chunk.body.size());
        content.insert(content.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.padded && chunk.body.size() % 2) content.push_back(0);
    }
    Bytes wav;
    for (char c : std::string("RIFF"))
        wav.push_back(c);
    put_u32(&wav, content.size());
    wav.insert(wav.end(), content.begin(), content.end());
    return wav;
}

// The "fmt " body of PCM samples.
inline Bytes pcm_format(int bits, int channels, std::uint32_t rate) {
    Bytes fmt;
    put_u16(&fmt, 1); // PCM
    put_u16(&fmt, channels);
    put_u32(&fmt, rate);
    put_u32(&fmt, rate * channels * bits / 8);
    put_u16(&fmt, channels * bits / 8);
    put_u16(&fmt, bits);
    return fmt;
}

// A canonical PCM WAV with a 44-byte header.
inline Bytes pcm_wav(int bits, int channels, std::uint32_t rate, const Bytes& samples) {
    return riff_wave({{"fmt ", pcm_format(bits, channels, rate)}, {"data", samples}});
}

// A WAV made of a given "fmt " chunk body and data.
inline Bytes wav_with_format(const Bytes& fmt, const Bytes& data) {
    return riff_wave({{"fmt ", fmt}, {"data", data}});
}

// The "fmt " body of an ADPCM format: IMA (0x11) or MS (0x02, with the seven standard
// coefficient pairs).
inline Bytes adpcm_format(int encoding, int channels, int rate, int block_align,
                          int samples_per_block) {
    Bytes fmt;
    put_u16(&fmt, encoding);
    put_u16(&fmt, channels);
    put_u32(&fmt, rate);
    put_u32(&fmt, rate * block_align / (samples_per_block ? samples_per_block : 1));
    put_u16(&fmt, block_align);
    put_u16(&fmt, 4);
    if (encoding == 0x11) {
        put_u16(&fmt, 2);
        put_u16(&fmt, samples_per_block);
    } else {
        put_u16(&fmt, 32);
        put_u16(&fmt, samples_per_block);
        put_u16(&fmt, 7);
        const int coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                        {240, 0}, {460, -208}, {392, -232}};
        for (const auto& pair : coefficients) {
            put_u16(&fmt, pair[0] & 0xFFFF);
            put_u16(&fmt, pair[1] & 0xFFFF);
        }
    }
    return fmt;
}

// Deterministic noise, so that any reordering or change of bytes shows.
inline Bytes noise(size_t count, std::uint32_t seed) {
    Bytes bytes(count);
    for (auto& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = seed >> 24;
    }
    return bytes;
}

inline bool write_file(const std::string& path, const Bytes& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

inline Bytes read_file(const std::string& path) {
    Bytes bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        std::uint8_t buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(file);
    }
    return bytes;
}

} // namespace raydemo

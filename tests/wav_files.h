// Small WAV files for the audio tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline void put_u16(Bytes* out, std::uint32_t value) {
    out->push_back(value & 0xFF);
    out->push_back((value >> 8) & 0xFF);
}

inline void put_u32(Bytes* out, std::uint32_t value) {
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

// A canonical 44-byte-header PCM WAV.
inline Bytes pcm_wav(int bits, int channels, int rate, const Bytes& samples) {
    Bytes wav;
    for (char c : std::string("RIFF"))
        wav.push_back(c);
    put_u32(&wav, 36 + samples.size());
    for (char c : std::string("WAVEfmt "))
        wav.push_back(c);
    put_u32(&wav, 16);
    put_u16(&wav, 1); // PCM
    put_u16(&wav, channels);
    put_u32(&wav, rate);
    put_u32(&wav, rate * channels * bits / 8);
    put_u16(&wav, channels * bits / 8);
    put_u16(&wav, bits);
    for (char c : std::string("data"))
        wav.push_back(c);
    put_u32(&wav, samples.size());
    wav.insert(wav.end(), samples.begin(), samples.end());
    return wav;
}

// A WAV made of a given "fmt " chunk body and data.
inline Bytes wav_with_format(const Bytes& fmt, const Bytes& data) {
    Bytes wav;
    for (char c : std::string("RIFF"))
        wav.push_back(c);
    put_u32(&wav, 4 + 8 + fmt.size() + 8 + data.size());
    for (char c : std::string("WAVEfmt "))
        wav.push_back(c);
    put_u32(&wav, fmt.size());
    wav.insert(wav.end(), fmt.begin(), fmt.end());
    for (char c : std::string("data"))
        wav.push_back(c);
    put_u32(&wav, data.size());
    wav.insert(wav.end(), data.begin(), data.end());
    return wav;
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

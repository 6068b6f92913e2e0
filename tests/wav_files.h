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
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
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

// The tune's synthesizer: a score of patterns, in a tracker's way (score.h), rendered into signed
// 16-bit stereo at 22,050 Hz, the audio device's own format, by integer arithmetic alone, so that
// the same score gives the same bytes with every compiler and on every processor.
#pragma once

#include <cstdint>
#include <vector>

#include "score.h"

namespace raydemo {

constexpr int kTuneRate = 22050;

// The phase step of a note, MIDI numbering (A-4, 69, is 440 Hz), in equal temperament: the 32-bit
// phase of an oscillator at that pitch advances by this much a sample.
std::uint32_t phase_step(int note);

// An attack-decay-sustain-release envelope, in samples, with its level from 0 to kFullLevel.
// Each stage is a straight line from the level it starts at to the level it ends at, exactly as
// long as its time says.
constexpr std::int32_t kFullLevel = 1 << 16;
struct ENVELOPE {
    enum STAGE { IDLE, ATTACK, DECAY, SUSTAIN, RELEASE } stage = IDLE;
    std::int32_t level = 0;
    std::int32_t from = 0;    // the level this stage started at
    std::int32_t samples = 0; // into this stage
    std::int32_t attack = 1, decay = 1, sustain = kFullLevel, release = 1;
};

// The envelope of an instrument: its times in samples, at least 1, its sustain as a level.
ENVELOPE envelope_of(const INSTRUMENT& instrument);

// A note starts: the attack rises from the level the envelope is at, so that a note played over
// another does not click.
void press(ENVELOPE* envelope);
// The note ends: the release falls from the level the envelope is at.
void lift(ENVELOPE* envelope);
// The level for the next sample.
std::int32_t next_level(ENVELOPE* envelope);

// The noise of the drums: a 15-bit linear-feedback shift register, as old sound chips had, from
// a fixed seed at every hit.
constexpr std::uint16_t kNoiseSeed = 0x7FFF;
std::uint16_t next_noise(std::uint16_t shift_register);

// A mixed sample, saturated to 16 bits: never wrapped round.
std::int16_t saturate(std::int64_t sample);

// The tune, once round: left and right interleaved, `rows` x samples_per_row(score) frames. It
// is rendered as its loop plays it: `passes` times round, the last pass kept, so that what rings
// on over its end (releases, the echo) sounds at its start as it does when it plays again.
std::vector<std::int16_t> render_tune(const SCORE& score, int passes = 2);

// A WAV file of signed 16-bit stereo frames at kTuneRate: its 44-byte header, then the samples,
// little-endian.
std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& stereo);

} // namespace raydemo

#include "synth.h"

#include <algorithm>

namespace raydemo {

namespace {

// The phase steps of the octave from C-8 to B-8, the highest; each octave below halves them.
// f x 2^32 / 22050, rounded, for f = 440 x 2^((n - 69) / 12).
constexpr std::uint32_t kTopOctave[12] = {815363807,  863847862,  915214929,  969636441,
                                          1027294024, 1088380105, 1153098554, 1221665363,
                                          1294309365, 1371273005, 1452813141, 1539201906};
constexpr int kTopNote = 108; // C-8

// A voice's full swing, either way, before its volume: headroom for six voices and the echo.
constexpr std::int32_t kSwing = 1 << 14;

// An arpeggio's notes take turns at 60 a second.
constexpr int kArpeggioSamples = kTuneRate / 60;

std::int32_t samples_of(int ms) { return std::max(1, ms * kTuneRate / 1000); }

// A triangle from a 32-bit phase, from -kSwing to kSwing, rising through 0 at phase 0, where a
// note starts.
std::int32_t triangle(std::uint32_t phase) {
    const std::int32_t ramp = std::int32_t((phase + 0x40000000u) >> 16); // 0 to 65535
    const std::int32_t folded = ramp < 32768 ? ramp : 65535 - ramp;
    return folded - 16384;
}

// An instrument as the voices play it: what its settings come to in samples and phase steps,
// worked out once rather than at every sample.
struct PLAYED {
    const INSTRUMENT* instrument;
    ENVELOPE shape;
    std::uint32_t high_until;           // a pulse is high while its phase is below this
    std::int32_t high_level, low_level; // a pulse's levels, whose mean is 0
    std::int32_t drop_samples, vibrato_from;
    std::uint32_t vibrato_step;
};

PLAYED played_as(const INSTRUMENT& instrument) {
    PLAYED played;
    played.instrument = &instrument;
    played.shape = envelope_of(instrument);
    played.high_until = std::uint32_t((std::uint64_t(instrument.duty) << 32) / 100);
    played.high_level = 2 * kSwing * (100 - instrument.duty) / 100;
    played.low_level = -2 * kSwing * instrument.duty / 100;
    played.drop_samples = samples_of(instrument.drop_ms);
    played.vibrato_from = samples_of(instrument.vibrato_delay_ms);
    played.vibrato_step =
        std::uint32_t((std::uint64_t(instrument.vibrato_tenths_hz) << 32) / (10 * kTuneRate));
    return played;
}

struct VOICE {
    const PLAYED* played = nullptr;
    ENVELOPE envelope;
    int note = 0, volume = 64, arpeggio[2] = {0, 0};
    std::int32_t since_on = 0; // samples
    std::uint32_t phase = 0, tone_phase = 0, vibrato_phase = 0;
    std::uint16_t noise = kNoiseSeed;
    std::int32_t filtered = 0;
};

void start_note(VOICE* voice, const CELL& cell, const std::vector<PLAYED>& instruments) {
    if (cell.instrument != kKeep) voice->played = &instruments[cell.instrument];
    if (cell.volume != kKeep) voice->volume = cell.volume;
    if (!voice->played) return;
    // A voice that is silent starts its wave afresh; one that sounds goes on from where it is,
    // without a jump.
    if (voice->envelope.stage == ENVELOPE::IDLE) {
        voice->phase = voice->tone_phase = 0;
        voice->filtered = 0;
    }
    voice->note = cell.note;
    voice->arpeggio[0] = cell.arpeggio[0];
    voice->arpeggio[1] = cell.arpeggio[1];
    voice->since_on = 0;
    voice->vibrato_phase = 0;
    voice->noise = kNoiseSeed;
    const ENVELOPE::STAGE stage = voice->envelope.stage;
    const std::int32_t level = voice->envelope.level;
    voice->envelope = voice->played->shape;
    voice->envelope.stage = stage;
    voice->envelope.level = level;
    press(&voice->envelope);
}

void play_row(VOICE* voice, const CELL& cell, const std::vector<PLAYED>& instruments) {
    if (cell.note == kNoteOff) {
        lift(&voice->envelope);
    } else if (cell.note >= 0) {
        start_note(voice, cell, instruments);
    } else if (cell.volume != kKeep) {
        voice->volume = cell.volume;
    }
}

// This sample's phase step: the note, or the arpeggio's note in turn, its drop and its vibrato.
std::uint32_t step_now(const VOICE& voice) {
    const PLAYED& played = *voice.played;
    const INSTRUMENT& instrument = *played.instrument;
    int note = voice.note;
    if (voice.arpeggio[0] || voice.arpeggio[1]) {
        const int turn = voice.since_on / kArpeggioSamples % 3;
        if (turn) note += voice.arpeggio[turn - 1];
    }
    std::int64_t step = phase_step(note);
    const std::int32_t drop_samples = played.drop_samples;
    if (instrument.drop && voice.since_on < drop_samples) {
        // From the higher pitch down to the note, fast at first: the square of the time left.
        const std::int64_t high = phase_step(note + instrument.drop);
        const std::int64_t left =
            (std::int64_t(drop_samples - voice.since_on) << 15) / drop_samples;
        step += (high - step) * (left * left >> 15) >> 15;
    }
    if (instrument.vibrato_cents && voice.since_on >= played.vibrato_from) {
        // A cent is very nearly 2^24 / 1731 of the frequency in a step's change, for depths of a
        // few tens of cents.
        const std::int64_t depth = step * instrument.vibrato_cents / 1731;
        step += depth * triangle(voice.vibrato_phase) >> 14;
    }
    return std::uint32_t(std::clamp<std::int64_t>(step, 1, 0xFFFFFFFFll));
}

// The voice's next sample, before its envelope and volume, from -kSwing to kSwing.
std::int32_t wave_now(VOICE* voice, std::uint32_t step) {
    const PLAYED& played = *voice->played;
    const INSTRUMENT& instrument = *played.instrument;
    std::int32_t value = 0;
    switch (instrument.wave) {
    case WAVE::PULSE: {
        // High for duty per cent of the period, at levels whose mean is 0, so no pulse carries a
        // constant offset.
        value = voice->phase < played.high_until ? played.high_level : played.low_level;
        voice->phase += step;
        break;
    }
    case WAVE::TRIANGLE:
        value = triangle(voice->phase);
        voice->phase += step;
        break;
    case WAVE::NOISE: {
        // The register is clocked at 64 times the note's frequency, its tone at the note's.
        const std::uint64_t clocked = std::uint64_t(voice->phase) + (std::uint64_t(step) << 6);
        for (std::uint64_t shifts = clocked >> 32; shifts; --shifts)
            voice->noise = next_noise(voice->noise);
        voice->phase = std::uint32_t(clocked);
        const std::int32_t noise = voice->noise & 1 ? kSwing : -kSwing;
        value =
            (noise * (100 - instrument.tone) + triangle(voice->tone_phase) * instrument.tone) / 100;
        voice->tone_phase += step;
        break;
    }
    }
    voice->filtered += (value - voice->filtered) * instrument.filter / 100;
    return voice->filtered;
}

// A gentle high-pass, below 14 Hz, on each channel of the mix: it takes out what the notes leave
// of a constant offset, such as the noise's, whose first few hundred steps after its seed, at every
// hit, are not balanced.
struct HIGH_PASS {
    std::int64_t in = 0, out = 0; // the last sample into it, and out of it

    std::int64_t pass(std::int64_t sample) {
        // What leaks away is rounded away from 0, so that after the sound the output comes to rest
        // at 0 rather than at a small offset.
        out = sample - in + out - (out + (out > 0 ? 255 : out < 0 ? -255 : 0)) / 256;
        in = sample;
        return out;
    }
};

// The ping-pong echo: what is sent comes back on the left, then on the right, then on the left,
// each time softer.
struct ECHO {
    std::vector<std::int32_t> left, right;
    size_t at = 0;
};

} // namespace

std::uint32_t phase_step(int note) {
    note = std::clamp(note, 0, kTopNote + 11);
    const int below = (kTopNote + 11 - note) / 12; // octaves below the top one
    return kTopOctave[(note - kTopNote + 12 * below) % 12] >> below;
}

ENVELOPE envelope_of(const INSTRUMENT& instrument) {
    ENVELOPE envelope;
    envelope.attack = samples_of(instrument.attack_ms);
    envelope.decay = samples_of(instrument.decay_ms);
    envelope.sustain = std::int32_t(std::int64_t(kFullLevel) * instrument.sustain / 100);
    envelope.release = samples_of(instrument.release_ms);
    return envelope;
}

void press(ENVELOPE* envelope) {
    envelope->stage = ENVELOPE::ATTACK;
    envelope->from = envelope->level;
    envelope->samples = 0;
}

void lift(ENVELOPE* envelope) {
    if (envelope->stage == ENVELOPE::IDLE) return;
    envelope->stage = ENVELOPE::RELEASE;
    envelope->from = envelope->level;
    envelope->samples = 0;
}

namespace {

// The level `samples` into a stage of `length` that goes from `from` to `to`.
std::int32_t along(std::int32_t from, std::int32_t to, std::int32_t samples, std::int32_t length) {
    return from + std::int32_t(std::int64_t(to - from) * samples / length);
}

} // namespace

std::int32_t next_level(ENVELOPE* e) {
    switch (e->stage) {
    case ENVELOPE::IDLE:
    case ENVELOPE::SUSTAIN:
        break;
    case ENVELOPE::ATTACK:
        e->level = along(e->from, kFullLevel, ++e->samples, e->attack);
        if (e->samples == e->attack) {
            e->stage = ENVELOPE::DECAY;
            e->samples = 0;
        }
        break;
    case ENVELOPE::DECAY:
        e->level = along(kFullLevel, e->sustain, ++e->samples, e->decay);
        if (e->samples == e->decay) e->stage = e->sustain ? ENVELOPE::SUSTAIN : ENVELOPE::IDLE;
        break;
    case ENVELOPE::RELEASE:
        e->level = along(e->from, 0, ++e->samples, e->release);
        if (e->samples == e->release) e->stage = ENVELOPE::IDLE;
        break;
    }
    return e->level;
}

std::uint16_t next_noise(std::uint16_t r) {
    const std::uint16_t feedback = (r ^ (r >> 1)) & 1;
    return std::uint16_t(r >> 1 | feedback << 14);
}

std::int16_t saturate(std::int64_t sample) {
    return std::int16_t(std::clamp<std::int64_t>(sample, -32768, 32767));
}

std::vector<std::int16_t> render_tune(const SCORE& score, int passes) {
    const int row_samples = samples_per_row(score), rows = tune_rows(score);
    std::vector<PLAYED> instruments;
    for (const INSTRUMENT& instrument : score.instruments)
        instruments.push_back(played_as(instrument));
    std::vector<VOICE> voices(score.voices.size());
    ECHO echo;
    HIGH_PASS high_pass[2];
    const size_t echo_samples = size_t(std::max(1, score.echo_rows * row_samples));
    echo.left.assign(echo_samples, 0);
    echo.right.assign(echo_samples, 0);
    std::vector<std::int16_t> out(size_t(rows) * row_samples * 2);
    for (int pass = 0; pass < passes; ++pass) {
        size_t written = 0;
        for (int row = 0; row < rows; ++row) {
            const BAR& bar = score.order[row / score.rows_per_bar];
            for (size_t v = 0; v < voices.size(); ++v) {
                if (bar.patterns[v] < 0) continue;
                play_row(&voices[v], score.patterns[bar.patterns[v]].rows[row % score.rows_per_bar],
                         instruments);
            }
            for (int n = 0; n < row_samples; ++n) {
                std::int64_t left = 0, right = 0, send = 0;
                for (VOICE& voice : voices) {
                    if (!voice.played) continue;
                    const INSTRUMENT& instrument = *voice.played->instrument;
                    const std::int32_t level = next_level(&voice.envelope);
                    const std::int32_t wave = wave_now(&voice, step_now(voice));
                    voice.vibrato_phase += voice.played->vibrato_step;
                    ++voice.since_on;
                    if (!level) continue;
                    const std::int64_t sample = std::int64_t(wave) * level >> 16;
                    const std::int64_t played = sample * voice.volume * instrument.volume / 6400;
                    left += played * (100 - instrument.pan) / 200;
                    right += played * (100 + instrument.pan) / 200;
                    send += played * instrument.echo / 100;
                }
                const std::int32_t back_left = echo.left[echo.at], back_right = echo.right[echo.at];
                echo.left[echo.at] =
                    std::int32_t(send / 2 + back_right * score.echo_feedback / 100);
                echo.right[echo.at] = back_left * score.echo_feedback / 100;
                echo.at = (echo.at + 1) % echo_samples;
                left += back_left * score.echo_wet / 100;
                right += back_right * score.echo_wet / 100;
                out[written++] = saturate(high_pass[0].pass(left) * score.master / 100);
                out[written++] = saturate(high_pass[1].pass(right) * score.master / 100);
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& stereo) {
    const std::uint32_t data = std::uint32_t(stereo.size() * 2);
    std::vector<std::uint8_t> file;
    file.reserve(44 + data);
    auto put = [&file](std::uint32_t value, int bytes) {
        for (int k = 0; k < bytes; ++k)
            file.push_back(std::uint8_t(value >> (8 * k)));
    };
    auto text = [&file](const char* four) {
        for (int k = 0; k < 4; ++k)
            file.push_back(std::uint8_t(four[k]));
    };
    text("RIFF");
    put(36 + data, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(2, 2); // channels
    put(kTuneRate, 4);
    put(kTuneRate * 4, 4); // bytes a second
    put(4, 2);             // bytes a frame
    put(16, 2);            // bits a sample
    text("data");
    put(data, 4);
    for (std::int16_t sample : stereo)
        put(std::uint16_t(sample), 2);
    return file;
}

} // namespace raydemo

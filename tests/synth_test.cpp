// The tune's synthesizer, piece by piece: pitch, envelopes, panning, noise and saturation, on
// scores written here; and the tune itself, measured from the bytes that the build rendered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "score.h"
#include "synth.h"

namespace raydemo {

namespace {

// A score of one voice and one instrument, playing `cells` (one a row, "C-4 XX 64 ...") in a bar
// of as many rows, at 60 beats a minute, a row a beat: 22,050 samples a row.
SCORE one_voice(const std::string& instrument, const std::vector<std::string>& cells,
                int master = 100) {
    // rows-per-bar is taken from the number of cells, so the pattern fills one bar whatever a test
    // passes. A cell has to name XX, the one instrument defined here, or be dots.
    std::string text = "tempo 60\nrows-per-beat 1\nrows-per-bar " + std::to_string(cells.size()) +
                       "\nmaster " + std::to_string(master) + "\nvoices v\ninstrument XX " +
                       instrument + "\npattern p\n";
    for (const std::string& cell : cells)
        text += cell + "\n";
    text += "order\nbar p\n";
    SCORE score;
    // An empty string from parse_score means success. On an error the test is marked as failed,
    // with the text shown, but it still goes on with the score as far as it was read.
    const std::string wrong = parse_score(text, &score);
    EXPECT_EQ("", wrong) << text;
    return score;
}

// The samples are interleaved, left first: `which` is 0 for the left channel and 1 for the right.
std::vector<std::int16_t> channel(const std::vector<std::int16_t>& stereo, int which) {
    std::vector<std::int16_t> samples;
    for (size_t i = which; i < stereo.size(); i += 2)
        samples.push_back(stereo[i]);
    return samples;
}

// Squares are summed as doubles, since two full-scale squares, 2^30 each, already overflow an int.
// `samples` must not be empty: the mean would be 0 / 0.
double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t s : samples)
        sum += double(s) * s;
    return std::sqrt(sum / samples.size());
}

// The mean period, in samples, between upward crossings of zero.
double period_of(const std::vector<std::int16_t>& samples) {
    std::vector<size_t> ups;
    // A crossing is known only to a whole sample, but dividing the span from first to last by the
    // number of intervals spreads that error: crossings at 50, 100 and 151 give 101 / 2 = 50.5.
    // With fewer than two crossings the result is 0, which fails any test of a pitch.
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0) ups.push_back(i);
    return ups.size() < 2 ? 0 : double(ups.back() - ups.front()) / (ups.size() - 1);
}

} // namespace

TEST(Synth, NotesHaveThePeriodOfTheirPitch) {
    const struct {
        const char* note;
        const char* wave;
        double hz;
    } cases[] = {
        {"A-4", "wave=pulse duty=50", 440},      {"A-2", "wave=triangle", 110},
        {"C-5", "wave=pulse duty=25", 523.2511}, {"E-6", "wave=pulse duty=12", 1318.510},
        {"F#3", "wave=triangle", 184.9972},      {"C-1", "wave=triangle", 32.70320},
    };
    for (const auto& c : cases) {
        // No attack and a full sustain keep the level steady, so that zero crossings come from the
        // wave alone.
        const SCORE score = one_voice(std::string(c.wave) + " attack=0 sustain=100",
                                      {std::string(c.note) + " XX 64 ..."});
        // At 440 Hz a period is 22050 / 440 = 50.11 samples and the tolerance 0.05. One sample of
        // error at either end, spread over some 440 periods, stays far below that.
        const double period = period_of(channel(render_tune(score, 1), 0));
        EXPECT_NEAR(kTuneRate / c.hz, period, kTuneRate / c.hz * 0.001) << c.note << " " << c.wave;
    }
    // Equal temperament from the phase steps themselves: an octave doubles, a fifth is 2^(7/12).
    EXPECT_NEAR(440.0, phase_step(69) * double(kTuneRate) / 4294967296.0, 0.01);
    // A whole cycle is 2^32, so a step is the pitch times 2^32 over the rate: about 85.7 million
    // for 440 Hz. At note 12 it is still about 3.2 million, so a rounding of one unit moves the
    // ratios by less than the 2e-6 allowed.
    for (int note = 12; note < 108; ++note) {
        EXPECT_NEAR(2.0, double(phase_step(note + 12)) / phase_step(note), 2e-6) << note;
        EXPECT_NEAR(std::pow(2.0, 7 / 12.0), double(phase_step(note + 7)) / phase_step(note), 2e-6)
            << note;
    }
}

TEST(Synth, EnvelopeStagesStartAtTheirSamples) {
    const struct {
        int attack_ms, decay_ms, sustain, release_ms;
        int held; // samples from the start of the note to its end
    } cases[] = {{10, 20, 50, 30, 2000},
                 {1, 100, 80, 200, 5000},
                 {0, 5, 0, 10, 1000},
                 {50, 50, 100, 5, 3000}};
    for (const auto& c : cases) {
        INSTRUMENT instrument;
        instrument.attack_ms = c.attack_ms;
        instrument.decay_ms = c.decay_ms;
        instrument.sustain = c.sustain;
        instrument.release_ms = c.release_ms;
        ENVELOPE envelope = envelope_of(instrument);
        press(&envelope);
        // Stages last whole samples, rounded down, and at least one: 10 ms is 220 samples, 1 ms is
        // 22, and 0 ms is 1.
        const int attack = std::max(1, c.attack_ms * kTuneRate / 1000);
        const int decay = std::max(1, c.decay_ms * kTuneRate / 1000);
        const int release = std::max(1, c.release_ms * kTuneRate / 1000);
        std::vector<std::int32_t> levels;
        // `held` has to outlast attack and decay together, or the sustain would not be reached
        // before the lift. The tightest case is the last: 1102 + 1102 samples of 3000.
        for (int n = 0; n < c.held; ++n)
            levels.push_back(next_level(&envelope));
        lift(&envelope);
        // Ten samples more than the release leave room for rounding before the stage is expected
        // to be IDLE.
        for (int n = 0; n < release + 10; ++n)
            levels.push_back(next_level(&envelope));
        const std::string what = std::to_string(c.attack_ms) + "/" + std::to_string(c.decay_ms) +
                                 "/" + std::to_string(c.sustain) + "/" +
                                 std::to_string(c.release_ms);
        // The peak at the end of the attack, within a sample, and never before.
        const auto peak = std::find(levels.begin(), levels.end(), kFullLevel) - levels.begin();
        EXPECT_NEAR(attack - 1, peak, 1) << what;
        // The sustain reached at the end of the decay, within a sample of rounding per stage.
        const std::int32_t sustain = std::int32_t(std::int64_t(kFullLevel) * c.sustain / 100);
        const auto sustained =
            std::find(levels.begin() + peak, levels.end(), sustain) - levels.begin();
        // At a sustain of 100 the level sought is the peak itself, so the search stops there, a
        // whole decay before the expected sample. The tolerance is widened to the decay for that
        // case.
        EXPECT_NEAR(peak + decay, sustained, c.sustain == 100 ? decay : 2) << what;
        if (c.sustain) {
            EXPECT_EQ(sustain, levels[c.held - 1]) << what;
        }
        // Silence at the end of the release, within a sample.
        const auto silent = std::find(levels.begin() + c.held, levels.end(), 0) - levels.begin();
        // With a sustain of 0 the level is down to 0 before the lift, so there is no release to
        // time.
        if (c.sustain) {
            EXPECT_NEAR(c.held + release - 1, silent, 1) << what;
        }
        EXPECT_EQ(ENVELOPE::IDLE, envelope.stage) << what;
    }
}

TEST(Synth, PanningSharesAVoiceBetweenTheChannels) {
    // The shares are linear in amplitude, (100 - pan) / 200 on the left: a pan of -50 gives 150 /
    // 200 = 0.75.
    const struct {
        int pan;
        double left_share; // of the voice, on the left
    } cases[] = {{-100, 1.0}, {-50, 0.75}, {0, 0.5}, {50, 0.25}, {100, 0.0}};
    for (const auto& c : cases) {
        const SCORE score =
            one_voice("wave=triangle attack=0 pan=" + std::to_string(c.pan), {"A-3 XX 64 ..."});
        const std::vector<std::int16_t> stereo = render_tune(score, 1);
        const double left = rms(channel(stereo, 0)), right = rms(channel(stereo, 1));
        // Taking the left as a part of the sum cancels the loudness of the voice. Two silent
        // channels would give NaN, which fails too.
        EXPECT_NEAR(c.left_share, left / (left + right), 0.002) << "pan " << c.pan;
    }
}

TEST(Synth, NoiseIsTheSameOnEveryRunAndRunsItsWholeCycle) {
    // Hits fall on rows 0 and 2. The decay of 200 ms to a sustain of 0 ends well within a row of
    // one second, so nothing of the first hit is left to sound under the second.
    const SCORE score =
        one_voice("wave=noise attack=0 decay=200 sustain=0",
                  {"C-5 XX 64 ...", "... .. .. ...", "C-5 XX 64 ...", "... .. .. ..."});
    const std::vector<std::int16_t> first = render_tune(score, 1);
    EXPECT_EQ(first, render_tune(score, 1));
    // Each hit starts the register from its seed: the same noise.
    const size_t row = 2 * size_t(samples_per_row(score)); // left and right
    // `row` counts values of both channels, so row 2 starts at 2 * row, and the second hit is
    // compared with the first over one row.
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + row, first.begin() + 2 * row));
    // The register goes through all 32,767 states of 15 bits but 0 before it comes back.
    std::uint16_t r = kNoiseSeed;
    int steps = 0;
    // The register is stepped before it is compared, as it starts out equal to the seed. The limit
    // of 40000 ends the loop if the seed never returns; a shorter cycle ends it early and fails
    // the count below.
    do {
        r = next_noise(r);
        ++steps;
        ASSERT_NE(0, r);
    } while (r != kNoiseSeed && steps < 40000);
    EXPECT_EQ(32767, steps);
}

TEST(Synth, TheMixSaturatesAtFullScaleAndNeverWraps) {
    // The values just outside the range tell saturation from a plain cast, which would turn 32768
    // into -32768, -32769 into 32767 and 1 << 20 into 0.
    const struct {
        std::int64_t sample;
        std::int16_t saturated;
    } cases[] = {{0, 0},           {32767, 32767},   {32768, 32767},       {1 << 20, 32767},
                 {-32768, -32768}, {-32769, -32768}, {-(1 << 20), -32768}, {-1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.saturated, saturate(c.sample)) << c.sample;
    // A square wave ten times louder than full scale: each sample at a bound, on its own side.
    const std::string square = "wave=pulse duty=50 attack=0 filter=100";
    // The two renderings differ only in the master volume, 100 against 1000, so sample i of one
    // answers to sample i of the other.
    const std::vector<std::int16_t> quiet = render_tune(one_voice(square, {"A-3 XX 64 ..."}), 1);
    const std::vector<std::int16_t> loud =
        render_tune(one_voice(square, {"A-3 XX 64 ..."}, 1000), 1);
    int at_bounds = 0;
    for (size_t i = 0; i < quiet.size(); ++i) {
        // Ten times 4000 is 40000, well past 32767. Samples nearer to zero, as at the edges of the
        // square, may fall short of a bound and are not held to one.
        if (quiet[i] > 4000) {
            EXPECT_EQ(32767, loud[i]) << i;
        } else if (quiet[i] < -4000) {
            EXPECT_EQ(-32768, loud[i]) << i;
        }
        at_bounds += loud[i] == 32767 || loud[i] == -32768;
    }
    // This also keeps the loop from passing on silence, where neither branch would check anything.
    EXPECT_GT(at_bounds, int(quiet.size()) * 9 / 10);
}

TEST(Synth, ScoresThatAreWrongSayWhereAndWhat) {
    const struct {
        const char* score;
        const char* said;
    } cases[] = {
        {"tempo 20\n", "line 1: tempo BEATS, from 40 to 300"},
        {"voices a\ninstrument XY wave=saw\n", "line 2: a wave is pulse, triangle or noise"},
        {"voices a\ninstrument XY duty=0\n", "line 2: duty is a whole number from 1 to 99"},
        {"rows-per-bar 1\nvoices a\ninstrument XY\npattern p\nH-4 XY 64 ...\n",
         "line 5: \"H-4\" is no note"},
        {"rows-per-bar 1\nvoices a\ninstrument XY\npattern p\nC-4 ZZ 64 ...\n",
         "line 5: no instrument is named ZZ"},
        {"rows-per-bar 1\nvoices a\ninstrument XY\npattern p\nC-4 XY 65 ...\n",
         "line 5: \"65\" is no volume"},
        {"rows-per-bar 1\nvoices a b\ninstrument XY\npattern p\nC-4 XY 64 ...\norder\nbar p\n",
         "line 7: a bar of the order is its section and a pattern, or -, for each of 2 voices"},
        {"rows-per-bar 1\nvoices a\norder\nbar q\n", "line 4: no pattern is named q"},
        {"voices a\n", "line 1: the order has no bar"},
    };
    // The lines before the wrong one are there to get the parser as far as the error meant, since
    // the number of the line is part of what is expected.
    for (const auto& c : cases) {
        SCORE score;
        const std::string said = parse_score(c.score, &score);
        // The message must begin with the expected text; what follows is free. A score accepted by
        // mistake gives an empty message, which fails here.
        EXPECT_EQ(0u, said.find(c.said)) << said;
    }
}

// The tune as the build rendered it: what a person hears.
struct TUNE {
    SCORE score;
    std::vector<std::int16_t> stereo;
};

TUNE the_tune() {
    TUNE tune;
    std::ifstream score_file(RAYDEMO_SCORE);
    std::stringstream text;
    text << score_file.rdbuf();
    EXPECT_EQ("", parse_score(text.str(), &tune.score));
    std::ifstream wav(RAYDEMO_TUNE, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(wav)),
                                  std::istreambuf_iterator<char>());
    EXPECT_GT(bytes.size(), 44u) << RAYDEMO_TUNE;
    // Samples are read from byte 44, the length of a plain PCM WAV header. They are little-endian,
    // and each byte goes through uint8_t so that a low byte of 0x80 or more is not sign-extended
    // over the high one: FE FF gives 0xFFFE, which is -2.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        tune.stereo.push_back(
            std::int16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8));
    return tune;
}

// Integrated loudness by ITU-R BS.1770: both channels K-weighted, in blocks of 400 ms every
// 100 ms, gated at -70 LUFS and at 10 LU below the mean of the blocks above that.
double integrated_lufs(const std::vector<std::int16_t>& stereo) {
    const double pi = std::acos(-1.0), fs = kTuneRate;
    struct BIQUAD {
        // The coefficients are already divided by a0, so it does not appear. The four values of
        // history start at zero in each new filter.
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double run(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The older value of each pair is moved first; the other way round, x2 and y2 would
            // only repeat the newest.
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return y;
        }
    };
    // The standard tabulates its filters for 48 kHz, so the coefficients are worked out here for
    // the tune's own rate.
    auto shelf = [&] {
        const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(pi * f0 / fs), vh = std::pow(10, gain / 20);
        const double vb = std::pow(vh, 0.4996667741545416), a0 = 1 + k / q + k * k;
        return BIQUAD{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
                      (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
                      (1 - k / q + k * k) / a0};
    };
    auto high_pass = [&] {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(pi * f0 / fs), a0 = 1 + k / q + k * k;
        // The numerator sums to zero, so a constant offset adds nothing to the loudness once the
        // filter has settled.
        return BIQUAD{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    };
    std::vector<double> squared[2];
    for (int c = 0; c < 2; ++c) {
        // Each channel gets fresh filters; shared ones would carry the end of the left channel
        // into the start of the right.
        BIQUAD first = shelf(), second = high_pass();
        for (size_t i = c; i < stereo.size(); i += 2) {
            const double y = second.run(first.run(stereo[i] / 32768.0));
            squared[c].push_back(y * y);
        }
    }
    const size_t block = size_t(0.4 * fs), step = size_t(0.1 * fs);
    std::vector<double> blocks;
    // A block is 8820 samples and a step 2205, so neighbours share three quarters. A last stretch
    // shorter than a block is left out.
    for (size_t start = 0; start + block <= squared[0].size(); start += step) {
        double sum = 0;
        for (int c = 0; c < 2; ++c)
            for (size_t i = start; i < start + block; ++i)
                sum += squared[c][i];
        // The powers of the channels are added, not averaged: the same sound on both reads 3 dB
        // above one channel alone.
        blocks.push_back(sum / block);
    }
    auto loudness = [](double power) { return -0.691 + 10 * std::log10(power); };
    auto gated_mean = [&](double gate) {
        double sum = 0;
        int count = 0;
        // A block of pure silence has a loudness of minus infinity and so passes no gate.
        for (double power : blocks)
            if (loudness(power) > gate) sum += power, ++count;
        return count ? sum / count : 0;
    };
    // Read from the inside out: the mean of the blocks above -70 sets the second gate 10 below its
    // loudness, and the mean above that gate is the result. A first mean of -16 puts the gate at
    // -26.
    return loudness(gated_mean(loudness(gated_mean(-70)) - 10));
}

TEST(Tune, LastsBetween45And120SecondsInWholeBars) {
    const TUNE tune = the_tune();
    const size_t frames = tune.stereo.size() / 2;
    // A bar is counted in frames, a left and a right sample together, as `frames` is.
    const size_t bar = size_t(samples_per_row(tune.score)) * tune.score.rows_per_bar;
    EXPECT_EQ(0u, frames % bar) << frames << " frames, bars of " << bar;
    EXPECT_GE(frames / bar, 8u);
    EXPECT_GE(frames, 45u * kTuneRate);
    EXPECT_LE(frames, 120u * kTuneRate);
}

TEST(Tune, IsMixedWithHeadroomNearMinus16Lufs) {
    const TUNE tune = the_tune();
    int peak = 0;
    double sum[2] = {0, 0};
    for (size_t i = 0; i < tune.stereo.size(); ++i) {
        peak = std::max(peak, std::abs(int(tune.stereo[i])));
        sum[i % 2] += tune.stereo[i];
    }
    const double peak_db = 20 * std::log10(peak / 32768.0);
    // -1 dBFS is a peak of at most 29204 out of 32768.
    EXPECT_LE(peak_db, -1.0) << "peak " << peak;
    const double lufs = integrated_lufs(tune.stereo);
    EXPECT_NEAR(-16.0, lufs, 2.0);
    // No constant offset: each channel's mean within 0.1 % of full scale.
    for (double s : sum)
        EXPECT_LT(std::abs(s / (tune.stereo.size() / 2)), 32.768);
    std::printf("the tune: peak %.2f dBFS, %.2f LUFS\n", peak_db, lufs);
}

TEST(Tune, HasNoSecondOfSilenceAndUsesBothChannels) {
    const TUNE tune = the_tune();
    const std::vector<std::int16_t> left = channel(tune.stereo, 0), right = channel(tune.stereo, 1);
    // Every second, wherever it starts (every tenth of one), has sound above -40 dBFS.
    for (size_t start = 0; start + kTuneRate <= left.size(); start += kTuneRate / 10) {
        int loudest = 0;
        for (size_t i = start; i < start + kTuneRate; ++i)
            loudest = std::max({loudest, std::abs(int(left[i])), std::abs(int(right[i]))});
        // 328 is a hundredth of full scale, -40 dB. The louder channel decides, so one side may
        // rest while the other plays.
        EXPECT_GT(loudest, 328) << "silent from sample " << start;
    }
    // The channels differ by more than rounding: what one has and the other lacks is loud.
    std::vector<std::int16_t> side;
    // Halving keeps the difference within 16 bits: (32767 + 32768) / 2 is 32767. A tune with equal
    // channels would give zeros throughout.
    for (size_t i = 0; i < left.size(); ++i)
        side.push_back(std::int16_t((left[i] - right[i]) / 2));
    EXPECT_GT(rms(side), rms(left) / 10);
}

TEST(Tune, LoopsWithNoStepLargerThanItsOwn) {
    const TUNE tune = the_tune();
    const size_t frames = tune.stereo.size() / 2;
    for (int c = 0; c < 2; ++c) {
        int largest = 0;
        for (size_t i = 1; i < frames; ++i)
            largest =
                std::max(largest, std::abs(tune.stereo[2 * i + c] - tune.stereo[2 * i - 2 + c]));
        // The step from the last frame back to the first is what a listener hears when the tune
        // repeats. Held to the largest step between neighbouring samples of the same channel, the
        // seam is no sharper than the music itself.
        const int across = std::abs(tune.stereo[c] - tune.stereo[2 * (frames - 1) + c]);
        EXPECT_LE(across, largest) << "channel " << c;
    }
}

} // namespace raydemo

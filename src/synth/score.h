// A tune's score, as a musician writes it in a text file: instruments, patterns of one bar for
// one voice each, a row per step, and an order of bars that says which pattern each voice plays.
// docs/music.md describes the format.
#pragma once

#include <string>
#include <vector>

namespace raydemo {

enum class WAVE { PULSE, TRIANGLE, NOISE };

struct INSTRUMENT {
    std::string name; // two characters, as the cells name it
    WAVE wave = WAVE::PULSE;
    int duty = 50; // a pulse's share of its period high, in per cent
    int attack_ms = 2, decay_ms = 100, sustain = 100, release_ms = 30; // sustain in per cent
    int volume = 100; // of a voice's full scale, in per cent
    int pan = 0;      // -100, left, to 100, right
    int filter = 100; // a one-pole low-pass: the share of each step it follows, in per cent
    int tone = 0;     // noise: the share of a triangle at the note's pitch, in per cent
    int drop = 0;     // the pitch starts this many semitones above the note...
    int drop_ms = 0;  // ...and falls to it in this time
    int vibrato_cents = 0, vibrato_tenths_hz = 0, vibrato_delay_ms = 0;
    int echo = 0; // sent to the echo, in per cent
};

constexpr int kNoNote = -1, kNoteOff = -2, kKeep = -1;

struct CELL {
    int note = kNoNote;       // MIDI: C-4 is 60
    int instrument = kKeep;   // an index into SCORE::instruments
    int volume = kKeep;       // 0 to 64
    int arpeggio[2] = {0, 0}; // semitones above the note, played in turn with it
};

struct PATTERN {
    std::string name;
    std::vector<CELL> rows;
};

struct BAR {
    std::string section;
    std::vector<int> patterns; // one a voice: an index into SCORE::patterns, or -1 for silence
};

struct SCORE {
    int tempo = 120; // beats a minute
    int rows_per_beat = 4, rows_per_bar = 16;
    int echo_rows = 0, echo_feedback = 0, echo_wet = 0; // per cent
    int master = 100;                                   // per cent
    std::vector<std::string> voices;
    std::vector<INSTRUMENT> instruments;
    std::vector<PATTERN> patterns;
    std::vector<BAR> order;
};

// Reads a score; returns what is wrong with it, as "line N: ...", or an empty text.
std::string parse_score(const std::string& text, SCORE* score);
// The same, from the file at `path`: what is wrong also where the file cannot be read.
std::string read_score(const std::string& path, SCORE* score);

// The samples of one row at the synthesizer's rate, the rows of the whole tune.
int samples_per_row(const SCORE& score);
int tune_rows(const SCORE& score);

} // namespace raydemo

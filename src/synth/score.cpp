/*
 * Reads a tune's score from text into a SCORE, and works out from it how long a row and the tune
 * last. parse_score takes the text line by line, splits each with words_of and goes by the first
 * word, leaving rows to cell_of and instruments to instrument_of. Names become indices as they are
 * read, so an instrument must come before the rows that play it, and the voices and patterns
 * before the bars that use them. An empty text means success; the first mistake ends the reading
 * and comes back with its line number.
 */
#include "score.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "synth.h"

namespace raydemo {

namespace {

// The words of a line, up to a word that begins with #, which begins a comment: a # within a word
// is a sharp.
std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    // The carriage return counts as a blank, so lines that end in CR LF read the same.
    const char* blanks = " \t\r";
    for (size_t start = line.find_first_not_of(blanks); start != std::string::npos;) {
        // For the line's last word `end` is npos; substr then takes what is left, and the loop
        // ends.
        const size_t end = line.find_first_of(blanks, start);
        const std::string word = line.substr(start, end - start);
        if (word[0] == '#') break;
        words.push_back(word);
        start = end == std::string::npos ? end : line.find_first_not_of(blanks, end);
    }
    return words;
}

// Writes `value` only on success, so a refused number leaves the default or earlier setting in
// place. Leading zeros are allowed, as in the volume "00"; a plus sign is not.
bool whole_number(const std::string& text, int low, int high, int* value) {
    // Nine characters make at most 999999999, which fits an int, so the sum below cannot overflow.
    if (text.empty() || text.size() > 9) return false;
    size_t start = text[0] == '-' ? 1 : 0;
    // A "-" with no digit after it is refused here.
    if (start == text.size() || text.find_first_not_of("0123456789", start) != text.npos)
        return false;
    int parsed = 0;
    for (size_t i = start; i < text.size(); ++i)
        parsed = parsed * 10 + (text[i] - '0');
    if (start) parsed = -parsed;
    if (parsed < low || parsed > high) return false;
    *value = parsed;
    return true;
}

// "C-4", "F#3": a note of the octaves 0 to 9.
bool note_of(const std::string& text, int* note) {
    static const char* const kNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                           "F#", "G-", "G#", "A-", "A#", "B-"};
    if (text.size() != 3 || text[2] < '0' || text[2] > '9') return false;
    // The place in the table is the semitone above C, and octave 0 begins at 12: C-4 is 12 * (4 +
    // 1) + 0 = 60 and F#3 is 12 * 4 + 6 = 54. Results run from 12 to 131, so a note is never
    // negative.
    for (int semitone = 0; semitone < 12; ++semitone) {
        if (text.compare(0, 2, kNames[semitone]) == 0) {
            *note = 12 * (text[2] - '0' + 1) + semitone;
            return true;
        }
    }
    return false;
}

// Capitals only: "a" gives -1, and so is refused in an effect.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One row of a pattern: NOTE INSTRUMENT VOLUME EFFECT, each "..." or ".." where it is not given.
std::string cell_of(const std::vector<std::string>& words, const SCORE& score, CELL* cell) {
    if (words.size() != 4) return "a row is a note, an instrument, a volume and an effect";
    const std::string& note = words[0];
    if (note == "===") {
        cell->note = kNoteOff;
    } else if (note != "..." && !note_of(note, &cell->note)) {
        return "\"" + note + "\" is no note: write it as C-4 or F#3, === to end one, ... for none";
    }
    if (words[1] != "..") {
        // The -1 shows after the search that no name matched. The search goes on past a match, so
        // of two instruments with the same name the later one is taken.
        cell->instrument = -1;
        for (size_t i = 0; i < score.instruments.size(); ++i)
            if (score.instruments[i].name == words[1]) cell->instrument = int(i);
        if (cell->instrument < 0) return "no instrument is named " + words[1];
    }
    if (words[2] != ".." && !whole_number(words[2], 0, 64, &cell->volume))
        return "\"" + words[2] + "\" is no volume: 00 to 64, or .. to keep it";
    const std::string& effect = words[3];
    if (effect != "...") {
        if (effect.size() != 3 || effect[0] != 'A' || hex_digit(effect[1]) < 0 ||
            hex_digit(effect[2]) < 0)
            return "\"" + effect +
                   "\" is no effect: Axy plays the note, +x and +y semitones in "
                   "turn (x and y hexadecimal), ... none";
        // A47 gives 4 and 7: the note, the one 4 semitones up and the one 7 up, a major chord.
        cell->arpeggio[0] = hex_digit(effect[1]);
        cell->arpeggio[1] = hex_digit(effect[2]);
    }
    // Tested last, since it weighs the note, the instrument and the volume together.
    if (cell->note >= 0 && cell->instrument == kKeep && cell->volume == kKeep)
        return "a note needs an instrument or a volume, so that its row says what it plays";
    return "";
}

// Fills in one instrument from its line. Settings that the line leaves out keep the values that
// INSTRUMENT starts with, and one given twice keeps the last.
std::string instrument_of(const std::vector<std::string>& words, INSTRUMENT* instrument) {
    if (words.size() < 2 || words[1].size() != 2)
        return "an instrument is named with two characters: instrument NAME key=value ...";
    instrument->name = words[1];
    struct SETTING {
        const char* key;
        int* value;
        int low, high;
    };
    // Each entry points into the instrument being filled, so a single loop can check the range and
    // store the value for all the numeric settings. The table must be built anew on each call for
    // that reason.
    const SETTING settings[] = {
        {"duty", &instrument->duty, 1, 99},
        {"attack", &instrument->attack_ms, 0, 10000},
        {"decay", &instrument->decay_ms, 0, 10000},
        {"sustain", &instrument->sustain, 0, 100},
        {"release", &instrument->release_ms, 0, 10000},
        {"volume", &instrument->volume, 0, 100},
        {"pan", &instrument->pan, -100, 100},
        {"filter", &instrument->filter, 1, 100},
        {"tone", &instrument->tone, 0, 100},
        {"drop", &instrument->drop, 0, 48},
        {"drop-time", &instrument->drop_ms, 0, 10000},
        {"vibrato-cents", &instrument->vibrato_cents, 0, 100},
        {"vibrato-rate", &instrument->vibrato_tenths_hz, 0, 200},
        {"vibrato-delay", &instrument->vibrato_delay_ms, 0, 10000},
        {"echo", &instrument->echo, 0, 100},
    };
    for (size_t w = 2; w < words.size(); ++w) {
        // A word without "=" becomes a key with an empty value, which no setting accepts: "duty"
        // alone is answered with the range 1 to 99 rather than as an unknown key.
        const size_t equals = words[w].find('=');
        const std::string key = words[w].substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : words[w].substr(equals + 1);
        if (key == "wave") {
            if (value == "pulse")
                instrument->wave = WAVE::PULSE;
            else if (value == "triangle")
                instrument->wave = WAVE::TRIANGLE;
            else if (value == "noise")
                instrument->wave = WAVE::NOISE;
            else
                return "a wave is pulse, triangle or noise, not \"" + value + "\"";
            continue;
        }
        bool known = false;
        for (const SETTING& setting : settings) {
            if (key != setting.key) continue;
            known = true;
            if (!whole_number(value, setting.low, setting.high, setting.value))
                return key + " is a whole number from " + std::to_string(setting.low) + " to " +
                       std::to_string(setting.high) + ", not \"" + value + "\"";
        }
        if (!known) return "an instrument has no setting \"" + key + "\"";
    }
    return "";
}

} // namespace

// Clears `score` first, so nothing of an earlier one survives. After a mistake it holds what was
// read up to there and is not a whole score.
std::string parse_score(const std::string& text, SCORE* score) {
    *score = SCORE();
    size_t next_line = 0;
    std::map<std::string, int> pattern_index;
    // Points into score->patterns, whose elements may move when another is added. It is set to
    // null before any line that could add one, and taken again after the push.
    PATTERN* pattern = nullptr; // the pattern whose rows follow
    bool in_order = false;
    int number = 0;
    // Holds `number` by reference, so a message names the line being read at the time of the call.
    auto at = [&number](const std::string& what) {
        return "line " + std::to_string(number) + ": " + what;
    };
    while (next_line < text.size()) {
        // A last line without a newline ends at the text's size; next_line then lies beyond it and
        // the loop stops.
        const size_t end = std::min(text.find('\n', next_line), text.size());
        const std::string line = text.substr(next_line, end - next_line);
        next_line = end + 1;
        // Counted before blank lines are skipped, so the numbers agree with those of a text
        // editor.
        ++number;
        const std::vector<std::string> words = words_of(line);
        if (words.empty()) continue;
        const std::string& first = words[0];
        // Until the pattern is full, every line with words is a row, whatever it begins with. At
        // 16 rows per bar, "tempo 120" after the 15th row is refused as a bad row; after the 16th
        // it is a setting again.
        if (pattern && int(pattern->rows.size()) < score->rows_per_bar) {
            CELL cell;
            const std::string wrong = cell_of(words, *score, &cell);
            if (!wrong.empty()) return at(wrong);
            pattern->rows.push_back(cell);
            continue;
        }
        pattern = nullptr;
        // Demands exactly one number after the keyword, so stray words at the end of the line are
        // mistakes too.
        auto number_after = [&](int low, int high, int* value) {
            return words.size() == 2 && whole_number(words[1], low, high, value);
        };
        if (first == "tempo") {
            if (!number_after(40, 300, &score->tempo)) return at("tempo BEATS, from 40 to 300");
        } else if (first == "rows-per-beat") {
            if (!number_after(1, 16, &score->rows_per_beat)) return at("rows-per-beat 1 to 16");
        } else if (first == "rows-per-bar") {
            if (!number_after(1, 64, &score->rows_per_bar)) return at("rows-per-bar 1 to 64");
        } else if (first == "master") {
            if (!number_after(0, 1000, &score->master)) return at("master PERCENT, 0 to 1000");
        } else if (first == "echo") {
            if (words.size() != 4 || !whole_number(words[1], 1, 64, &score->echo_rows) ||
                !whole_number(words[2], 0, 90, &score->echo_feedback) ||
                !whole_number(words[3], 0, 100, &score->echo_wet))
                return at("echo ROWS FEEDBACK WET: 1 to 64 rows, 0 to 90 and 0 to 100 per cent");
        } else if (first == "voices") {
            score->voices.assign(words.begin() + 1, words.end());
            if (score->voices.empty()) return at("voices NAME ...: at least one");
        } else if (first == "instrument") {
            INSTRUMENT instrument;
            const std::string wrong = instrument_of(words, &instrument);
            if (!wrong.empty()) return at(wrong);
            score->instruments.push_back(instrument);
        } else if (first == "pattern") {
            if (words.size() != 2) return at("pattern NAME, then its rows");
            if (pattern_index.count(words[1])) return at("a second pattern named " + words[1]);
            pattern_index[words[1]] = int(score->patterns.size());
            score->patterns.push_back({words[1], {}});
            pattern = &score->patterns.back();
        } else if (first == "order") {
            if (score->voices.empty()) return at("the voices come before the order");
            // Stays set to the end of the text. Keywords are still matched before bars, so a
            // section cannot be called "tempo" or "pattern", for instance.
            in_order = true;
        } else if (in_order) {
            // With three voices a bar has four words: the section, then one pattern or "-" per
            // voice, in the order of the voices line.
            if (words.size() != score->voices.size() + 1)
                return at("a bar of the order is its section and a pattern, or -, for each of " +
                          std::to_string(score->voices.size()) + " voices");
            BAR bar{first, {}};
            for (size_t w = 1; w < words.size(); ++w) {
                if (words[w] == "-") {
                    // No pattern has the index -1, so it marks a voice without one in this bar.
                    bar.patterns.push_back(-1);
                } else if (pattern_index.count(words[w])) {
                    bar.patterns.push_back(pattern_index[words[w]]);
                } else {
                    return at("no pattern is named " + words[w]);
                }
            }
            score->order.push_back(bar);
        } else {
            return at("\"" + first + "\" begins no line of a score");
        }
    }
    // In the loop a missing row shows only when another line stands in its place; a pattern cut
    // short by the end of the text is caught here.
    if (pattern && int(pattern->rows.size()) < score->rows_per_bar)
        return at("pattern " + pattern->name + " has " + std::to_string(pattern->rows.size()) +
                  " rows of " + std::to_string(score->rows_per_bar));
    if (score->order.empty()) return at("the order has no bar");
    return "";
}

// Where the file cannot be opened or read to its end, `score` is left untouched, as parsing starts
// only with the whole text.
std::string read_score(const std::string& path, SCORE* score) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "cannot be read";
    std::string text;
    char block[4096];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        text.append(block, got);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // has to be asked before the file is closed.
    const bool read = !std::ferror(file);
    std::fclose(file);
    return read ? parse_score(text, score) : "cannot be read";
}

int samples_per_row(const SCORE& score) {
    // At tempo 120 with 4 rows per beat there are 480 rows a minute, so a row gets an eighth of a
    // second's samples. The division drops any fraction, so every row has the same whole number of
    // samples.
    return kTuneRate * 60 / (score.tempo * score.rows_per_beat);
}

// A pattern counts each time a bar plays it: 8 bars of 32 rows are 256 rows, however few patterns
// they share.
int tune_rows(const SCORE& score) { return int(score.order.size()) * score.rows_per_bar; }

} // namespace raydemo

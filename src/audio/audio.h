// The audio device and its single playback slot.
#pragma once

#include <SDL.h>

#include <atomic>

namespace raydemo {

// The one sound that can play. The slot is free exactly when dpos equals dlen; a free slot keeps
// its buffer until the next successful load replaces it.
struct SOUND_SLOT {
    Uint8* data; // the converted sound in the device format, from malloc
    // Advanced by the audio thread and read by the loader's busy test without the audio lock.
    std::atomic<Uint32> dpos;
    Uint32 dlen;
};

extern SOUND_SLOT sounds;

// The device format; a loaded sound is converted to exactly this.
constexpr int kAudioRate = 22050;
constexpr Uint16 kAudioFormat = AUDIO_S16LSB;
constexpr int kAudioChannels = 2;
constexpr Uint16 kAudioFrames = 512;

// Opens the audio device, paused, with mixaudio as its callback. Failure is not examined: the
// demo then runs silently.
void init_audio();
// The same, with another callback; returns whether the device opened, SDL's error saying why not.
bool open_audio_device(void (*callback)(void* userdata, Uint8* stream, int length));

// Whether the SDL 1.2 beneath is sdl12-compat, on SDL 2, which reports a version of 1.2.50 or
// later, rather than the classic 1.2.15: their loaders, converters and displays differ.
bool on_sdl12_compat();

// The device callback: adds the slot's next bytes to the stream at full volume.
void mixaudio(void* userdata, Uint8* stream, int length);

// Loads a WAV file into the slot, converted to the device format, unless a sound is still
// playing. Only one thread may call it. The file is read first, as far as SDL's loader would read
// it, so that pipes load too, and on the classic SDL 1.2 refused where it would hurt it
// (wav_check.h). A failure prints one line on standard error and leaves the slot as it was.
void PlaySoundA(char* path);

// A sound loaded and converted to the device format, not yet in the slot: `data` from malloc.
struct LOADED_SOUND {
    Uint8* data;
    Uint32 length;
};

// Loads and converts the WAV file at `path` as PlaySoundA does, touching neither the slot nor the
// device: so any thread may, while another plays. Where it cannot, says why as PlaySoundA does
// and returns false.
bool load_sound(const char* path, LOADED_SOUND* sound);

// Puts a loaded sound into the slot in place of the one that plays, playing or not, from its
// first byte on, and frees the sound that the slot held. Only the thread that calls PlaySoundA
// may call it.
void take_sound(LOADED_SOUND sound);

// load_sound, then take_sound where it loaded: a file that cannot be loaded leaves the slot as it
// was, its sound playing on. Returns whether the slot took it.
bool replace_sound(const char* path);

// A device callback for raydemo, which plays a sound with the picture again and again: it plays
// the slot's sound again from its start as soon as it has played to its end, in the same buffer,
// a loop with no gap, of the very bytes that the slot holds. The demo itself plays a sound once.
void mix_looping(void* userdata, Uint8* stream, int length);

} // namespace raydemo

#include "audio.h"

namespace raydemo {

// SDL calls back with its audio lock held, which PlaySoundA takes to change the slot: so the
// slot's sound is rewound here with nothing else at it. A slot that holds no sound stays silent.
void mix_looping(void* userdata, Uint8* stream, int length) {
    for (;;) {
        const Uint32 before = sounds.dpos;
        mixaudio(userdata, stream, length);
        const int mixed = static_cast<int>(sounds.dpos - before);
        if (mixed >= length || sounds.dlen == 0 || sounds.dpos != sounds.dlen) return;
        stream += mixed;
        length -= mixed;
        sounds.dpos = 0;
    }
}

} // namespace raydemo

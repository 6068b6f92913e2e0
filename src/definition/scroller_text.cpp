/*
 * Holds the text that start_demo lays out with make_string and measures with strlen, so its length
 * sets both the slots filled and the scroll period.
 */
#include "scroller.h"

namespace raydemo {

// Lower case only: upper-case letters have no glyph and would show as blanks. The 13 leading
// spaces keep the first screenful empty.
const char scroller_text[] =
    "             wow, three hundred and twenty by two hundred and forty pixels of "
    "~real-time ray casting~ [on the cpu alone]  ~~~   featuring   ~~~   spheres "
    "orbiting spheres   ~~~   pseudo-rasterbars   ~~~   colours chosen by a "
    "colourblind goblin   ~~~   a light that moves   ~~~   not a single "
    "optimisation, no hardware acceleration of any kind and the most naive "
    "algorithms that could be found   ~~~   and ~music~   ~~~   this is the first "
    "tune i ever made that sounds ~decent~, so it needed something to go with it, "
    "and the code for this was lying around in a drawer anyway   ~~~   greetings go "
    "out to the folks of the #pixelbarn [still the best], to old wobblefish [thanks "
    "for the tracker tips] and to little marzipan [keep coding]   ~~~   that is "
    "everybody i know, and i am really not good at writing these texts, so bear with "
    "me   ~~~   the buffer still has room left, so here are a few more words to fill "
    "it up to the brim.   ~~~   that's all, the show is over   ~~~   --quietmoth";

// The minus 1 leaves out the terminating zero. At 28 pixels a character, 984 characters give a
// period of 27552 pixels, crossed in 6888 frames of 4 pixels. The length must also stay within the
// 1024 slots, since strlen would count characters that make_string drops.
static_assert(sizeof scroller_text - 1 == 984, "the scroll period is derived from this length");

} // namespace raydemo

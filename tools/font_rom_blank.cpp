// Blank glyphs: a stand-in until the glyph image is built from the fonts.
#include "machine/font_rom.h"

namespace machine {

namespace {
const uint8_t kBlank[32] = {};
}

const uint8_t* font_kanji(uint8_t, uint8_t) { return kBlank; }
const uint8_t* font_ank(uint8_t) { return kBlank; }

}  // namespace machine

// PROVISIONAL: display/ least forms of the block-reference display's state
// for the native file readers (the block-reference display replaces them).
#include "display/block_reading_provisional.h"

XjBlckBlock XJBLCK;

namespace {
int32_t refsym_drawing = 0;
int32_t layer_matching = 0;
RefLineStyle line_style;
}  // namespace

int32_t& drawing_refsym_flag() { return refsym_drawing; }
int32_t& xref_layer_matching() { return layer_matching; }
RefLineStyle& ref_line_style() { return line_style; }

void MAP_XREF_LAY_IN(int32_t& index) { index = 0; }

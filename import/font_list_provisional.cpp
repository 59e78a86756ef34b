// PROVISIONAL: import/ stand-in: the import's text builders replace it.
// The engine's font list takes the reader's current text font: looked up by
// name, added when new, a TrueType face marked by its kind.
#include "database/font_table.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"

void LOAD_FONTNAME(int32_t&, int32_t& slot) {
  int32_t reader_slot = 0, flags = 0;
  dxfin_get_font_slot(reader_slot, flags);
  std::string name = staged_text.font_name;
  if (name.empty()) name = "TXT";
  name.resize(256, ' ');
  slot = IDX_FONT(TextRef(name.data(), 256));
  if (flags == kFontKindTrueType && slot >= 1 && slot <= kMaxFonts) XJFONT.kind[slot - 1] = kFontKindTrueType;
}

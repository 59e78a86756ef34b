#include "import/font_list.h"

#include "database/counters.h"
#include "database/drawing_file_names.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "runtime/engine_trace.h"
#include "runtime/string_slots.h"
#include "text/font_loader.h"

ImportFontState import_fonts;

namespace {

// The engine font of a font name: an equal bare name already in the list, a
// new entry of the given type, or font 1 when the list is full.
int32_t engine_font_of(TextRef name, int32_t type) {
  int32_t& count = XJCONT.font_count;
  FixedText<256> key, real;
  SYMFNX(key, name, real);
  for (int32_t i = 1; i <= count && i <= kMaxFonts; ++i) {
    if (XJFONT.name[i - 1].view() == key.view()) {
      XJFONT.used[i - 1] = 1;
      return i;
    }
  }
  if (count >= kMaxFonts) {
    count = kMaxFonts;
    return 1;
  }
  count += 1;
  const int32_t i = count - 1;
  XJFONT.name[i] = key;
  XJFONT.real_name[i] = real;
  XJFONT.ttf_face[i].ref().fill_blank();
  XJFONT.used[i] = 1;
  XJFONT.ttf_index[i] = kTtfIndexNew;
  XJFONT.kind[i] = type;
  return count;
}

}  // namespace

void clear_import_font_slots() { import_fonts = ImportFontState{}; }

void LOAD_XJSYMLIST(int32_t& count) {
  count = XJCONT.font_count;
  import_fonts.count = count;
  // The reader takes the engine's fonts as its first slots, one for one.
  for (int32_t i = 0; i < count && i < kMaxFonts; ++i) import_fonts.table[i] = i + 1;
}

void GET_XJSYM_NAME(int32_t& n) {
  int32_t one = 1;
  if (n < 1 || n > kMaxFonts) {
    FixedText<1> blank;
    ASSIGN_C_STRING(one, blank);
    return;
  }
  ASSIGN_C_STRING(one, XJFONT.real_name[n - 1]);
}

void LOAD_FONTNAME(int32_t& load, int32_t& font) {
  int32_t slot = 0, type = 0;
  dxfin_get_font_slot(slot, type);
  if (slot > import_fonts.count) {
    // The reader hands its slots over one by one. A slot that skips numbers
    // is traced and still mapped under its own number, so that its texts
    // read the font that was mapped for them.
    if (slot != import_fonts.count + 1) {
      FixedText<8> line("E:403");
      WRT_S(line);
    }
    import_fonts.count = slot;
    FixedText<256> name;
    int32_t one = 1, size = 256, length = 0;
    RETRIEVE_C_STRING_LEN(one, name, size, length);
    const int32_t mapped = engine_font_of(name, type);
    // Slots past the table's 120 entries all take font 1.
    if (slot <= kMaxFonts) import_fonts.table[slot - 1] = mapped;
  }
  import_fonts.current = slot >= 1 && slot <= kMaxFonts ? import_fonts.table[slot - 1] : 1;
  font = import_fonts.current;
  if (load != 0 && font >= 1 && font <= kMaxFonts) {
    int32_t error = 0, by_name = 0;
    SYMLDF(XJFONT.real_name[font - 1], error, by_name);
  }
}

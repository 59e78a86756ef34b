// Mark-up blocks: names, block files and the references that replace them.
#include "markup/markup_blocks.h"

#include <cstdio>
#include <string_view>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_states.h"
#include "database/move_helpers.h"
#include "database/symbol_builders.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "documents/layouts_pages.h"
#include "dwgread/staged_polyline.h"
#include "files/drawing_front_end.h"
#include "files/drawing_stream.h"
#include "files/record_layer.h"
#include "graphics/device_entries.h"
#include "import/blocks.h"
#include "import/dxf_state.h"
#include "import/references.h"
#include "import/upcalls.h"
#include "database/text_store.h"
#include "markup/markup_state.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_data_files.h"
#include "runtime/engine_paths.h"
#include "runtime/file_tests.h"
#include "text/text_entities.h"
#include "database/entity_ids.h"

namespace {

constexpr int32_t kBlockFileChannel = 13;

// Only the ASCII letters a to z change; other bytes pass through as they are, so the comparison
// does not depend on a locale.
std::string upper_text(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return out;
}

// The next free name of a counter. The counter runs on past 999 rather than
// wrapping to 99: "_V_W_M 99" holds a blank that the block classification
// cannot read, and with every three-digit name taken the search would not end.
void unique_name(TextRef name, const char* prefix, int32_t& counter) {
  // Remembers whether this call is the one that narrows the layers. If the caller had already done
  // so, its narrowed state is left in place at the end.
  const int32_t entered = SKETCH.markup_layer_only == 0;
  MARKUP_LAYER_ACTIVE_ONLY();
  char text[64];
  do {
    // Counting comes before the test, so a counter of 0 first tries 1. The number is padded with
    // blanks to three places: 7 gives "_V_W_M  7", and in paper space with layout index 1 it gives
    // "_V_W_M  7_100".
    ++counter;
    if (IS_PAPER_SPACE_ON() == 1)
      std::snprintf(text, sizeof text, "%s%3d_%3d", prefix, int(counter), int(IDX_CUR_LAYOUT() + 99));
    else
      std::snprintf(text, sizeof text, "%s%3d", prefix, int(counter));
    name.fill_blank();
    name.assign(text);
  } while (IS_UNIQUE_BLKNAM(name) != 1);
  if (entered) RESTORE_ACTIVE_LAYERS();
}

}  // namespace

std::string markup_temp_folder() {
  const std::string work(engine_folder(XJPAWD.work_dir, XJPAWD.work_dir_len));
  if (work.empty()) return {};
  const std::string found = find_real_case(work + "~t");
  return (found.empty() ? work + "~t" : found) + "/";
}

std::string markup_reference_text(const std::string& block_name) { return "~T\\" + block_name + "|"; }

// Answers 1 when the name is free and 0 at the first symbol reference that carries it, ignoring
// ASCII case. References on layers that are off do not count, so the result depends on the layer
// state the caller has set.
int32_t IS_UNIQUE_BLKNAM(TextRef name) {
  // While a block is being built, only the symbols from the block's own start onward are searched.
  const int32_t first = SKETCH.building_block != 0 ? XJCONT.block_start[kSymbol - 1] : 1;
  const std::string wanted = upper_text(name.trimmed());
  for (int32_t n = first; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    int32_t s = n;
    // Loads symbol n into the shared record XJTEXT.rec, which the tests below read.
    GSTSTR(s);
    const SymbolRecord& r = XJTEXT.rec;
    if (r.word(symbol_word::kCode) <= 0 || IS_REFSYM() != 1) continue;
    int32_t layer = r.word(symbol_word::kLayer);
    if (G_LAYER_OFF(layer) || (r.word(symbol_word::kFlags) & 1) == 0) continue;
    FixedText<256> block;
    int32_t length = 0;
    GET_BLOCK_NAME(block, length);
    if (upper_text(block.str()) == wanted) return 0;
  }
  return 1;
}

void GET_UNIQUE_MU_BLKNAM(TextRef name) { unique_name(name, "_V_W_M", SKETCH.markup_counter); }
void GET_UNIQUE_TEXT_BLKNAM(TextRef name) { unique_name(name, "_V_W_T", SKETCH.text_counter); }

// Fewer than three points start no block unless two_point is set; the counter and the block path
// then stay untouched.
void MARKUP_BLOCK_START(double& x, double& y, double& z, int32_t& n) {
  dxfin_get_markup_block(x, y, z, n, SKETCH.two_point);
  if (n < 3 && SKETCH.two_point == 0) return;
  FixedText<256> name;
  GET_UNIQUE_MU_BLKNAM(name);
  open_markup_block(name);
}

void open_markup_block(TextRef name) { open_block_file_at(markup_temp_folder() + std::string(name.trimmed()) + ".DF3"); }

// The path is kept in SKETCH because both the closing write and the later reference are derived
// from it. It should end in a four-character extension, which current_block_reference cuts off.
void open_block_file_at(const std::string& path) {
  SKETCH.block_path.assign(path);
  LASTDU();
  int32_t mode = 1;
  CHANGB(mode);
  SKETCH.building_block = 1;
  DXF.in_block = 1;
}

void MARKUP_BLOCK_END(double& x, double& y, double& z) {
  // A block that could not be written gets no reference to a missing file.
  if (close_markup_block() == 0) MARKUP_INSERT(x, y, z);
  update_menu_states();
}

// Returns 0 or the error of the open or the write. The block state is ended in either case, so a
// failed write does not leave later entities going into the block.
int32_t close_markup_block() {
  DXFIN_DEL_PTS();
  int32_t error = 0;
  if (BLOCK_EMPTY() != 1) {
    // The open reports a file that cannot be made, by its name.
    FixedText<256> path(SKETCH.block_path);
    FOUTP1_13(path, error);
    if (error == 0) {
      int32_t start = 0, status = 0;
      UBEGIN(start);
      UWRIT9(status);
      engine_channel_close(kBlockFileChannel, status != 0);
      error = status;
    }
  }
  int32_t mode = 2;
  CHANGB(mode);
  const int32_t fonts = XJCONT.font_count;
  LASTDX();
  XJCONT.font_count = fonts;  // a font loaded for the block stays loaded
  SKETCH.building_block = 0;
  DXF.in_block = 0;
  return error;
}

// For example, a block path ending in "/_V_W_T 12.DF3" yields the name "_V_W_T 12", which is then
// wrapped as a mark-up reference.
std::string current_block_reference() {
  const std::string path = SKETCH.block_path.str();
  const size_t slash = path.find_last_of('/');
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.size() > 4) name.resize(name.size() - 4);  // ".DF3"
  return markup_reference_text(name);
}

// The reference is first made at the origin with unit scale and no rotation, then INSERT_SYM moves
// it to the given point.
void MARKUP_INSERT(double& x, double& y, double& z) {
  double ox = 0, oy = 0, oz = 0, a1 = 0, a2 = 0, a3 = 0, s1 = 1.0, s2 = 1.0, s3 = 1.0;
  FixedText<256> reference(current_block_reference());
  int32_t pen = 0, line_type = 0, thickness = 0;
  current_line_state(pen, line_type, thickness);
  LINPE1(pen);
  // Marked as a mark-up reference from the start: no explode takes it apart.
  int32_t n = 0, block_flags = kMarkupReferenceMark, flag_word = 1;
  XJSS3(n, reference, ox, oy, oz, s2, s1, s3, a1, a2, a3, block_flags, flag_word);
  // Index 0 means no reference was made, so there is nothing to scale, move or save.
  if (n == 0) return;
  double largest = 1.0;
  STORE_REFSYM_INSERT_SCALE(n, largest);
  int32_t spare = 1;
  INSERT_SYM(n, x, y, z, spare);
  FLAG_MARKUPS_NEED_SAVE();
}

// Works by load, move and store: the record must be fetched before its rotation is read, and put
// back after MOVEST.
void INSERT_SYM(int32_t& n, double& x, double& y, double& z, int32_t& spare) {
  (void)spare;
  GSTSTR(n);
  int32_t rotation = XJTEXT.rec.word(symbol_word::kRotation), unused = 0;
  double keep = -1e19;
  MOVEST(n, x, y, z, rotation, keep, keep, keep, unused);
  PSTSTR(n);
  int32_t kind = kSymbol;
  STO_PAGENUM(n, kind);
  int32_t whole = 2, exists = 0;
  save_background(whole, exists);
}

// Block references into reference symbols: the INSERT builder with its array
// cells, clip boundary, extended data and attributes, the dimension-block
// builder, and the insert scale of a reference symbol.
#include "import/references.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "database/engine_bridges.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "database/symbol_builders.h"
#include "database/upcalls.h"
#include "dwgread/dimensions.h"
#include "dwgread/entity_walk.h"
#include "dwgread/inserts.h"
#include "geometry/matrices.h"
#include "files/upcalls.h"
#include "import/blocks.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/extra_data.h"
#include "import/line_weights.h"
#include "import/upcalls.h"
#include "runtime/engine_messages.h"
#include "runtime/string_slots.h"
#include "text/line_state.h"

namespace {

constexpr int32_t kCurveIdBase = 40000000;
constexpr int32_t kFlagAttributes = 1, kReferencesFlagExtraData = 32, kFlagClip = 64;

// The staged entity's layer, pen and line type become the current line state
// with the thickness index of its line weight.
void take_line_state(int32_t layer, int32_t pen, int32_t ltype, int32_t weight) {
  SLINLA(layer);
  int32_t thick = ISET_LINETH(weight);
  set_current_line_state(pen, ltype, thick);
}

// True (after message 1216) when a definition inserts itself.
bool inserts_itself(const std::string& base) {
  if (DXF.entities_section != 0 || DXF.in_block == 0) return false;
  if (base != safe_block_file_base(DXF.block_file.str())) return false;
  int32_t id = 1216;
  FixedText<256> name(base);
  C_PRT1S(id, name);
  return true;
}

// The base name the reader gave the block of item n (safe for a file name).
std::string block_base(int32_t n) {
  FixedText<256> base;
  int32_t length = 0, kind = ITYPE_INSERT, status = 0;
  GETDXF_DF3NAME(base, length, kind, n, status);
  return safe_block_file_base(base.str());
}

std::string block_folder() { return std::string(DXFDEFS.folder.view().substr(0, size_t(DXFDEFS.folder_length))); }

// The names of a reference to the block of item n: the block's file base and
// the reference symbol's name (folder, base and "|", upper case). Both follow
// from the block's name and the folder alone, so those made for each block
// are kept and serve while its name and the folder are those they were made
// from (a drawing's many references mostly name a few blocks in turn).
struct ReferenceNames {
  std::string block;    // the block's name as the reader gives it
  std::string folder;   // the block folder
  std::string base;     // safe_block_file_base of the block's name
  std::string name;     // reference_name of folder + base
  FixedText<256> text;  // the same as an engine text
  bool made = false;
};

const ReferenceNames& reference_names(int32_t n) {
  static std::vector<ReferenceNames> kept;
  static ReferenceNames beyond;  // for a number no table holds
  FixedText<256> block;
  int32_t length = 0, kind = ITYPE_INSERT, status = 0;
  GETDXF_DF3NAME(block, length, kind, n, status);
  const std::string_view name = block.ref().trimmed();
  const std::string_view folder = DXFDEFS.folder.view().substr(0, size_t(DXFDEFS.folder_length));
  constexpr int32_t kKeptBlocks = 4096;
  if (n >= 0 && n < kKeptBlocks && size_t(n) >= kept.size()) kept.resize(size_t(n) + 1);
  ReferenceNames& names = n >= 0 && n < kKeptBlocks ? kept[size_t(n)] : beyond;
  if (!names.made || name != names.block || folder != names.folder) {
    names.block = name;
    names.folder = folder;
    names.base = safe_block_file_base(name);
    names.name = reference_name(names.folder + names.base, true);
    names.text.assign(names.name);
    names.made = true;
  }
  return names;
}

// Draws a reference made in the drawing itself (one inside a definition is
// only written into the block's file).
void draw_outside_blocks(int32_t n) {
  if (DXF.in_block != 0 || n <= 0) return;
  int32_t mode = 0, work = 0;
  XJWS1(n, mode, work);
}

// Mark-up references of mark-up edits being read: 1 for a reference on the
// mark-up layer, whose group or text-block number is noted.
int32_t markup_mark(const std::string& name, int32_t layer) {
  if (DXF.markup_edits == 0 || layer != markup_layer_index()) return 0;
  put_cstring(1, name.c_str());
  int32_t kind = 0, number = 0;
  classify_viewer_block(kind, number);
  if (kind == 1 || kind == 2) note_markup_block_number(kind, number);
  return 1;
}

// The clip boundary (the curve the reader built just before the insert) into
// the record of symbol n.
void enter_clip(int32_t n, int32_t curve) {
  if (curve <= 0) return;
  GSTCUR(curve);
  double box[4];
  for (int32_t i = 0; i < 4; ++i) box[i] = XJCURV.rec.dbl(curve_word::kExtents + 2 * i);
  GSTSTR(n);
  SymbolRecord& r = XJTEXT.rec;
  r.word(symbol_word::kClipCurve) = curve;
  r.word(symbol_word::kPoint2) = kCurveIdBase + curve;
  for (int32_t i = 0; i < 4; ++i) r.set_dbl(symbol_word::kClipBox + 2 * i, box[i]);
  PSTSTR(n);
}

}  // namespace

std::string reference_name(const std::string& path, bool qa_rule) {
  std::string name = path;
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  const size_t length = name.size();
  if (qa_rule && length >= 6 && name.compare(length - 6, 5, "QASYM") == 0) name = "QASYM8";
  return name + "|";
}

void STORE_REFSYM_INSERT_SCALE(int32_t& n, double& s) {
  if (s == 0.0) return;
  GSTSTR(n);
  XJTEXT.rec.set_dbl(symbol_word::kSpare40, 1.0 / s);
  PSTSTR(n);
}

void DXFIN_INSERT(int32_t& item, int32_t& status) {
  status = 0;
  // The clip frame, when there is one, is the entity built just before.
  const int32_t clip_curve = DXF.last_kind == kCurve ? DXF.last_entity : 0;
  double values[8] = {0, 0, 0, 1, 1, 1, 0, 0};
  double angles[3] = {0, 0, 0};
  int32_t columns = 1, rows = 1, layer = 0, pen = 0, ltype = 0, weight = 0, flags = 0, got = 0;
  dxfin_get_insert(values, angles[0], angles[1], angles[2], columns, rows, layer, pen, ltype, weight, flags, got);
  take_line_state(layer, pen, ltype, weight);
  const ReferenceNames& names = reference_names(item);
  if (inserts_itself(names.base)) return;
  // Copies: drawing a reference may read another drawing's references.
  const std::string name = names.name;
  FixedText<256> text = names.text;
  double largest = std::max({values[3], values[4], values[5]});
  // The grid of an array insert lies in the block's own axes: its cells are
  // turned with the insert (its rotation and the plane of its extrusion), not
  // scaled.
  double turn[16];
  VTRAN9(angles[0], angles[1], angles[2], turn);
  int32_t last = 0;
  for (int32_t i = 1; i <= std::max(columns, 1); ++i) {
    for (int32_t j = 1; j <= std::max(rows, 1); ++j) {
      int32_t mark = markup_mark(name, layer), none = 0, n = 0;
      double dx = (i - 1) * values[6], dy = (j - 1) * values[7], dz = 0;
      DOTV4M(turn, dx, dy, dz);
      double x = values[0] + dx, y = values[1] + dy, z = values[2] + dz;
      XJSS3(n, text, x, y, z, values[3], values[4], values[5], angles[0], angles[1], angles[2], mark, none);
      if (n == 0) break;  // the symbol store is full (told by its builder)
      STORE_REFSYM_INSERT_SCALE(n, largest);
      draw_outside_blocks(n);
      last = n;
    }
  }
  if (last == 0) return;
  DXF.last_kind = kSymbol;
  DXF.last_entity = last;
  if ((flags & kFlagClip) != 0) enter_clip(last, clip_curve);
  if ((flags & kReferencesFlagExtraData) != 0) {
    int32_t one = 1, kind = kSymbol, value = 0, hyperlink = 0;
    READ_XDATA(one, kind, last, status, value, hyperlink);
    if (hyperlink == 1) STORE_HYPER_ENT(kind, last);
    if (value != 0) {
      GSTSTR(last);
      XJTEXT.rec.word(symbol_word::kFlags) = value;
      PSTSTR(last);
    }
  }
  if ((flags & kFlagAttributes) != 0) READ_NGAS(last, status);
  int32_t kind = kSymbol;
  APPEND_V_PAGE(kind, last);
  LINPE1(XJCML.pen_requested);
}

void DXFIN_DIMENSION_BLOCK(int32_t& item, int32_t& status) {
  double values[6] = {0, 0, 0, 1, 1, 1};
  double angles[3] = {0, 0, 0};
  int32_t layer = 0, pen = 0, ltype = 0, weight = 0, got = 0;
  dxfin_get_dimension_block(values, angles[0], angles[1], angles[2], layer, pen, ltype, weight, got);
  take_line_state(layer, pen, ltype, weight);
  double one = 1.0;
  const std::string base = block_base(item);
  if (!inserts_itself(base)) {
    std::string name = block_folder() + base + "|";
    FixedText<256> text(name);
    int32_t n = 0, mark = 0, none = 0;
    XJSS3(n, text, values[0], values[1], values[2], one, one, one, angles[0], angles[1], angles[2], mark, none);
    draw_outside_blocks(n);
    if (n > 0) {
      DXF.last_kind = kSymbol;
      DXF.last_entity = n;
    }
    LINPE1(XJCML.pen_requested);
  }
  status = 0;
}

// The state around a reference's read: what a nested reference would
// overwrite is pushed on the integer stacks before the definition is read and
// popped after it, and the set-up each reference makes for its definition
// (block pen and thickness, scale, line-type scale, clip flags).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/counters.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/block_references.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "graphics/kernel.h"
#include "runtime/engine_paths.h"
#include "runtime/int_stacks.h"
#include "runtime/upcalls.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "text/upcalls.h"

namespace {

constexpr int32_t kPenByLayer = 4022;
constexpr int32_t kPenByBlock = 4023;
constexpr int32_t kThicknessByLayer = 30;
constexpr int32_t kThicknessByBlock = 31;
constexpr int32_t kFolderWords = 64;
constexpr int32_t kExtentsWords = 12;
constexpr double kNoLineTypeFactor = 1e-12;

// A folder text goes on stack 2 as its 64 words; the stack copies them
// bytewise, straight from and to the text.
void push_text(FixedText<256>& text) {
  int32_t n = kFolderWords;
  ipush1_n(reinterpret_cast<const int32_t*>(text.c), n);
}

void pop_text(FixedText<256>& text) {
  int32_t n = kFolderWords;
  ipop1_n(reinterpret_cast<int32_t*>(text.c), n);
}

void push_extents() {
  int32_t words[kExtentsWords], n = kExtentsWords;
  std::memcpy(words, XJCONT.extents, sizeof words);
  ipush1_n(words, n);
}

void pop_extents(bool restore) {
  int32_t words[kExtentsWords], n = kExtentsWords;
  ipop1_n(words, n);
  if (restore) std::memcpy(XJCONT.extents, words, sizeof words);
}

void push_scale_group() {
  double coarseness = arc_coarseness();
  ipush2(coarseness);
  ipush2(XJGSCA.LTSCAL);
}

void pop_scale_group() {
  double drawing_scale = 1.0;
  ipop2(drawing_scale);
  SET_SCALE_LT(drawing_scale);
  double coarseness = 0.0;
  ipop2(coarseness);
  set_arc_coarseness(coarseness);
}

}  // namespace

// A mirrored reference scales its arcs and texts as much as an upright one,
// and a reference of no size changes no scale.
double reference_size_factor() {
  const SymbolRecord& r = XJTEXT.rec;
  const double larger = std::max(std::fabs(r.dbl(symbol_word::kSize2)), std::fabs(r.dbl(symbol_word::kSize1)));
  return larger > 0.0 ? larger : 1.0;
}

void PUSH_GVARS() {
  ipush2(REFDRAW.ref_scale);
  ipush2(XJCML.lt_scale);
  ipush(XJMODX.ttf_mode);
}

void POP_GVARS() {
  ipop(XJMODX.ttf_mode);
  double factor = 1.0;
  ipop2(factor);
  LINUNI(factor);
  ipop2(REFDRAW.ref_scale);
}

void PUSH_CURDIR() {
  ipush(REFDRAW.in_ref_flag);
  push_text(XJPAWD.data_dir);
  push_text(XJPAWD.data_dir_key);
  ipush(XJPAWD.data_dir_len);
}

void POP_CURDIR() {
  ipop(XJPAWD.data_dir_len);
  pop_text(XJPAWD.data_dir_key);
  pop_text(XJPAWD.data_dir);
  const int32_t len = std::clamp(XJPAWD.data_dir_len, 0, 256);
  std::memset(XJPAWD.data_dir.c + len, ' ', static_cast<size_t>(256 - len));
  ipop(REFDRAW.in_ref_flag);
}

void save_gvars(GVarsSave& save) {
  save.ref_scale = REFDRAW.ref_scale;
  save.lt_scale = XJCML.lt_scale;
  save.ttf_mode = XJMODX.ttf_mode;
}

void restore_gvars(const GVarsSave& save) {
  XJMODX.ttf_mode = save.ttf_mode;
  double factor = save.lt_scale;
  LINUNI(factor);
  REFDRAW.ref_scale = save.ref_scale;
}

void save_scvars(ScVarsSave& save) {
  save.coarseness = arc_coarseness();
  save.drawing_scale = XJGSCA.LTSCAL;
}

void restore_scvars(const ScVarsSave& save) {
  double drawing_scale = save.drawing_scale;
  SET_SCALE_LT(drawing_scale);
  set_arc_coarseness(save.coarseness);
}

void save_curdir(CurdirSave& save) {
  save.in_ref_flag = REFDRAW.in_ref_flag;
  std::memcpy(save.dir, XJPAWD.data_dir.c, sizeof save.dir);
  std::memcpy(save.dir_key, XJPAWD.data_dir_key.c, sizeof save.dir_key);
  save.dir_len = XJPAWD.data_dir_len;
}

void restore_curdir(const CurdirSave& save) {
  XJPAWD.data_dir_len = save.dir_len;
  std::memcpy(XJPAWD.data_dir_key.c, save.dir_key, sizeof save.dir_key);
  std::memcpy(XJPAWD.data_dir.c, save.dir, sizeof save.dir);
  const int32_t len = std::clamp(XJPAWD.data_dir_len, 0, 256);
  std::memset(XJPAWD.data_dir.c + len, ' ', static_cast<size_t>(256 - len));
  REFDRAW.in_ref_flag = save.in_ref_flag;
}

// The symbol walkers keep their loop positions in their own activations; the
// pass flag that a nested text pass sets is the one the enclosing walk needs.
void PUSH_DOCN_VARS() { ipush(redraw_state.refs_done); }
void POP_DOCN_VARS() { ipop(redraw_state.refs_done); }

void PUSH_LAST_ENTS_COUNT() {
  int32_t seven = 7;
  ipush_n(XJLAST.highest, seven);
}

void POP_LAST_ENTS_COUNT() {
  int32_t seven = 7;
  ipop_n(XJLAST.highest, seven);
}

void PUSH_SCVARS() { push_scale_group(); }
void POP_SCVARS() { pop_scale_group(); }

void PUSH_REFVARS2(int32_t& n) {
  PUSHL(XJCLPX.IDWGIN);
  PUSHL(XJBLCK.ref_nested);
  ipush(XJBLCK.block_state);
  int32_t seven = 7;
  ipush1_n(XJCONT.block_start, seven);
  push_extents();
  ipush(n);
}

void POP_REFVARS2(int32_t& n) {
  ipop(n);
  pop_extents(true);
  int32_t seven = 7;
  ipop1_n(XJCONT.block_start, seven);
  ipop(XJBLCK.block_state);
  POPL(XJBLCK.ref_nested);
  POPL(XJCLPX.IDWGIN);
}

void save_refvars2(RefVars2Save& save, int32_t n) {
  save.drawing_inside = XJCLPX.IDWGIN;
  save.ref_nested = XJBLCK.ref_nested;
  save.block_state = XJBLCK.block_state;
  std::memcpy(save.block_start, XJCONT.block_start, sizeof save.block_start);
  std::memcpy(save.extents, XJCONT.extents, sizeof save.extents);
  save.n = n;
}

void restore_refvars2(const RefVars2Save& save, int32_t& n) {
  n = save.n;
  std::memcpy(XJCONT.extents, save.extents, sizeof save.extents);
  std::memcpy(XJCONT.block_start, save.block_start, sizeof save.block_start);
  XJBLCK.block_state = save.block_state;
  XJBLCK.ref_nested = save.ref_nested;
  XJCLPX.IDWGIN = save.drawing_inside;
}

void PUSH_REFVARS1(int32_t& i, int32_t& n) {
  ipush(i);
  ipush2(REFDRAW.ref_scale);
  ipush(REFDRAW.in_ref_flag);
  push_scale_group();
  push_extents();
  ipush(REFDRAW.explode_depth);
  ipush(n);
}

// The drawing extents pushed are dropped: after an explode read they stay
// widened by the entities that were added.
void POP_REFVARS1(int32_t& i, int32_t& n) {
  ipop(n);
  ipop(REFDRAW.explode_depth);
  pop_extents(false);
  pop_scale_group();
  ipop(REFDRAW.in_ref_flag);
  ipop2(REFDRAW.ref_scale);
  ipop(i);
}

void INIT_REF_LINSTY_COL_VARS() {
  const SymbolRecord& r = XJTEXT.rec;
  int32_t attr = r.word(symbol_word::kLayer);
  int32_t layer = IGETLAY(attr);
  GET_LAYPEN(layer);
  if (XJLAY0.area.pen() != kPenByLayer) XJCML.layer_pen_override = XJLAY0.area.pen();
  int32_t pen_word = std::abs(r.word(symbol_word::kPen)), pen = 0, thickness = 0;
  PENTH_UPK(pen_word, pen, thickness);
  if (pen == kPenByLayer)
    XJCML.block_pen = XJCML.layer_pen_override;
  else if (pen != kPenByBlock)
    XJCML.block_pen = pen;
  const int32_t layer_thickness = IGET_LAYTHK(layer);
  if (layer_thickness != kThicknessByLayer) XJCML.layer_thick_override = layer_thickness;
  if (thickness == kThicknessByLayer)
    XJCML.block_thick = XJCML.layer_thick_override;
  else if (thickness != kThicknessByBlock)
    XJCML.block_thick = thickness;
}

void INIT_SCVARS_THIS_BLOCK(double& scale) {
  const SymbolRecord& r = XJTEXT.rec;
  scale = reference_size_factor();
  REFDRAW.ref_scale *= scale;
  double factor = r.dbl(symbol_word::kSpare40);
  if (factor <= kNoLineTypeFactor) factor = 1.0;
  double drawing_scale = XJGSCA.LTSCAL * factor;
  SET_SCALE_LT(drawing_scale);
  // The dash unit grows with the reference's scale, as the display scale
  // times the accumulated reference scale would.
  double unit = XJCML.lt_scale * scale;
  LINUNI(unit);
}

void INIT_VARS_NEW_BLOCK() {
  XJCLPX.IDWGIN = 1;
  int32_t pen_word = std::abs(XJTEXT.rec.word(symbol_word::kPen)), pen = 0, thickness = 0;
  PENTH_UPK(pen_word, pen, thickness);
  int32_t line_word = 0, no_pen = 0, attr = 1;
  PENTH_PCK(line_word, no_pen, thickness);
  LINSN2(line_word, attr);
}

int32_t ISTOP_OR_ICIR(int32_t& stop) {
  if (XJDMOD.sym_mode != 0) return 0;
  SAMXXX(stop);
  return stop != 0 || XJFCIR.IFASKD != 0 ? 1 : 0;
}

void SET_CLIPPING_THIS_REFSYM(int32_t& i, int32_t& flag, int32_t& skip) {
  skip = 0;
  const int32_t clip = XJTEXT.rec.word(symbol_word::kPoint2);
  if (clip > 40000000 && clip <= 80000000) {
    XJ_SET_VPORT_CLIP(i, skip);
    if (skip == 0) flag = 1;
  } else {
    flag = 0;
  }
}

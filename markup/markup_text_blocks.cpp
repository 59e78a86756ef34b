// Mark-up text blocks: one text entity per line, an optional blank
// background (a cover plane reserved before the texts and filled after them)
// and an optional border (a wide rectangle and four lines), built around the
// block's origin, written as a "_V_W_T" block file and inserted as one
// reference on the mark-up layer. Measurement labels are one-line blocks in
// the dimension pens.
#include <numbers>
#include <algorithm>
#include <cmath>

#include "database/counters.h"
#include "database/delete_restore.h"
#include "database/entity_records.h"
#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/move_helpers.h"
#include "database/store_accessors.h"
#include "database/symbol_builders.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "documents/document_kinds.h"
#include "documents/session_list.h"
#include "dwgread/entity_props.h"
#include "dwgread/multiline_text.h"
#include "dwgread/staged_entities.h"
#include "dwgread/staged_polyline.h"
#include "dwgread/upcalls.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "graphics/upcalls.h"
#include "import/points_lines.h"
#include "import/references.h"
#include "import/upcalls.h"
#include "inquiry/upcalls.h"
#include "markup/markup_blocks.h"
#include "markup/markup_settings.h"
#include "markup/markup_state.h"
#include "markup/markup_text_blocks.h"
#include "markup/markup_texts.h"
#include "markup/markup_tools.h"
#include "markup/symbol_draw.h"
#include "text/text_entities.h"
#include "text/text_state.h"
#include "views/point_locate.h"
#include "views/zoom.h"
#include "database/entity_ids.h"

namespace {

// Builds mark-up texts as blocks and puts references to them on the mark-up layer. Both builders
// follow one path: open a block, reserve the background plane, add the texts while measuring them,
// fill in background and border, close the block and insert its reference. The reference is then
// swapped for an edited text, dragged into place by the user, or set at a given point. Symbol
// records pass through the shared XJTEXT buffer, so a record must be loaded before its fields are
// read, and SKETCH.drawing_markups is raised while references are made.
constexpr int32_t kLocateEndsWithRight = 1182;  // "Locate point. Right mouse button terminates."
constexpr int32_t kLocateSnapping = 1181;

// Starts as an empty box at the block's origin, so growing it with min and max keeps the origin
// inside.
struct Box {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The staged text's size and justification.
struct StagedSize {
  double height = 0, width_factor = 1.0, tan_oblique = 0;
  int32_t justify = 0, pen = 0;
};

// Two reads of the same staged text are combined: the first supplies justification and pen, the
// second the size values. Everything else the first read returns is dropped.
StagedSize staged_size() {
  StagedSize s;
  double point[3], angles[3], tan_oblique = 0, height = 0, width_factor = 1.0;
  int32_t layer = 0, line_type = 0, weight = 0, status = 0, flags = 0, first = 0, second = 0;
  dxfin_get_text(point, s.justify, angles, tan_oblique, height, width_factor, layer, line_type, weight, s.pen, status,
                 flags, first, second);
  dxfin_get_text_size(s.height, s.width_factor, s.tan_oblique);
  return s;
}

// The text properties of the lines: the mark-up font, unturned.
void set_text_properties(const StagedSize& s) {
  // Justification 0 is passed whatever the staged text has; INSERT_MARKUP_TEXT allows for
  // justification 5 by shifting its box.
  int32_t font = SKETCH.markup_font, justify = 0;
  double c = 1.0, sn = 0.0, height = s.height, width_factor = s.width_factor, oblique = s.tan_oblique;
  SYMSET(font, justify, c, sn, height, width_factor, oblique);
}

// Text entity n's extent: lower-left x, y, width and height.
void extent_of(int32_t n, double& x, double& y, double& w, double& h) {
  double z = 0;
  // XJSYWD returns width and height ahead of the corner, so the arguments are in a different order
  // from this function's own.
  XJSYWD(n, w, h, x, y, z);
}

// Must run before the texts are added, so that the plane comes ahead of them in the block. Returns
// 0 when no blank background is wanted.
int32_t reserve_background(int32_t blank) {
  int32_t plane = 0;
  if (blank == 1) ADD_DUMMY_PLANE(plane);
  return plane;
}

void no_drawing(int32_t on) { SET_NO_DRA_W(on); }

int32_t current_view_rotation() {
  const int32_t slot = slot_at(session_list.hist_current);
  return slot >= 1 ? session_list.view_rotation[slot] : 0;
}

// The next entities' pen, the mark-up layer and line type 0.
void reference_properties(int32_t pen) {
  LINPE1(pen);
  int32_t layer = IDX_MU_LAYER(), line_type = 0, thickness = 0;
  SLINLA(layer);
  set_current_line_state(pen, line_type, thickness);
}

// A mark-up text's reference: a text block (16), on a blank background (4),
// framed (8), and a mark-up reference (1), which no explode takes apart.
int32_t text_block_flags(int32_t blank, int32_t border) {
  // Both arguments must be 0 or 1, because they are multiplied into single bits: blank 1 with
  // border 0 gives 16 + 4 + 1 = 21.
  return 16 + 4 * blank + 8 * border + kMarkupReferenceMark;
}

}  // namespace

// Entities added from here until MARKUP_TEXT_BLOCK_END belong to the new block, which the insert
// functions then find through current_block_reference.
void MARKUP_TEXT_BLOCK_START() {
  FixedText<256> name;
  GET_UNIQUE_TEXT_BLKNAM(name);
  open_markup_block(name);
}

void MARKUP_TEXT_BLOCK_END() { close_markup_block(); }

void MU_ADD_LINE(double& x1, double& y1, double& x2, double& y2) {
  double xyz[6] = {x1, y1, 0, x2, y2, 0};
  int32_t points[2] = {0, 0}, status = 0;
  DXF_ADD_LINE(xyz, points, status);
}

void ADD_MU_TEXT_BG_BORD(double& x1, double& y1, double& x2, double& y2, double& margin, int32_t& kind,
                         int32_t& blank, int32_t& border, int32_t& plane) {
  double m = margin;
  // For a text height of 4 the callers pass a margin of 2. With a border the box grows by 2 on
  // each side; without one it grows by 1, or by 0.5 over a PDF or bitmap.
  if (border == 0) m *= INQ_HAS_BASE_PDF() != 0 || INQ_HAS_BASE_BITMAP() != 0 ? 0.25 : 0.5;
  double left = x1 - m, bottom = y1 - m, right = x2 + m, top = y2 + m;
  if (blank == 1) {
    no_drawing(1);
    const int32_t pen = kind == 1 ? SKETCH.dim_text_bg_pen : SKETCH.text_bg_pen;
    // Pen 0 means the background colour and takes mode 1, while any other pen takes mode 2.
    int32_t mode = pen != 0 ? 2 : 1;
    ADD_WIPEOUT(left, bottom, right, top, mode, plane, kind);
    no_drawing(0);
  }
  if (border == 1) {
    no_drawing(1);
    int32_t text = 1, closed = 1, dimension = kind;
    // The wide outline is staged as five points, the last repeating the first, before it is turned
    // into entities.
    markup_poly_start(left, bottom, text, closed, dimension);
    markup_poly_add_point(left, top);
    markup_poly_add_point(right, top);
    markup_poly_add_point(right, bottom);
    markup_poly_add_point(left, bottom);
    int32_t piece = 0, more = 0, made = 0;
    // A piece is fetched before each test, so the body runs only for pieces that exist and the
    // loop ends when more comes back 0.
    for (dxfin_next_polyline_piece(piece, more); more != 0; dxfin_next_polyline_piece(piece, more))
      THICK_MARKUP_POLYLINE(made);
    MU_ADD_LINE(left, bottom, left, top);
    MU_ADD_LINE(left, top, right, top);
    MU_ADD_LINE(right, top, right, bottom);
    MU_ADD_LINE(right, bottom, left, bottom);
  }
}

// Adds one text entity for each non-empty run of the staged text, growing the box as it goes, then
// finishes the block and inserts it by mode. A non-zero label selects the dimension pens for the
// background and border.
void INSERT_MARKUP_TEXT(int32_t& mode, int32_t& label) {
  MARKUP_TEXT_BLOCK_START();
  int32_t kind = 0;
  int32_t blank = get_text_blank_bg_for(kind), border = get_text_border_for(kind);
  int32_t plane = reserve_background(blank);
  LOAD_MARKUP_FONT();
  Box box;
  const StagedSize s = staged_size();
  set_text_properties(s);
  double last_height = 0;
  for (;;) {
    int32_t more = 0, reserved = 0, length = 0, keep_font = 1;
    dxfin_get_mtext_run(more, reserved, length, keep_font);
    // An empty run adds nothing and leaves the box and last_height alone, but the loop still goes
    // on while more is set.
    if (length > 0) {
      int32_t status = 0, n = 0;
      ADD_MARKUP_TEXT(status, n);
      // Texts added before the limit stay, and the block is still completed and inserted.
      if (status != 0) break;  // the symbol limit
      if (n > 0) {
        double x = 0, y = 0, w = 0, h = 0;
        extent_of(n, x, y, w, h);
        box.x1 = std::min(box.x1, x);
        box.y1 = std::min(box.y1, y);
        box.x2 = std::max(box.x2, w);
        box.y2 = std::max(box.y2, y + h);
        last_height = h;
      }
    }
    if (more == 0) break;
  }
  if (s.justify == 5) {
    const double d = box.x2 - box.x1;
    box.x1 -= d / 2;
    box.x2 -= d / 2;
    box.y1 -= last_height / 2;
    box.y2 -= last_height / 2;
  }
  double margin = s.height / 2;
  int32_t measurement = label != 0 ? 1 : 0;
  ADD_MU_TEXT_BG_BORD(box.x1, box.y1, box.x2, box.y2, margin, measurement, blank, border, plane);
  MARKUP_TEXT_BLOCK_END();
  no_drawing(0);
  double scale = 1.0, angle = 0.0;
  int32_t symbol = 0, key = 0;
  MARKUP_TEXT_INSERT(mode, scale, symbol, key, blank, border, angle);
}

// Builds a block from one staged line. With centred 1 the reference goes straight to x, y;
// otherwise the user drags it into place once, and x and y are not used.
void ADD_MARKUP_TEXT_BLOCK(int32_t& status, int32_t& symbol, int32_t& kind, int32_t& centred, double& x, double& y,
                           double& angle, int32_t& key) {
  status = 0;
  symbol = 0;
  key = 0;
  MARKUP_TEXT_BLOCK_START();
  LOAD_MARKUP_FONT();
  int32_t blank = get_text_blank_bg_for(kind), border = get_text_border_for(kind);
  int32_t plane = reserve_background(blank);
  const StagedSize s = staged_size();
  set_text_properties(s);
  int32_t n = 0;
  ADD_MARKUP_TEXT(status, n);
  double tx = 0, ty = 0, w = 0, th = 0;
  if (n > 0) extent_of(n, tx, ty, w, th);
  const double h = s.height;
  Box box{0, -h, w, 0};
  // For height 4 and width 10 the plain box runs from (0, -4) to (10, 0), below the origin, and
  // the centred one from (-5, -2) to (5, 2).
  if (centred != 0) box = Box{-w / 2, -h / 2, w / 2, h / 2};
  double margin = h / 2;
  int32_t dimension = 1;
  ADD_MU_TEXT_BG_BORD(box.x1, box.y1, box.x2, box.y2, margin, dimension, blank, border, plane);
  MARKUP_TEXT_BLOCK_END();
  no_drawing(0);
  if (centred != 1) {
    int32_t mode = 2;
    double scale = 1.0;
    MARKUP_TEXT_INSERT(mode, scale, symbol, key, blank, border, angle);
  } else {
    int32_t pen = s.pen;
    MU_TEXT_INSERT_HARD(symbol, x, y, key, blank, border, angle, pen);
  }
}

// Mode 1 takes scales, angles and position from the edited reference before deleting it. The other
// modes make the reference at the origin and hand it to PLACE_SYM. Each way out must set
// drawing_markups back to 0.
void MARKUP_TEXT_INSERT(int32_t& mode, double& scale, int32_t& symbol, int32_t& key, int32_t& blank,
                        int32_t& border, double& angle) {
  SKETCH.drawing_markups = 1;
  int32_t pen = 0, line_type = 0, thickness = 0;
  current_line_state(pen, line_type, thickness);
  reference_properties(pen);
  key = 0;
  double x = 0, y = 0, z = 0, s1 = scale, s2 = scale, s3 = scale, a1 = 0, a2 = 0, a3 = 0;
  if (mode == 1) {
    symbol = SKETCH.edited_symbol;
    GSTSTR(symbol);
    // This is a reference into the shared buffer, not a copy, so all values are taken before
    // DELETE_TEXT_BEING_EDITTED loads and removes the record.
    const SymbolRecord& old = XJTEXT.rec;
    s1 = old.dbl(symbol_word::kSize1);
    s2 = old.dbl(symbol_word::kSize2);
    s3 = old.dbl(symbol_word::kScale3);
    a1 = old.dbl(symbol_word::kAngles);
    a2 = old.dbl(symbol_word::kAngles + 2);
    a3 = old.dbl(symbol_word::kAngles + 4);
    double p[3] = {0, 0, 0};
    DELETE_TEXT_BEING_EDITTED(p);
    x = p[0], y = p[1], z = p[2];
    reference_properties(pen);
  } else {
    symbol = 0;
    // The angle arrives in radians, is turned into degrees and is reduced by the view's rotation:
    // pi/2 in a view turned by 30 gives 60.
    a1 = angle * 180.0 / std::numbers::pi - current_view_rotation();
  }
  FixedText<256> reference(current_block_reference());
  int32_t n = 0, block_flags = text_block_flags(blank, border), flag_word = 1;
  XJSS3(n, reference, x, y, z, s2, s1, s3, a1, a2, a3, block_flags, flag_word);
  if (n == 0) {
    SKETCH.drawing_markups = 0;
    return;
  }
  if (mode == 1) {
    PSTSTR(n);
    int32_t kind = kSymbol;
    STO_PAGENUM(n, kind);
    draw_symbol(n);
    SKETCH.new_symbol = n;
    symbol = n;
    // The repaint needs the normal layers back and drawing_markups at 0 to show the whole drawing.
    // Afterwards the layer-only mode is entered again, so mode 1 leaves it on.
    RESTORE_ACTIVE_LAYERS();
    SKETCH.drawing_markups = 0;
    int32_t repaint = 9;
    DRAW_BG_MAP_FG(repaint);
    SKETCH.drawing_markups = 1;
    MARKUP_LAYER_ACTIVE_ONLY();
  } else {
    // The inverse of the largest scale is stored: scales 0.5, 2 and 1 give 0.5. The 1e-20 entry
    // prevents a division by zero.
    double largest = 1.0 / std::max({std::fabs(s1), std::fabs(s2), std::fabs(s3), 1e-20});
    STORE_REFSYM_INSERT_SCALE(n, largest);
    // The negative number tells PLACE_SYM that the symbol was made for this placement and may be
    // taken back.
    int32_t placed = -n, spare = 0, prompt = 1;
    PLACE_SYM(placed, key, spare, prompt);
    if (key < 3) symbol = n;
    // Repeated placement: each copy is placed in turn until the user ends,
    // and the copy being placed then is taken back.
    while (mode == 0 && key < 3) {
      int32_t copy = 0, ierr = 0;
      SYMINC(ierr, copy);
      if (ierr != 0) break;
      int32_t from = n;
      // Loading the last placed reference and storing it under the new number copies it through
      // the shared buffer.
      GSTSTR(from);
      PSTSTR(copy);
      int32_t kind = kSymbol;
      STO_PAGENUM(copy, kind);
      placed = -copy;
      PLACE_SYM(placed, key, spare, prompt);
      // The next copy starts from the one just placed, while symbol keeps the number of the first.
      if (key < 3) n = copy;
    }
  }
  SKETCH.drawing_markups = 0;
}

// Works without the user, so key comes back 0. Unlike MARKUP_TEXT_INSERT it does not subtract the
// view's rotation from the angle, and symbol is 0 when no reference could be made.
void MU_TEXT_INSERT_HARD(int32_t& symbol, double& x, double& y, int32_t& key, int32_t& blank, int32_t& border,
                         double& angle, int32_t& pen) {
  SKETCH.drawing_markups = 1;
  reference_properties(pen);
  key = 0;
  double z = 0, s1 = 1.0, s2 = 1.0, s3 = 1.0, a1 = angle * 180.0 / std::numbers::pi, a2 = 0, a3 = 0;
  FixedText<256> reference(current_block_reference());
  int32_t n = 0, block_flags = text_block_flags(blank, border), flag_word = 1;
  XJSS3(n, reference, x, y, z, s2, s1, s3, a1, a2, a3, block_flags, flag_word);
  symbol = n;
  if (n != 0) {
    int32_t kind = kSymbol;
    STO_PAGENUM(n, kind);
    PSTSTR(n);
    double one = 1.0;
    STORE_REFSYM_INSERT_SCALE(n, one);
    draw_symbol(n);
  }
  SKETCH.drawing_markups = 0;
}

// Copies the insertion point into p first, so that the caller can put the new text there.
// Coordinates lie two words apart because each double fills two words.
void DELETE_TEXT_BEING_EDITTED(double* p) {
  int32_t n = SKETCH.edited_symbol;
  GSTSTR(n);
  p[0] = XJTEXT.rec.dbl(symbol_word::kInsertion);
  p[1] = XJTEXT.rec.dbl(symbol_word::kInsertion + 2);
  p[2] = XJTEXT.rec.dbl(symbol_word::kInsertion + 4);
  int32_t erase = 1, remove = 2;
  XJDSY1(n, erase);
  XJDSY1(n, remove);
}

// The sign of n matters only when the user ends with a key of 3 or more: a negative n is taken
// back, a positive one keeps its stored position. A key below 3 moves the symbol to the picked
// point.
void PLACE_SYM(int32_t& n, int32_t& key, int32_t&, int32_t& prompt_mode) {
  int32_t s = n < 0 ? -n : n;
  GSTSTR(s);
  double x = XJTEXT.rec.dbl(symbol_word::kInsertion), y = XJTEXT.rec.dbl(symbol_word::kInsertion + 2),
         z = XJTEXT.rec.dbl(symbol_word::kInsertion + 4);
  int32_t on = 1, view = 1;
  SETMAP(on, x, y, z);
  SELVP(view);
  draw_symbol(s);
  PCFLUSH();
  int32_t point = 0, prompt = prompt_mode == 1 ? kLocateEndsWithRight : kLocateSnapping, start = 0;
  double px = 0, py = 0, pz = 0;
  SEL1PT(point, px, py, pz, key, prompt, start);
  // Dragging is switched off before the key is examined, so it ends on both outcomes.
  int32_t off = 0;
  double zero = 0;
  SETMAP(off, zero, zero, zero);
  if (key < 3) {
    // The record is loaded again because the buffer is shared and the pick may have replaced its
    // contents.
    GSTSTR(s);
    int32_t rotation = XJTEXT.rec.word(symbol_word::kRotation), unused = 0;
    double keep = -1e19;
    MOVEST(s, px, py, pz, rotation, keep, keep, keep, unused);
    PSTSTR(s);
    int32_t kind = kSymbol;
    STO_PAGENUM(s, kind);
    // Placements made outside a running MARKUP command do not mark the drawing as needing a save.
    if (SKETCH.command_running == 1) FLAG_MARKUPS_NEED_SAVE();
  } else if (n < 0) {
    SYMDEC(s);
  }
}

// Placing QA symbols. A run places symbols one after another: the user
// locates each symbol (it follows the cursor), then the point it refers to
// (it turns towards it); the symbol, a reference to the QA block on the
// mark-up layer at the QA size, gets its number text, a leader when the
// point lies far enough, the point as "QA_PT1", a captured dimension value
// and the attribute values entered. Ending a locate takes the symbol in hand
// back; Cancel in the attribute dialog takes back the symbol, its number and
// its leader and steps the numbering back.
#include "markup/qa_placing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/delete_restore.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/move_helpers.h"
#include "database/symbol_builders.h"
#include "database/upcalls.h"
#include "display/block_references.h"
#include "display/upcalls.h"
#include "documents/editions.h"
#include "documents/session_list.h"
#include "dwgread/staged_polyline.h"
#include "geometry/plane_geometry.h"
#include "graphics/device_entries.h"
#include "graphics/drag_capture.h"
#include "graphics/kernel.h"
#include "graphics/locate.h"
#include "graphics/upcalls.h"
#include "import/references.h"
#include "import/upcalls.h"
#include "markup/markup_tools.h"
#include "markup/qa_attdef.h"
#include "markup/qa_attribs_dialog.h"
#include "markup/qa_attributes.h"
#include "markup/qa_blocks.h"
#include "markup/qa_command.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_numbering.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "markup/symbol_draw.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_paths.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "text/text_entities.h"
#include "views/point_locate.h"
#include "views/upcalls.h"
#include "views/zoom.h"
#include "database/entity_ids.h"

namespace {

// Drives the placing of symbols from the mouse locates to the stored entities. ADD_QA_SYM makes a
// symbol at the origin, hands it to PLACE_QASYM to be located, turned and given a leader, and then
// adds the number text, the captured value and the attributes. Nearly every step works through one
// shared record, XJTEXT.rec: GSTSTR loads a symbol into it and PSTSTR writes it back, so it must
// be loaded again after a call that may have changed the symbol or loaded another. The parts of a
// symbol are tied together by attributes, the number text and the leader each naming the symbol as
// their owner.
constexpr int32_t kLocatePrompt = 1181;  // "Locate point. Use SHIFT key if NOT snapping to a Point"
constexpr int32_t kSelectDimensionText = 1050;
constexpr int32_t kTextsOnly = 1;
// Code 2 is itself a good pick, made with Shift held, so the tests must use > and not >=.
constexpr int32_t kLocateEnded = 2;  // codes above this end a locate
constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

// The plan rotation of the current drawing in whole degrees.
int32_t view_rotation() {
  // Without a current drawing there is no slot and the rotation counts as 0. Callers negate the
  // result to turn a symbol back against the view.
  const int32_t slot = slot_at(session_list.hist_current);
  return slot >= 1 ? session_list.view_rotation[slot] : 0;
}

void delete_plane(int32_t n) {
  // A leader of 0 means none was made, so callers may pass it on unchecked. The plane goes in two
  // steps, erased first and then removed.
  if (n <= 0) return;
  int32_t erase = -1, remove = 2;
  PLADL1(n, erase);
  PLADL1(n, remove);
}

void copy_view_to_background() {
  int32_t whole = 2, exists = 0;
  save_background(whole, exists);
}

// Starts the drag preview of symbol n about its insertion point.
void start_preview(int32_t n) {
  // The mapping is switched on about the insertion point before the symbol is drawn, so that the
  // drawing follows the cursor. Each start needs a stop_preview on every way out, the cancelled
  // ones included.
  GSTSTR(n);
  double x = XJTEXT.rec.dbl(symbol_word::kInsertion), y = XJTEXT.rec.dbl(symbol_word::kInsertion + 2),
         z = XJTEXT.rec.dbl(symbol_word::kInsertion + 4);
  int32_t on = 1, view = 1;
  SETMAP(on, x, y, z);
  SELVP(view);
  draw_symbol(n);
  PCFLUSH();
}

void stop_preview() {
  int32_t off = 0;
  double zero = 0;
  SETMAP(off, zero, zero, zero);
}

// What one locate gave. Look at key first: when it is above kLocateEnded the user gave up and the
// point is not to be used.
struct Located {
  int32_t point = 0, key = 0;
  double x = 0, y = 0, z = 0;
};

Located locate() {
  Located p;
  int32_t prompt = kLocatePrompt, start = 0;
  SEL1PT(p.point, p.x, p.y, p.z, p.key, prompt, start);
  return p;
}

// The key of QA position j, given when missing; 0 (with a trace line) when
// the attribute name table is full, so that nothing is written under it.
int32_t position_key(int32_t position) {
  ADD_QA_NGA_TO_NGAS_LIST(position);
  const int32_t key = qa_position_key(position);
  if (key == 0) ctrace_printf("QA attribute %d left out: the attribute name table is full\n", position);
  return key;
}

void put_text_attribute(int32_t n, int32_t key, const std::string& text) {
  // The length is held to 256 so that it never runs past the fixed buffer, and a longer text is
  // cut there.
  FixedText<256> value(text);
  int32_t kind = kSymbol, entity = n, k = key, len = int32_t(std::min<size_t>(text.size(), 256));
  PUTNGA(kind, entity, k, value.ref(), len);
}

// The value of attribute `name` of text n; false when it has none.
bool text_attribute(int32_t n, const char* name, std::string& value) {
  // A name without a key is unknown to the whole drawing, so no text can carry it. The length
  // starts at -1 and stays negative when this text has no such attribute; an empty value therefore
  // still counts as present. On false, value is left as it was.
  int32_t key = attribute_name_index(name);
  if (key <= 0) return false;
  FixedText<256> text;
  int32_t kind = kSymbol, entity = n, len = -1;
  GETNGA(kind, entity, key, text.ref(), len);
  if (len < 0) return false;
  value.assign(text.ref().prefix(std::clamp(len, 0, 256)));
  return true;
}

}  // namespace

int32_t qa_placing() { return QA.placing; }

// Mode 1 places one moved symbol again, at the size given and with its old number and attributes;
// otherwise symbols are placed until the user ends a locate. Every way out of the loop is a break,
// so QA.placing is always cleared at the end.
void ADD_QA_SYM(int32_t& mode, double& size_given, int32_t& cancelled) {
  ctrace_printf("ADD_QA_SYM: %d\n", mode);
  cancelled = 0;
  QA.placing = 1;
  int32_t layer = 0, error = 0;
  // The layer has to exist and be selected before the loop, since the symbols are created on the
  // layer then current.
  ADD_MARKUP_LAYER(layer);
  layer = IDX_MU_LAYER();
  SELECT_LAYER(layer, error);
  // Tags that came with a mark-up edit file set user_tags to 1 and must not be overwritten by
  // those of the attribute definition file.
  if (get_attach_attribs() == 1 && QA.user_tags != 1) READ_QA_TAGS_FROM_ATTDEF_INI();
  ensure_qa_block_files();
  const std::string work(engine_folder(XJPAWD.work_dir, XJPAWD.work_dir_len));
  // The folder and the block name are joined without a separator, so the folder must end in one.
  // The bar closes the reference name.
  FixedText<256> reference(work + (is_tosvela_edition() != 0 ? "QACIRC|" : "QASYM8|"));
  double rotation = -double(view_rotation());
  double size = size_given;
  if (mode == 1) {
    // The override makes the moved symbol's size the last size, which is where PLACE_QASYM reads
    // it from in mode 1.
    int32_t keep = 1;
    override_qa_symbol_size(keep, size);
  } else {
    size = get_qa_symbol_size();
  }
  bool placed_any = false;
  for (;;) {
    LINPE1(QA.pen);
    double zero = 0.0, s1 = size, s2 = size, s3 = size;
    int32_t symbol = 0, block_flags = kMarkupReferenceMark, flag_word = 1;
    // The symbol is created at the origin before anything is located, because the preview needs an
    // entity to drag. If none can be made the run ends, and the symbols placed so far stay.
    XJSS3(symbol, reference.ref(), zero, zero, zero, s2, s1, s3, rotation, zero, zero, block_flags, flag_word);
    if (symbol == 0) break;
    // The inverse of the scale, 0.25 for size 4. The lower bound keeps a size of 0 from dividing
    // by zero.
    double inverse = 1.0 / std::max(std::fabs(size), 1e-20);
    STORE_REFSYM_INSERT_SCALE(symbol, inverse);
    int32_t key = 0, leader = 0, found = 0;
    PLACE_QASYM(symbol, key, leader, found, mode);
    // PLACE_QASYM has already deleted the symbol in hand, and it has no number or leader yet, so
    // there is nothing to take back here.
    if (key > kLocateEnded) break;

    // The symbol was made at the origin and has been moved since, so its position is read again
    // for the number text.
    GSTSTR(symbol);
    double x = XJTEXT.rec.dbl(symbol_word::kInsertion), y = XJTEXT.rec.dbl(symbol_word::kInsertion + 2),
           z = XJTEXT.rec.dbl(symbol_word::kInsertion + 4);
    // With reuse set the moved symbol's own number is written and the counter stays put: after
    // moving number 1 the next new symbol is still number 2. The number may come back as 0, which
    // STO_NGA_OWNER passes over and STO_PAGENUM is guarded against.
    int32_t number = 0, reuse = mode == 1 ? 1 : 0;
    add_qa_number_text(number, x, y, z, size, reuse);
    int32_t kind = kSymbol;
    STO_NGA_OWNER(number, kind, symbol);
    STO_PAGENUM(symbol, kind);
    if (number > 0) STO_PAGENUM(number, kind);

    // A moved symbol gets its attributes copied back, so neither the capture nor the dialog is run
    // for it.
    if (mode == 1) {
      int32_t unused1 = 0, unused2 = 0;
      REATTACH_QA_ATTRIBS(symbol, number, unused1, unused2);
      placed_any = true;
      break;
    }
    // Method 1 asks for the dimension text as a third pick, after the number is placed. It
    // overwrites x and y with that pick, so nothing below may use them as the symbol's position.
    if (get_capture_method() == 1) {
      int32_t last = QA.last_symbol;
      CAPTURE_DIM_VAL(last, x, y, found);
    }
    if (get_attach_attribs() == 1) {
      int32_t ok = 0, dialog_cancelled = 0;
      ATTACH_ATTRIBS(symbol, number, found, ok, dialog_cancelled);
      // The continue skips placed_any, so a cancelled symbol does not count as a change. With the
      // counter stepped back, the next symbol gets the same number again: cancel number 1 and the
      // next one placed is 1.
      if (dialog_cancelled == 1) {
        delete_plane(leader);
        delete_symbol(number);
        delete_symbol(symbol);
        step_back_qa_number();
        continue;
      }
    }
    placed_any = true;
  }
  // A run that leaves a symbol placed changed the drawing, whatever became
  // of its first symbol.
  cancelled = placed_any ? 0 : 1;
  QA.placing = 0;
}

// The symbol is dragged twice: first it follows the cursor to its position, then it stays there
// and turns. Ending either locate deletes it and returns with leader and found at 0. The view is
// copied to the background only once the symbol is final.
void PLACE_QASYM(int32_t& symbol, int32_t& key, int32_t& leader, int32_t& found, int32_t& mode) {
  leader = 0;
  found = 0;
  const int32_t rotation_degrees = -view_rotation();

  start_preview(symbol);
  const Located first = locate();
  key = first.key;
  if (key > kLocateEnded) {
    stop_preview();
    delete_symbol(symbol);
    return;
  }
  {
    GSTSTR(symbol);
    // The move is made with drawing switched off, as the symbol is not yet in its final turn;
    // drawing must be switched on again straight after. The record is then loaded anew, so that
    // writing it back with angle 0 keeps the move. The second drag thus starts from an unturned
    // symbol.
    int32_t rotation = XJTEXT.rec.word(symbol_word::kRotation), spare = 0, no_draw = 1, draw = 0;
    double a1 = rotation_degrees, zero = 0.0, x = first.x, y = first.y, z = first.z;
    SET_NO_DRA_W(no_draw);
    MOVEST(symbol, x, y, z, rotation, a1, zero, zero, spare);
    SET_NO_DRA_W(draw);
    GSTSTR(symbol);
    XJTEXT.rec.set_dbl(symbol_word::kAngles, 0.0);
    PSTSTR(symbol);
  }
  stop_preview();

  // The ring has no direction, so one locate is enough and the point it refers to is its own
  // position. No leader is made.
  if (is_tosvela_edition() != 0) {
    double x = first.x, y = first.y;
    STO_NGA_MURDAX_INSERT(symbol, x, y);
    draw_symbol(symbol);
    copy_view_to_background();
    return;
  }

  start_preview(symbol);
  // The drag turns the symbol instead of moving it, for this one locate. The flag is cleared
  // before the key is looked at, so that an ended locate does not leave it on for later drags.
  drag_capture().rotate = 1;
  const Located second = locate();
  double size = 0.0;
  // A moved symbol keeps the size it had, set by the override in ADD_QA_SYM; the current size
  // applies to new symbols only.
  if (mode == 1)
    get_last_qa_symbol_size(size);
  else
    size = get_qa_symbol_size();
  drag_capture().rotate = 0;
  stop_preview();
  key = second.key;
  if (key > kLocateEnded) {
    delete_symbol(symbol);
    return;
  }

  double x1 = first.x, y1 = first.y, x2 = second.x, y2 = second.y, d = 0.0, a = 0.0;
  // The angle comes back in radians and MOVEST takes degrees. A point straight above the symbol,
  // from (40, 20) to (40, 40), gives 90. The position passed is the one it already has, so this
  // call only turns it.
  DISANG(x1, y1, x2, y2, d, a);
  {
    GSTSTR(symbol);
    int32_t rotation = XJTEXT.rec.word(symbol_word::kRotation), spare = 0;
    double degrees = a * kRadiansToDegrees, zero = 0.0, z = first.z;
    MOVEST(symbol, x1, y1, z, rotation, degrees, zero, zero, spare);
  }
  // This reads the angle from the stored record, so it has to follow the turn above.
  CALC_QA_EXTENTS(symbol);
  // Stored now because the attribute dialog, opened later from ADD_QA_SYM, takes its free area
  // from it.
  CALC_DLG_EXCLUDE_RECT(x1, y1, x2, y2, size);
  ADD_QA_SYM_LEADER(symbol, x1, y1, x2, y2, size, leader);
  QA.last_symbol = symbol;
  // The dimension text at the point the symbol refers to; Shift, held when
  // the point was located, takes a plain text too.
  if (get_capture_method() == 0 && mode == 0) {
    // The flag carries the Shift state of the second locate into the capture and is cleared at
    // once, so that it cannot affect a later one.
    QA.shift_at_locate = second.key == 2 ? 1 : 0;
    CAPTURE_DIM_VAL(symbol, x2, y2, found);
    QA.shift_at_locate = 0;
  }
  copy_view_to_background();
}

void CALC_QA_EXTENTS(int32_t& symbol) {
  const double* b = REFDRAW.read_extents;  // xmax, xmin, ymax, ymin, zmax, zmin in block units
  GSTSTR(symbol);
  SymbolRecord& r = XJTEXT.rec;
  // The block's xmax, b[0], is the tip of the pointer and not the round part. Turning that tip by
  // the symbol's angle tells which sides may grow. With the box at 0.5 and the tip at 1.1, size 4
  // at (20, 20) and angle 0, xmax becomes 20 + 4.4 = 24.4 while the other sides stay 2 away, at 18
  // and 22.
  const double a = r.dbl(symbol_word::kAngles) / kRadiansToDegrees;
  const double dx = std::cos(a) * b[0], dy = std::sin(a) * b[0];
  double xmax = 0, xmin = 0, ymax = 0, ymin = 0;
  if (dx > 0) {
    // The round part is symmetric, so its right side is taken as -b[1], because b[1] is not
    // touched by the pointer. The max keeps a short tip from shrinking the box.
    xmax = std::max(-b[1], dx);
    xmin = b[1];
  } else {
    xmin = std::min(b[1], dx);
    xmax = -b[1];
  }
  if (dy > 0) {
    ymax = std::max(b[2], dy);
    ymin = b[3];
  } else {
    ymin = std::min(b[3], dy);
    ymax = -b[3];
  }
  const double s = r.dbl(symbol_word::kSize2);
  const double x = r.dbl(symbol_word::kInsertion), y = r.dbl(symbol_word::kInsertion + 2);
  r.set_dbl(symbol_word::kExtents, xmax * s + x);
  r.set_dbl(symbol_word::kExtents + 2, xmin * s + x);
  r.set_dbl(symbol_word::kExtents + 4, ymax * s + y);
  r.set_dbl(symbol_word::kExtents + 6, ymin * s + y);
  PSTSTR(symbol);
}

void CALC_DLG_EXCLUDE_RECT(double& x1, double& y1, double& x2, double& y2, double& size) {
  // Twice the size is kept free about the symbol and once the size about its point, both cut to
  // whole units. Size 4.7 gives 9 and 4, so a symbol at x 10 with its point at x 30 covers 1 to
  // 34.
  const double s1 = std::trunc(size), s2 = std::trunc(2.0 * size);
  double xlo = std::min(x1 - s2, x2 - s1), ylo = std::min(y1 - s2, y2 - s1);
  double xhi = std::max(x1 + s2, x2 + s1), yhi = std::max(y1 + s2, y2 + s1);
  int32_t left = 0, bottom = 0, right = 0, top = 0;
  ZCONXY(xlo, ylo, left, bottom);
  ZCONXY(xhi, yhi, right, top);
  const double corners[4][2] = {{xlo, ylo}, {xlo, yhi}, {xhi, yhi}, {xhi, ylo}};
  int32_t corner = 1;
  double farthest = -1.0;
  // The order of the corners sets the corner number. Only a strictly greater distance replaces the
  // choice, so a tie goes to the lower number: with the point straight to the right, lower left
  // and upper left tie and 1 is kept.
  for (int32_t c = 0; c < 4; ++c) {
    const double d = std::hypot(corners[c][0] - x2, corners[c][1] - y2);
    if (d > farthest) {
      farthest = d;
      corner = c + 1;
    }
  }
  store_dialog_exclude_rect(left, top, right, bottom, corner);
}

void ADD_QA_SYM_LEADER(int32_t& symbol, double& x1, double& y1, double& x2, double& y2, double& size,
                       int32_t& leader) {
  leader = 0;
  if (get_qa_leader_flag() != 1) return;
  double d = 0.0, a = 0.0;
  DISANG(x1, y1, x2, y2, d, a);
  // At size 4 the limit is 6: a point 5.96 away gets no leader, one exactly 6 away does.
  if (1.5 * size > d) return;
  // The line runs from the point to the rim, one size from the centre, so it does not cross the
  // symbol. For a centre at (20, 20), size 4 and a point at (26, 20) it ends at (24, 20).
  double rim_x = x1 + size * std::cos(a), rim_y = y1 + size * std::sin(a);
  int32_t on = 1, off = 0, text = 0, closed = 0, dimension = 0;
  double none = 0.0;
  set_qa_leader_mode(on, size);
  markup_poly_start(x2, y2, text, closed, dimension);
  markup_poly_add_point(rim_x, rim_y);
  int32_t plane = 0;
  ADD_MARKUP_POLY(plane);
  // Leader mode is switched off before the result is checked, so a polyline that failed does not
  // leave it on for the user's next one.
  set_qa_leader_mode(off, none);
  if (plane <= 0) return;
  int32_t kind = kPlane;
  STO_PAGENUM(plane, kind);
  // The point is stored only together with a leader, so a symbol too close to its point has no
  // "QA_PT1" from here.
  STO_NGA_MURDAX_INSERT(symbol, x2, y2);
  STO_NGA_OWNER(plane, kind, symbol);
  leader = plane;
}

void CAPTURE_DIM_VAL(int32_t& symbol, double& x, double& y, int32_t& found) {
  // This return leaves found untouched, so callers must set it to 0 beforehand. The first special
  // key takes the dimension value, and without it there is nowhere to store one.
  if (get_attach_attribs() != 1 || get_capture_dimval() != 1) return;
  found = 0;
  if (QA.special_key[0] <= 0) return;
  const int32_t method = get_capture_method();
  // Method 1 beeps and asks again until a text gives a value or the user ends the locate. Method 0
  // tries the point given once, beeps when nothing is found and returns.
  for (;;) {
    int32_t code = 1;
    double z = 0.0;
    if (method == 1) {
      int32_t message = kSelectDimensionText;
      C_PRNTZ(message);
      VGTPOI(x, y, z, code);
      if (code > kLocateEnded) return;
    } else if (QA.shift_at_locate != 0) {
      code = 2;
    }
    int32_t text = 0, kinds = kTextsOnly, mode = 0, total = 0, cancel = 0;
    SYMSL1(text, x, y, z, kinds, mode, total, cancel);
    if (text > 0) {
      // Shift with the left button locates with code 2.
      const bool shift = code == 2 || shift_key_down() != 0;
      std::string value;
      // Only the presence of "EX DIM" counts, and its value is replaced by the ones read next. The
      // parts add up in found: the value with both tolerances gives 2 + 4 + 8 = 14. A tolerance is
      // skipped when its special key is missing.
      if (text_attribute(text, "EX DIM", value)) {
        if (text_attribute(text, "DIM", value)) {
          put_text_attribute(symbol, QA.special_key[0], value);
          found = 2;
        }
        if (QA.special_key[1] > 0 && text_attribute(text, "UPPER_TOL", value)) {
          put_text_attribute(symbol, QA.special_key[1], value);
          found += 4;
        }
        if (QA.special_key[2] > 0 && text_attribute(text, "LOWER_TOL", value)) {
          put_text_attribute(symbol, QA.special_key[2], value);
          found += 8;
        }
      } else if (shift) {
        FixedText<256> own;
        const int32_t len = IGET_TEXTVAL(text, own.ref());
        put_text_attribute(symbol, QA.special_key[0], std::string(own.ref().prefix(len)));
        found = 2;
      }
      if (found >= 2) return;
    }
    CPBEL4();
    if (method != 1) return;
  }
}

void STO_NGA_OWNER(int32_t& n, int32_t& kind, int32_t& owner) {
  // A symbol may have no number text, so an entity of 0 is normal here and is passed over.
  if (n <= 0) return;
  int32_t key = position_key(kOwnerPosition);
  if (key == 0) return;
  IPUTNGA(kind, n, key, owner);
}

void STO_NGA_MURDAX_INSERT(int32_t& symbol, double& x, double& y) {
  const int32_t key = position_key(kPointPosition);
  // The formatted text is fetched from string slot 6, and its trailing blanks are cut before it
  // goes into slot 5, ahead of the clipboard copy. The key is tested only after that, so the
  // clipboard gets the point even when the attribute name table is full.
  format_qa_coords(x, y);
  std::string text = get_cstring(6);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  put_cstring(5, text.c_str());
  copy_coords_to_clipboard();
  if (key == 0) return;
  put_text_attribute(symbol, key, text);
}

void GET_EXTENTS(double& xmin, double& ymin, double& xmax, double& ymax) {
  // Uses the stored extents while they are valid and works them out otherwise. The array has each
  // maximum before its minimum, the reverse of the parameter order.
  double ext[6] = {};
  if (XJCONT.extents_valid != 0) {
    std::copy(XJCONT.extents, XJCONT.extents + 6, ext);
  } else {
    CALC_RANGE(ext);
  }
  xmax = ext[0];
  xmin = ext[1];
  ymax = ext[2];
  ymin = ext[3];
}

void INQ_REFSYM_SIZE(int32_t& symbol, double& sx, double& sy, double& sz) {
  // Loads the symbol into the shared record, so a caller in the middle of changing another symbol
  // must write that one back first.
  GSTSTR(symbol);
  sx = XJTEXT.rec.dbl(symbol_word::kSize1);
  sy = XJTEXT.rec.dbl(symbol_word::kSize2);
  sz = XJTEXT.rec.dbl(symbol_word::kScale3);
}

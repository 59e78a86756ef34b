/*
 * Runs whole reads and writes of drawings around the stream drivers UREAD, UREAD9 and UWRITE, and
 * settles what becomes of the entities a read adds. A read starts with LASTDU and ends either in
 * keep_read, which throws the saved counters away, or in LASTDX, which uses them together with
 * XJLAST to undo the additions. Both must empty integer stack 1 by the same amount. READ_DRAWING
 * opens its file a second time for the trailing sections, carrying the record layer's position
 * across the close. XJSUBD.transfer_failed is raised first and lowered on success, so an early
 * return leaves it raised.
 */
#include "files/drawing_front_end.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/add_points_lines.h"
#include "database/attributes.h"
#include "database/counters.h"
#include "database/delete_restore.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/link_cells.h"
#include "database/pen_colours.h"
#include "database/name_words.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/block_references.h"
#include "display/upcalls.h"
#include "display/display_commands.h"
#include "display/redraw.h"
#include "files/attribute_trailer.h"
#include "files/drawing_file_state.h"
#include "files/drawing_files.h"
#include "files/drawing_stream.h"
#include "files/record_layer.h"
#include "files/upcalls.h"
#include "geometry/vectors.h"
#include "graphics/kernel.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_paths.h"
#include "runtime/int_stacks.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

XjSubdBlock XJSUBD;

namespace {

// The take-back pops 5 record words, 7 family marks, kXjContSavedWords counter words and then the
// target. With 77 entries in all the counter words must number 64, since 5 + 7 + 64 = 76. A change
// to what LASTDU saves has to be matched here.
constexpr int32_t kKeptEntries = 76;  // LASTDU's entries below the output target
constexpr int32_t kRecordWordsSaved = 5;
constexpr int32_t kFamilies = 7;
constexpr int32_t kLinkFamilies = 6;  // families whose cells LPTPCK writes
constexpr int32_t kFamilySpan = 20000000;
constexpr double kNoView = 1e-20;

// A kept read: the saved counters are dropped and the output target restored.
void keep_read() {
  int32_t n = kKeptEntries;
  ipop_drop(n);
  int32_t target = 0;
  ipop(target);
  SELVP(target);
}

// A read that failed: the stack is taken back as a kept read takes it (what
// was read stays), the file is closed, and unless the record layer already
// named the file, a message does.
void end_failed_read(const FixedText<256>& file) {
  if (!record_read_failed()) {
    int32_t id = 1105;
    FixedText<256> name = file;
    C_PRT1S(id, name);
  }
  keep_read();
  int32_t no_index = 0;
  UCFILE(no_index);
}

void restore_text_store() {
  PGARRY(XJLAST.text_page);
  XJTEX1.fill_page = XJLAST.fill_page;
  XJTEX1.fill_pointer = XJLAST.fill_pointer;
}

// Expects the record words and family marks to be off the stack already, so that the counters are
// on top and the output target directly beneath them. The words go back as one block starting at
// the count member, which ties this to the member order of XjContBlock. DRWORDER keeps its own
// copy of the first six counts and is brought into step.
void pop_counters() {
  int32_t words[kXjContSavedWords];
  int32_t n = kXjContSavedWords;
  ipop_n(words, n);
  std::memcpy(reinterpret_cast<char*>(&XJCONT) + offsetof(XjContBlock, count), words, sizeof words);
  for (int32_t k = 0; k < 6; ++k) DRWORDER.count[k] = XJCONT.count[k];
  int32_t target = 0;
  ipop(target);
  SELVP(target);
}

void clear_cell(int32_t cell) {
  int32_t zero = 0;
  LPTPCK(cell, zero, zero);
}

// Attributes are deleted only while the import switch is on; otherwise the take-back leaves them
// alone.
void drop_attributes(int32_t kind, int32_t n) {
  if (import_in_dxf_switch() == 0) return;
  DELETE_NGAS(kind, n);
}

// Record-layer state carried over while the drawing file is closed.
struct StreamPlace {
  int32_t word_position, current_record, last_record, slot_count;
  int32_t buffer[2 * kRecordWords];
};

// The buffer is copied with the position because the word position refers to a place inside the
// buffered records. Restoring the numbers alone would continue from whatever the reopened file had
// loaded.
StreamPlace save_place() {
  StreamPlace p{XJFILE.word_position, XJFILE.current_record, XJFILE.last_record, XJFILE.slot_count, {}};
  std::memcpy(p.buffer, XJFILE.buffer.data(), sizeof p.buffer);
  return p;
}

void restore_place(const StreamPlace& p) {
  std::memcpy(XJFILE.buffer.data(), p.buffer, sizeof p.buffer);
  XJFILE.slot_count = p.slot_count;
  XJFILE.last_record = p.last_record;
  XJFILE.current_record = p.current_record;
  XJFILE.word_position = p.word_position;
}

}  // namespace

void READ_DRAWING(double& sx, double& sy, double& sz, double* six, int32_t& view_flag) {
  bool ok = true;
  XJSUBD.transfer_failed = 1;
  const FixedText<256> file = XJFILE.file_name;
  const FixedText<256> requested = XJFILE.requested_name;
  LASTDU();
  int32_t status = 1;
  UREAD(status, sx, sy, sz, six);
  if (status == kReadFailedStatus) {
    end_failed_read(file);
    return;
  }
  // UREAD has stopped just short of the trailing sections. The place and the name are taken before
  // UCFILE, and the name is then used to find the same sub-drawing again through UDFNM2.
  const StreamPlace place = save_place();
  const FixedText<8> name = XJSUBD.name;
  int32_t no_index = 0;
  UCFILE(no_index);
  if (view_flag == 1) {
    int32_t install = 1;
    SDVIEW(install);
  }
  NEWPAG();
  PUCK0();
  XJFILE.file_name.assign("");
  int32_t words[2] = {0, 0}, two = 2;
  FixedText<8> held = name;
  CHAINT(two, words, held);
  FixedText<256> path = file;
  int32_t ierr = 0;
  UDFNM2(path, words, ierr);
  // When the file cannot be reopened, the entities already read are still kept, but the transfer
  // counts as failed and the earlier requested name is put back.
  if (ierr != 0) {
    ok = false;
    XJFILE.file_name.assign("");
    XJFILE.requested_name = requested;
  } else {
    restore_place(place);
    int32_t hyperlinks = 0, error = 0;
    UREADZ(hyperlinks, error);
    if (hyperlinks == 1) READ_HYPERLINKS_LIST();
    INDEX_MEASURE_NGAS();
    UPDATE_MEASURE_LINKS();
    XJ12X();
  }
  UCFILE(no_index);
  XJSUBD.transfer_failed = ok ? 0 : 1;
  if (!ok) {
    int32_t failed = 2;
    XJCLR(failed);
  }
  keep_read();
  INITDO();
}

void READ_REFSYM(int32_t& mode, int32_t& kind, double& sx, double& sy, double& sz, double* six) {
  const int32_t kept_mode = mode;
  int32_t nga = mode == -1 ? 1 : 0;
  XJSUBD.transfer_failed = 1;
  REFDRAW.read_failed = 1;
  // The first plane of the reference is known only before the read, while the highest plane number
  // is still the host's. With 40 planes present it is 41, and INSPLA starts there.
  const int32_t first_plane = XJCONT.highest[5] + 1;
  const FixedText<256> file = XJFILE.file_name;
  LASTDU();
  SETMAX(XJCONT.extents);
  int32_t status = 0;
  if (kind == 1) {
    UREAD9(status, sx, sy, sz, six, nga);
  } else {
    status = kReferenceStatus;
    UREAD(status, sx, sy, sz, six);
  }
  if (status == kReadFailedStatus) {
    // A reference that was only to be drawn is taken back whole.
    if (kept_mode == 0) {
      if (!record_read_failed()) {
        int32_t id = 1105;
        FixedText<256> name = file;
        C_PRT1S(id, name);
      }
      LASTDX();
      int32_t no_index = 0;
      UCFILE(no_index);
    } else {
      end_failed_read(file);
    }
    return;
  }
  if (IN_REFSYM() == 2) {
    int32_t first = first_plane, ierr = 0;
    INSPLA(first, ierr);
    if (ierr == 0) {
      INSOPL();
      if (XJCONT.highest[4] > XJLAST.highest[4])
        ctrace_printf("READ_REFSYM: references inside a reference are not gathered for the shaded view\n");
    }
  } else {
    // XJWA1 may leave another output target selected, so the one in force is compared and selected
    // again.
    const int32_t target = IGETVP();
    int32_t ask = -1;
    if (IMODE_RENDER(ask) != 1) XJWA1();
    if (IGETVP() != target) {
      int32_t t = target;
      SELVP(t);
    }
    // The extents gathered by the read are copied out before the counters are taken back or
    // dropped below.
    std::copy(XJCONT.extents, XJCONT.extents + 6, REFDRAW.read_extents);
  }
  if (kept_mode != 0)
    keep_read();
  else
    LASTDX();
  int32_t no_index = 0;
  UCFILE(no_index);
  XJSUBD.transfer_failed = 0;
  REFDRAW.read_failed = 0;
}

void WRITE_SUBD(int32_t& ierr) {
  XJSUBD.transfer_failed = 1;
  FixedText<8> name = XJSUBD.name;
  USEGNM(name, ierr);
  if (ierr != 0) return;
  // The view is copied into the header before UWRITE, because UWRITE files XJCONT.saved_view as it
  // finds it.
  int32_t store = 2;
  SDVIEW(store);
  UWRITE(ierr);
  if (ierr == 0) XJSUBD.transfer_failed = 0;
}

void SDVIEW(int32_t& mode) {
  // The header holds 31 doubles: size, x, y and angle at 0 to 3, the matrix at 4 to 19, one value
  // at 20, the 3D flag at 21 and nine parameters from 22. A size below 1e-20 in magnitude means
  // that no view is stored.
  double* v = XJCONT.saved_view;
  if (mode != 1) {
    current_view_header(v);
    return;
  }
  if (std::fabs(v[0]) < kNoView) return;
  int32_t zero = 0;
  GLEVEL(zero);
  double size = v[0], x = v[1], y = v[2], angle = v[3];
  double matrix[16];
  std::copy(v + 4, v + 20, matrix);
  double value = v[20];
  int32_t flag3d = static_cast<int32_t>(std::lround(v[21]));
  double params[9];
  std::copy(v + 22, v + 31, params);
  NOGO();
  NORVEC(params[6], params[7], params[8]);
  // When the direction in the last three parameters cannot be normalised, a default replaces it:
  // 0, 0, 1 for a 3D view and 0, 1, 0 otherwise.
  if (NOGO() != 0) {
    params[6] = 0.0;
    params[7] = flag3d != 0 ? 0.0 : 1.0;
    params[8] = flag3d != 0 ? 1.0 : 0.0;
  }
  int32_t pair[2] = {0, 0};
  PUTVI1(matrix, value, params, flag3d, pair);
  PUTVIE(x, y, size, angle);
  int32_t scale_mode = -1;
  XJSSC(scale_mode, size);
}

void LASTDX() {
  if (IN_REFSYM() != 0) {
    // The counters popped by LASTD9 must not change the font count, so the present count is held
    // across the call.
    const int32_t fonts = XJCONT.font_count;
    LASTD9();
    XJCONT.font_count = fonts;
    return;
  }
  // Added entities are those numbered above XJLAST and up to XJCONT: with 100 points before and
  // 130 now, points 101 to 130 go. The loops need the raised XJCONT limits, so the counters are
  // popped last.
  restore_text_store();
  for (int32_t p = XJLAST.highest[0] + 1; p <= XJCONT.highest[0]; ++p) {
    int32_t point = p;
    GDELPT2(point);
    clear_cell(p);
    drop_attributes(1, p);
  }
  for (int32_t n = XJLAST.highest[1] + 1; n <= XJCONT.highest[1]; ++n) drop_attributes(2, n);
  for (int32_t n = XJLAST.highest[2] + 1; n <= XJCONT.highest[2]; ++n) {
    GSTCUR(n);
    XJCURV.rec.word(curve_word::kPen) = 0;
    XJCURV.rec.word(curve_word::kType) = 0;
    set_unset_extents(XJCURV.rec, curve_word::kExtents);
    PSTCUR(n);
    drop_attributes(3, n);
    clear_cell(n + NSHIFT.curve_base);
  }
  for (int32_t n = XJLAST.highest[3] + 1; n <= XJCONT.highest[3]; ++n) {
    GSTCIR(n);
    for (int32_t w = 1; w <= 16; ++w) XJCIRC.rec.word(w) = 0;
    PSTCIR(n);
    drop_attributes(4, n);
  }
  for (int32_t n = XJLAST.highest[4] + 1; n <= XJCONT.highest[4]; ++n) {
    GSTSTR(n);
    for (int32_t w = 1; w <= 49; ++w) XJTEXT.rec.word(w) = 0;
    set_unset_extents(XJTEXT.rec, symbol_word::kExtents);
    PSTSTR(n);
    drop_attributes(5, n);
  }
  for (int32_t n = XJLAST.highest[5] + 1; n <= XJCONT.highest[5]; ++n) {
    GSTPLA(n);
    for (int32_t w = 1; w <= 14; ++w) XJPLAN.rec.word(w) = 0;
    set_unset_extents(XJPLAN.rec, plane_word::kExtents);
    PSTPLA(n);
    drop_attributes(6, n);
    clear_cell(n + NSHIFT.plane_base);
  }
  // This path does not use the record words and family marks, but they lie above the counters and
  // must be dropped first.
  int32_t n = kRecordWordsSaved + kFamilies;
  ipop_drop(n);
  pop_counters();
}

void LASTD9() {
  restore_text_store();
  for (int32_t p = XJLAST.highest[0] + 1; p <= XJCONT.highest[0]; ++p) clear_cell(p);
  for (int32_t n = XJLAST.highest[2] + 1; n <= XJCONT.highest[2]; ++n) clear_cell(n + NSHIFT.curve_base);
  for (int32_t n = XJLAST.highest[5] + 1; n <= XJCONT.highest[5]; ++n) clear_cell(n + NSHIFT.plane_base);
  int32_t saved[kRecordWordsSaved];
  int32_t n = kRecordWordsSaved;
  ipop_n(saved, n);
  int32_t marks[kFamilies];
  n = kFamilies;
  ipop_n(marks, n);
  // Each family owns a span of 20000000 cells, so entry 5 of family 3 is cell 2 * 20000000 + 5 =
  // 40000005. Families 2 to 6 have their added cells cleared before the mark is lowered; the
  // seventh only gets its mark back.
  for (int32_t family = 2; family <= kLinkFamilies; ++family) {
    const int32_t current = XJNEXT.family_highest[family - 1];
    for (int32_t index = marks[family - 1] + 1; index <= current; ++index)
      clear_cell((family - 1) * kFamilySpan + index);
    XJNEXT.family_highest[family - 1] = marks[family - 1];
  }
  XJNEXT.family_highest[kFamilies - 1] = marks[kFamilies - 1];
  XJNEXT.next_cell = saved[0];
  XJCIRC.highest = saved[1];
  XJCURV.highest = saved[2];
  XJTEXT.highest = saved[3];
  XJPLAN.highest = saved[4];
  XJCIRC.current = XJCURV.current = XJTEXT.current = XJPLAN.current = 0;
  pop_counters();
}

void SET_NAMES() { XJFNAM.current_slot = XJFNAM.drawing_slot; }

// ---- the database clear's hooks ----

void clear_rgb_pens_flag() { XJCOLR.rgb_pen_count = 0; }
void clear_subdrawing_name() { XJSUBD.name.assign(""); }
// Arming the trace again lets CHECK_VERSION report one more version mismatch after the database is
// cleared.
void clear_reading_name() {
  XJFILE.requested_name.assign("");
  arm_version_trace();
}

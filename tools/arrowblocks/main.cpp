// Writes the arrow heads of dimensions, path lengths and leaders and the QA
// symbols' blocks (QASYM8.DF3, QACIRC.DF3) as block files into the folder
// given: DIMARRP.DF3 (a filled head), DIMARR8.DF3 (a
// slender filled head), DIMOBL.DF3 (an oblique stroke) and DIMARR7.DF3 (the
// leaders' own filled head, one unit long and a third of a unit wide, as the
// closed filled arrow of drawings is). Each has its tip at the block origin
// and its body along +x (the leader head along -x), about one unit long at
// scale 1, on layer "0" in the reference's pen, so an arrow reference scaled
// by the text height (the leader's arrow size) and turned along its line
// draws the head in the dimension pen.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "database/add_points_lines.h"
#include "database/entity_records.h"
#include "database/extents.h"
#include "database/link_cells.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/testing/empty_database.h"
#include "database/text_store.h"
#include "files/drawing_file_state.h"
#include "files/drawing_stream.h"
#include "files/record_layer.h"
#include "markup/qa_blocks.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_paths.h"

namespace {

constexpr int32_t kPenByBlock = 4023;
constexpr int32_t kThicknessByBlock = 31;
constexpr int32_t kSolidFill = 1;
constexpr int32_t kChannel = 13;

int32_t by_block_pen_word() {
  int32_t word = 0, pen = kPenByBlock, thickness = kThicknessByBlock;
  PENTH_PCK(word, pen, thickness);
  return word;
}

int32_t point(double x, double y) {
  double z = 0.0;
  int32_t n = 0, ierr = 0;
  GSETP1(x, y, z, n, ierr);
  return n;
}

// A solid-filled plane over the corners, entered in their user lists.
void filled_plane(const std::vector<std::pair<double, double>>& corners) {
  int32_t ierr = 0, n = 0;
  PLAINC(ierr, n);
  GSTPLA(n);
  PlaneRecord& r = XJPLAN.rec;
  r.word(plane_word::kPen) = by_block_pen_word();
  r.word(plane_word::kLayer) = 1;
  r.word(plane_word::kFill) = kSolidFill;
  double ext[6];
  SETMAX(ext);
  int32_t cell = NSHIFT.plane_base + n;
  for (const auto& [x, y] : corners) {
    int32_t p = point(x, y);
    LPTSTO(p, cell);
    GSETPL(p, n);
    double xx = x, yy = y, zz = 0.0;
    CHKXYM(ext, xx, yy, zz);
  }
  int32_t end = 0;
  LPTSTO(end, cell);
  for (int32_t i = 0; i < 6; ++i) r.set_dbl(plane_word::kExtents + 2 * i, ext[i]);
  PSTPLA(n);
}

void line(double x1, double y1, double x2, double y2) {
  int32_t pts[2] = {point(x1, y1), point(x2, y2)};
  int32_t pen = kPenByBlock, line_type = 0, thickness = kThicknessByBlock, msg = 0, draw = 0, n = 0, ierr = 0;
  ADDLN1(pts, pen, line_type, thickness, msg, draw, n, ierr);
}

// Writes what build() adds to an empty drawing as the block file path.
bool write_block(const std::string& path, void (*build)()) {
  start_empty_database();
  reset_text_store();
  build();
  bool ok = open_channel_replacing(kChannel, path) == 0;
  if (ok) {
    XJFILE.file_open = 1;
    int32_t start = 0, ierr = 0;
    UBEGIN(start);
    UWRIT9(ierr);
    ok = close_channel(kChannel, 0) && ierr == 0;
  }
  XJFILE.file_open = 0;
  free_text_store();
  end_empty_database();
  if (!ok) std::fprintf(stderr, "arrowblocks: %s not written\n", path.c_str());
  return ok;
}

void filled_head() { filled_plane({{0.0, 0.0}, {1.0, 1.0 / 6.0}, {1.0, -1.0 / 6.0}}); }
void slender_head() { filled_plane({{0.0, 0.0}, {1.0, 1.0 / 12.0}, {1.0, -1.0 / 12.0}}); }
// A stroke one unit long through the origin, rising at 45 degrees.
// The leader's head lies as the arrow blocks of drawings do, which a leader
// may name instead: tip at the origin, body along -x (the leader turns +x
// from its second vertex towards its first).
void leader_head() { filled_plane({{0.0, 0.0}, {-1.0, 1.0 / 6.0}, {-1.0, -1.0 / 6.0}}); }
void oblique_stroke() { line(-0.35355339059327373, -0.35355339059327373, 0.35355339059327373, 0.35355339059327373); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: arrowblocks FOLDER\n");
    return 2;
  }
  std::string folder = argv[1];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  XJPAWD.work_dir.assign(folder);
  XJPAWD.work_dir_len = static_cast<int32_t>(folder.size());
  UFINIT();
  bool ok = write_block(folder + "DIMARRP.DF3", filled_head);
  ok = write_block(folder + "DIMARR8.DF3", slender_head) && ok;
  ok = write_block(folder + "DIMOBL.DF3", oblique_stroke) && ok;
  ok = write_block(folder + "DIMARR7.DF3", leader_head) && ok;
  // The QA symbols' balloon and ring, written as placing a symbol writes them
  // into the work folder: a QA symbol read from saved edits names the shared
  // "QASYM8" (or "QACIRC") without a folder, which is found here in a run
  // that has placed none.
  for (const char* name : {"QASYM8", "QACIRC"}) std::filesystem::remove(qa_block_file(name));
  start_empty_database();
  reset_text_store();
  ok = ensure_qa_block_files() && ok;
  free_text_store();
  end_empty_database();
  return ok ? 0 : 1;
}

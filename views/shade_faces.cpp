// The shaded view's face collection: every visible plane of the drawing and
// of its block references becomes a face record group of the face file, and
// the pens used are numbered into colour bands.
#include "views/shade_faces.h"

#include <algorithm>
#include <cstring>

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/link_cells.h"
#include "database/local_frames.h"
#include "database/pen_words.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "display/block_explode.h"
#include "display/upcalls.h"
#include "display/plane_boundary.h"
#include "display/redraw.h"
#include "display/symbols.h"
#include "files/drawing_files.h"
#include "files/upcalls.h"
#include "geometry/lines_planes.h"
#include "geometry/upcalls.h"
#include "graphics/upcalls.h"
#include "graphics/kernel.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_paths.h"
#include "runtime/int_stacks.h"
#include "runtime/paged_store.h"
#include "runtime/trace.h"
#include "text/line_pipeline.h"
#include "text/line_state.h"
#include "text/packed_words.h"
#include "text/text_entities.h"
#include "text/upcalls.h"

// Walks the drawing's planes and block references and writes their outlines as faces to the face
// file. collect_faces drives it: INSPLA loads each plane, collect_plane turns its vertex words
// into the gathered list, and INSPL1_Z thins that list, splits it into pieces and writes the
// records. Block references go through DRAW_REFSYM and filled opaque planes through INSOPL; the
// marked pens become bands last. The steps share gathered, the two plane words and shade_state, so
// collections must not overlap, and the face file must be open before one starts.
XjHid1Block XJHID1;
ShadeState shade_state;

namespace {

// A separator is the vertex just before an invisible edge. split_pieces leaves it out of the
// vertex counts.
constexpr int32_t kOrdinary = 2, kSeparator = -3;

// The vertices gathered of the plane being collected.
struct PlaneVertices {
  double xyz[kShadeVertexRoom][3];
  // One entry longer than xyz: vertex v has its marker at [v] but its coordinates at [v - 1].
  int32_t marker[kShadeVertexRoom + 1];  // by vertex number 1..
};
PlaneVertices gathered;

// The plane's number and words while it is collected (INSPL1_Z reads them).
int32_t plane_pen_word = 0, plane_attr_word = 0;

// Numbers outside 1..2400 are ignored, so callers may go on counting past the limit; collect_plane
// clamps the count afterwards. Setting the marker to ordinary also clears a separator left by an
// earlier plane.
void store_vertex(int32_t count, double x, double y, double z) {
  if (count < 1 || count > kShadeMaxVertices) return;
  gathered.xyz[count - 1][0] = x;
  gathered.xyz[count - 1][1] = y;
  gathered.xyz[count - 1][2] = z;
  gathered.marker[count] = kOrdinary;
}

// Marks a pen in use; false (with a trace line) for a pen the tables do not hold.
bool mark_pen(int32_t pen) {
  if (pen < 1 || pen > kShadePens) {
    ctrace_printf("shaded view: pen %d is outside 1..%d; its face is left out\n", pen, kShadePens);
    return false;
  }
  shade_state.pen_marks[pen] = 1;
  return true;
}

bool user_break() {
  int32_t stop = 0;
  SAMXXX(stop);
  return stop != 0;
}

// Appends the arc (or circle or curve stretch) of edge word e from point prev
// to point p: its points come back in the plane's frame and go to the
// vertex list in drawing coordinates.
void append_arc(int32_t& count, int32_t prev, int32_t p, int32_t e) {
  double a[3], b[3];
  int32_t from = prev, to = p;
  pnt_get(from, a[0], a[1], a[2]);
  pnt_get(to, b[0], b[1], b[2]);
  // Both ends go into the plane's frame before CHKCR1 runs; PLAGLO turns each resulting point
  // back.
  PLALOC(a[0], a[1], a[2]);
  PLALOC(b[0], b[1], b[2]);
  int32_t mode = 1, no_plane = 0, points = 0, edge = e;
  CHKCR1(mode, no_plane, points, from, to, edge, a[0], a[1], a[2], b[0], b[1], b[2]);
  const double* buffer = shared_point_buffer();
  for (int32_t k = 0; k < points; ++k) {
    double x = buffer[3 * k], y = buffer[3 * k + 1], z = buffer[3 * k + 2];
    PLAGLO(x, y, z);
    ++count;
    store_vertex(count, x, y, z);
  }
}

// Gathers plane n's outline (the plane loaded) and writes its face.
void collect_plane(int32_t n) {
  int32_t status = 0, number = n;
  VTPLA(number, status);
  int32_t count = 0, last = 0, first = 0;
  VertexWords words(n);
  for (int32_t w = words.take(); w != 0; w = words.take()) {
    int32_t p = w < 0 ? -w : w;
    // The edge word after a negative vertex word belongs to it, whether the
    // vertex is kept or not.
    int32_t s = w < 0 ? words.take() : 0;
    // An inactive point leaves last alone, so the next kept vertex joins directly to the one
    // before the gap.
    if (G_PTINAC(p)) continue;
    // A visible edge needs a vertex to start from; without one, p is stored below as a plain
    // vertex. last moves on to p so that the closing test after the loop still works.
    if (w < 0 && ITHARC_INVIS(s) != 1 && last != 0) {
      append_arc(count, last, p, s);
      last = p;
      if (first == 0) first = p;
      continue;
    }
    // The mark goes on the vertex already stored: for o4, -i1, invisible it is o4 that becomes the
    // separator, and i1 is then stored as usual.
    if (w < 0 && ITHARC_INVIS(s) == 1 && count >= 1 && count <= kShadeVertexRoom)
      gathered.marker[count] = kSeparator;
    if (first == 0) first = p;
    if (p == last) continue;
    ++count;
    double x = 0, y = 0, z = 0;
    pnt_get(p, x, y, z);
    store_vertex(count, x, y, z);
    last = p;
  }
  // An outline that returns to its first point would hold it twice: a, b, c, d, a counts 5 and
  // drops to 4.
  if (first == last && count > 0) --count;
  count = std::min(count, kShadeMaxVertices);
  INSPL1_Z(count, status);
}

// The face's pieces: per-piece counts and the piece of each kept vertex.
struct Pieces {
  int32_t count = 1, total = 0;
  // nested is set once an earlier piece is resumed; from then on the vertices are no longer in
  // piece order.
  bool nested = false, separators = false;
  int32_t sizes[kShadeMaxPieces + 2] = {};
  int32_t of_vertex[kShadeMaxVertices + 1] = {};
};

// Splits the kept vertices at their separators; false when the face has
// more pieces than the tables hold.
bool split_pieces(int32_t kept, const int32_t* marker, Pieces& p) {
  // run decides what a separator does: 2 opens a new piece, 1 goes back to the previous one. For a
  // b [c] d e [f] g h k the first separator makes run 2, so piece 1 closes with 2 vertices and run
  // becomes 0; the second makes it 1, so piece 2 closes with 2 and piece 1 resumes at 2 and ends
  // with 5.
  int32_t run = 1, piece = 1, current = 0;
  bool pending = false;
  for (int32_t v = 1; v <= kept; ++v) {
    if (marker[v] == kSeparator) {
      ++run;
      // The change of piece waits for the next ordinary vertex, so a separator at the end opens no
      // empty piece.
      pending = true;
      p.of_vertex[v] = piece;
      continue;
    }
    if (pending) {
      if (run == 2) {
        p.sizes[piece] = current;
        ++piece;
        if (piece > kShadeMaxPieces) return false;
        p.count = std::max(p.count, piece);
        current = 0;
        run = 0;
      } else if (run == 1) {
        p.nested = true;
        p.sizes[piece] = current;
        piece = std::max(piece - 1, 1);
        current = p.sizes[piece];
        run = 1;
      }
      pending = false;
    }
    p.of_vertex[v] = piece;
    ++current;
    ++p.total;
  }
  p.sizes[piece] = current;
  return true;
}

// Each call makes one record with its own length, so merging or splitting calls changes the file's
// layout for its readers.
void write_words(std::initializer_list<int32_t> words) {
  face_file_write(words.begin(), static_cast<int32_t>(words.size() * sizeof(int32_t)));
}

}  // namespace

// ---- Marking and deleting -------------------------------------------------------

void MODLCH() {
  if (block_explode_running() != 0) return;
  XJHID1.out_of_date = 1;
}

// Unlike MODLCH, this marks the file even while a block explode runs.
void mark_shaded_data_out_of_date() { XJHID1.out_of_date = 1; }

void NEWHID() {
  if (XJHID1.out_of_date != 1) return;
  // Cleared before the file is looked for, so the mark goes even when there is no file to delete.
  XJHID1.out_of_date = 0;
  FixedText<256> name;
  name.assign("POLYZZZZ.TMP");
  MAKE_SCRATCH_FILEPATH(name);
  int32_t missing = 1;
  UFEXS1(name, missing);
  if (missing != 0) return;
  // Channel 10 is freed first, as the face file may still be open on it. The file is then reopened
  // only so that closing with true deletes it.
  face_file_close();
  const std::string path = name.str();
  if (engine_channel_open(10, path, "rb")) engine_channel_close(10, true);
}

void MAKE_SCRATCH_FILEPATH(TextRef name) {
  const std::string_view prefix = engine_folder(XJPAWD.work_dir, XJPAWD.work_dir_len);
  const std::string_view text = name.trimmed();
  if (prefix.empty() || text.substr(0, prefix.size()) == prefix) return;
  // text is only a view and may look into name, so it is copied before name is blanked.
  std::string joined(prefix);
  joined += text;
  name.fill_blank();
  name.assign(joined);
}

// Gives 0 outside 1..4000. A collection fills bands 1..colour_count and clears none above, so a
// higher band can still return a pen of an earlier collection.
int32_t IQHIDC(int32_t& n) { return n >= 1 && n <= kShadePens ? shade_state.band_pen[n] : 0; }

// ---- Collection -----------------------------------------------------------------

void INSPLA(int32_t& first, int32_t& stop) {
  stop = 0;
  for (int32_t n = first; n <= XJCONT.highest[kPlane - 1]; ++n) {
    if (user_break()) {
      stop = 1;
      return;
    }
    int32_t number = n;
    if (G_PL_INACT(number)) continue;
    GSTPLA(number);
    // INSPL1_Z receives only the vertex count and takes the pen and layer from these two copies.
    plane_pen_word = XJPLAN.rec.word(plane_word::kPen);
    plane_attr_word = XJPLAN.rec.word(plane_word::kLayer);
    int32_t attr = plane_attr_word;
    if (XJPLAN.rec.word(plane_word::kFill) != 0 && IGETOPA(attr) == 1) continue;
    collect_plane(n);
  }
}

void INSOPL() {
  int32_t first = XJCONT.block_start[kPlane - 1], last = XJCONT.highest[kPlane - 1], stop = 0, none = 0;
  // The switch is changed for this one call and then put back.
  const int32_t kept = XJDMOD.opaque_planes;
  XJDMOD.opaque_planes = 1;
  XJWPL(first, last, stop, none, none, none);
  XJDMOD.opaque_planes = kept;
}

// The early returns come before the first write, so a rejected plane leaves no partial record
// group in the file.
void INSPL1_Z(int32_t& count, int32_t& status) {
  status = 0;
  const int32_t n = std::clamp(count, 0, kShadeMaxVertices);
  // 1. Interior vertices on a line with their neighbours are dropped (the
  // test looks at the list as it was).
  static double kept_xyz[kShadeMaxVertices][3];
  static int32_t kept_marker[kShadeMaxVertices + 1];
  int32_t kept = 0;
  bool separators = false;
  for (int32_t i = 1; i <= n; ++i) {
    if (i > 1) {
      // The last vertex is tested against vertex 1 as its next; vertex 1 itself is never dropped.
      const int32_t prev = i - 1, next = i == n ? 1 : i + 1;
      if (gathered.marker[i] == kSeparator) separators = true;
      // All three must be ordinary, so that a jump between loops does not cost a vertex. With
      // (0,0), (5,0), (10,0), (10,10), (0,10) only (5,0) goes, leaving 4.
      if (gathered.marker[prev] == kOrdinary && gathered.marker[i] == kOrdinary && gathered.marker[next] == kOrdinary) {
        double* a = gathered.xyz[prev - 1];
        double* b = gathered.xyz[i - 1];
        double* c = gathered.xyz[next - 1];
        if (COLINE(a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]) == 1) continue;
      }
    }
    std::copy(gathered.xyz[i - 1], gathered.xyz[i - 1] + 3, kept_xyz[kept]);
    kept_marker[++kept] = gathered.marker[i];
  }
  if (kept < 3) return;

  int32_t pen_word = plane_pen_word, attr = plane_attr_word;
  int32_t pen_number = NNNPEN(pen_word);
  const int32_t pen = IHARD_PEN(pen_number, attr);
  if (!mark_pen(pen)) return;
  XJCML.ltype = IGET_LTYPE(attr);

  int32_t rows = 3, room = kShadeMaxVertices, points = kept, error = 0;
  double a = 0, b = 0, c = 0, d = 0;
  PLAEQX(rows, room, points, &kept_xyz[0][0], a, b, c, d, error);
  if (error != 0) return;

  static Pieces p;
  // p is static, so without this reset the piece sizes of the last face would remain.
  p = Pieces{};
  if (separators) {
    if (!split_pieces(kept, kept_marker, p)) {
      ctrace_printf("shaded view: a face of more than %d pieces is left out\n", kShadeMaxPieces);
      return;
    }
  } else {
    p.total = kept;
    p.sizes[1] = kept;
  }
  const int32_t P = p.count, T = p.total;

  // The pen stands in a record of its own because a reader looks at it first to tell a face from a
  // transform marker.
  write_words({pen});
  write_words({P, T, 0, 0});
  if (P != 1) face_file_write(&p.sizes[1], static_cast<int32_t>(P * sizeof(int32_t)));
  if (!(P == 1 && T == 2)) {
    const double normal[3] = {a, b, c};
    face_file_write(normal, sizeof normal);
  }
  if (P == 1) {
    face_file_write(&kept_xyz[0][0], static_cast<int32_t>(kept * 3 * sizeof(double)));
  } else {
    // Here each vertex is its own record. After nesting, the list is walked once per piece, giving
    // a b g h k and then d e; otherwise it is already in piece order and one pass does.
    for (int32_t k = 1; k <= (p.nested ? P : 1); ++k)
      for (int32_t v = 1; v <= kept; ++v) {
        if (kept_marker[v] == kSeparator || (p.nested && p.of_vertex[v] != k)) continue;
        face_file_write(kept_xyz[v - 1], 3 * sizeof(double));
      }
  }
  ++shade_state.face_count;
}

// The caller sets shade_state.collecting beforehand, as shade_pass only reports it. After a false
// return the bands and face_count are unfinished.
bool collect_faces() {
  ShadeState& s = shade_state;
  // Runs one ahead during the collection; the decrement at the end corrects it, so 7 faces go from
  // 1 to 8 and back to 7.
  s.face_count = 1;
  s.colour_count = 0;
  std::fill(s.pen_marks + 1, s.pen_marks + kShadeBandedPens + 1, 0);
  int32_t first = XJCONT.block_start[kPlane - 1], stop = 0;
  INSPLA(first, stop);
  if (stop != 0) return false;
  for (int32_t n = XJCONT.block_start[kSymbol - 1]; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    if (user_break()) return false;
    int32_t mask = 15, number = n, mode = 0;
    if (G_SY_INACT(mask, number, mode)) continue;
    GSTSTR(number);
    if (IS_REFSYM() != 1) continue;
    ipush(XJCML.block_pen);
    int32_t pen_word = XJTEXT.rec.word(symbol_word::kPen), attr = XJTEXT.rec.word(symbol_word::kLayer);
    int32_t pen_number = NNNPEN(pen_word);
    // A reference's own pen gets a band even if no face uses it.
    mark_pen(IHARD_PEN(pen_number, attr));
    XJTMPC.stx.ref().fill_blank();
    int32_t length = 0;
    UNPACK_SYMSTR(length);
    int32_t negated = -n, status = 0;
    stop = 0;
    DRAW_REFSYM(negated, stop, status);
    // Popped before stop is tested, so a break-off leaves the stack balanced too.
    ipop(XJCML.block_pen);
    if (stop != 0) return false;
  }
  INSOPL();
  for (int32_t pen = 1; pen <= kShadeBandedPens; ++pen) {
    if (s.pen_marks[pen] == 0) continue;
    ++s.colour_count;
    // The mark is replaced by the band number in rising pen order: pens 4 and 9 become bands 1 and
    // 2. Pen 301 gets none, though its faces are in the file.
    s.pen_marks[pen] = s.colour_count;
    s.band_pen[s.colour_count] = pen;
  }
  std::copy(s.pen_marks + 1, s.pen_marks + kShadeBandedPens + 1, s.pen_band + 1);
  --s.face_count;
  return true;
}

// ---- The block drawer's side of the file ---------------------------------------

int32_t shade_pass() { return shade_state.collecting; }

// Written as one record at the current place, so transform markers keep their order among the face
// groups.
void write_shade_scratch_words(const int32_t* words, int32_t count) {
  face_file_write(words, static_cast<int32_t>(count * sizeof(int32_t)));
}

void write_shade_scratch_reals(const double* values, int32_t count) {
  face_file_write(values, static_cast<int32_t>(count * sizeof(double)));
}

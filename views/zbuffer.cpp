// The depth-buffer rasteriser of the shaded view: image set-up, lighting,
// clipping and scan conversion of one face at a time. The picture output is
// in zbuffer_output.cpp.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runtime/checked_alloc.h"
#include "runtime/trace.h"
#include "views/zbuffer_state.h"

// Draws one face after another into a shared image, keeping at each pixel the nearest depth with
// its band and intensity. zbuf_init must size the buffers first and zbuf_set_lights must set the
// lights before faces are filled. zbuf_fill_face loads a face into the work tables, clips it by
// passes that swap two vertex sets, builds an edge table by row and scans it from the bottom row
// up; each span then tests depth pixel by pixel. The image and lights live in zbuf_state and the
// scratch tables in a single static object, so two faces cannot be processed at once.
ZbufState zbuf_state;

namespace {

using Z = ZbufState;

// Start value of the depth buffer and the answer of zbuf_depth outside the image. A face must lie
// nearer than this to be drawn.
constexpr double kFarthest = 1000000.0;
constexpr double kNearer = 0.0000001;    // a write needs this much nearer
constexpr double kEndSlack = 0.000003;   // the end-pixel rules' allowance
// No buffer larger than this is asked for: an image that large is a wrong size.
constexpr size_t kLargestBuffer = size_t{1} << 31;

// A buffer of count items of size bytes, or null when it cannot be had.
void* allocate(size_t count, size_t size) {
  // An empty image still asks for one item, so a null result means failure and not a size of zero.
  count = std::max<size_t>(count, 1);
  // Comparing by division keeps count * size from overflowing before the limit is tested.
  if (count > kLargestBuffer / size) return nullptr;
  return raw_realloc(nullptr, count * size);
}

// ---- Per-face work data, reused for every face --------------------------------

struct WorkVertex {
  double x, y, z;
  // Intensity. zbuf_fill_face gives all vertices of a face the same value; clipping, edges and
  // spans interpolate it like the depth.
  int32_t i;
};

// An edge as the scan climbs it: x is the column on the current row, xq and xr the whole and
// remaining columns per row, and xe the error gathered against dy. i, iq, ir and ie do the same
// for intensity, while depth simply adds dz. top is the last row drawn, and next is an index into
// the edges, -1 at the end of a list.
struct Edge {
  int32_t x, xq, xr, dy, xe, top;
  double z, dz;
  int32_t i, iq, ir, ie;
  int32_t next;
};

struct Vertex2 {
  int32_t X, Y;
};

struct FlatEdge {
  int32_t row, x1, x2, i1, i2;
  double z1, z2;
};

// The two sets of v and counts are the source and target of a clip pass and change roles after
// each one. Indices in edges and pixel are good for the current face only.
struct FaceWork {
  WorkVertex v[2][kZbufFaceCapacity];
  int32_t counts[2][kZbufFaceCapacity];
  Edge edges[kZbufFaceCapacity];
  FlatEdge flat[kZbufFaceCapacity];
  Vertex2 pixel[kZbufFaceCapacity];  // column and row of each clipped vertex
};
FaceWork work;

FaceWork& face_work() { return work; }

// ---- Clipping -------------------------------------------------------------------

// The coordinate a pass tests: 0 x, 1 y, 2 depth.
double coord(const WorkVertex& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

struct ClipPass {
  int axis;
  double bound;
  bool keep_below;  // in when the coordinate is at most the bound
  // A vertex exactly on the bound counts as in. So where one end is out and the other in, their
  // coordinates differ and the division in clip_pass cannot be by zero.
  bool out(const WorkVertex& v) const {
    const double c = coord(v, axis);
    return keep_below ? c > bound : c < bound;
  }
};

// One pass from set `from` to the other set. false when the face outgrew
// the work tables (it is then dropped).
bool clip_pass(const ClipPass& pass, int from, int32_t& pieces, int32_t& total) {
  FaceWork& w = face_work();
  const WorkVertex* in = w.v[from];
  const int32_t* in_counts = w.counts[from];
  WorkVertex* out = w.v[1 - from];
  int32_t* out_counts = w.counts[1 - from];
  int32_t kept_pieces = 0, n = 0, start = 0;
  for (int32_t p = 0; p < pieces; ++p) {
    const int32_t m = in_counts[p];
    const int32_t first = n;
    const WorkVertex* piece = in + start;
    start += m;
    // Starting from the last vertex handles the closing edge of the ring first. This needs m of at
    // least 1, which zbuf_fill_face checks and the dropping of empty pieces below preserves.
    const WorkVertex* prev = &piece[m - 1];
    bool prev_out = pass.out(*prev);
    for (int32_t k = 0; k < m; ++k) {
      const WorkVertex& cur = piece[k];
      const bool cur_out = pass.out(cur);
      if (prev_out != cur_out) {
        // One input vertex can add two output vertices, the crossing and itself, so the room is
        // tested before each write.
        if (n >= kZbufFaceCapacity) return false;
        const double pp = coord(*prev, pass.axis), pc = coord(cur, pass.axis);
        // Share of the way from prev to cur at which the bound is met. With bound 10, prev at 4
        // and cur at 16, t = |(4 - 10) / (4 - 16)| = 0.5.
        const double t = pass.bound == 0.0 ? std::fabs(pp / (pc - pp)) : std::fabs((pp - pass.bound) / (pp - pc));
        WorkVertex& e = out[n++];
        e.x = prev->x + t * (cur.x - prev->x);
        e.y = prev->y + t * (cur.y - prev->y);
        e.z = prev->z + t * (cur.z - prev->z);
        e.i = static_cast<int32_t>(prev->i + t * (cur.i - prev->i) + 0.5);
      }
      if (!cur_out) {
        if (n >= kZbufFaceCapacity) return false;
        out[n++] = cur;
      }
      prev = &cur;
      prev_out = cur_out;
    }
    // A piece that lost all its vertices gets no count, so later passes and build_edges never meet
    // an empty ring.
    if (n > first) out_counts[kept_pieces++] = n - first;
  }
  pieces = kept_pieces;
  total = n;
  return true;
}

// ---- Span fill --------------------------------------------------------------------

void write_pixel(int32_t index, double z, int32_t intensity, uint8_t band) {
  uint8_t* c = zbuf_state.colour + 3 * static_cast<size_t>(index);
  c[2] = band;
  c[1] = static_cast<uint8_t>(intensity & 255);
  zbuf_state.depth[index] = z;
}

// Fills one row between two columns, both included, interpolating depth and intensity. The ends
// may come in either order.
void span(int32_t row, int32_t xa, int32_t xb, double za, double zb, int32_t ia, int32_t ib, uint8_t band) {
  Z& s = zbuf_state;
  if (row < 0 || row >= s.rows) return;
  const int32_t base = row * s.w4;
  double* depth = s.depth + base;
  // A single column is handled apart because the steps below divide by the width. At equal depth
  // the pixel already stored stays.
  if (xa == xb) {
    if (xa >= 0 && xa < s.w4 && za + kNearer < depth[xa]) write_pixel(base + xa, za, ia, band);
    return;
  }
  if (xa > xb) {
    std::swap(xa, xb);
    std::swap(za, zb);
    std::swap(ia, ib);
  }
  const int32_t n = xb - xa;
  const double dz = (zb - za) / n;
  // Whole step, remainder and starting error for an integer walk of the intensity. From 10 to 17
  // over n = 4, q = 1, r = 3 and e = 2 give 10, 12, 13, 15, 17, ending exactly on ib.
  int32_t q = std::abs(ib - ia) / n, r = std::abs(ib - ia) % n, e = n / 2;
  if (ib < ia) q = -q, r = -r, e = -e;
  double z = za;
  int32_t i = ia;
  bool wrote = false;
  for (int32_t x = xa; x <= xb; ++x) {
    // Columns outside the image are stepped over, never written.
    if (x >= 0 && x < s.w4) {
      const double stored = depth[x];
      bool write = z + kNearer <= stored;
      // The last pixel may lie slightly behind the stored depth if the pixel before it was
      // written: 0.500002 still replaces 0.500000. This lets a visible face keep its border pixel
      // where it meets a neighbour.
      if (!write && x == xb) write = z - kEndSlack <= stored && wrote;
      // The first pixel has no predecessor, so the test looks ahead: the stored depth in the next
      // column must be farther than this span will be there. The column check keeps that read
      // inside the row.
      if (!write && x == xa) write = z - kEndSlack <= stored && x + 1 < s.w4 && depth[x + 1] > z + dz;
      if (write) write_pixel(base + x, z, i, band);
      wrote = write;
    } else {
      wrote = false;
    }
    i += q;
    e += r;
    if (e > n) {
      e -= n;
      ++i;
    } else if (e < -n) {
      e += n;
      --i;
    }
    z += dz;
  }
}

// ---- Edge table -------------------------------------------------------------------

bool before(const Edge& a, const Edge& b) {
  // Edges that start at the same column are ordered by slope, the order in which they stand once
  // they separate on the rows above.
  if (a.x != b.x) return a.x < b.x;
  if (a.xq != b.xq) return a.xq < b.xq;
  return a.xr < b.xr;
}

// Puts edge k into the list at head, after every edge that is not after it.
void insert_sorted(int32_t& head, int32_t k) {
  Edge* edges = face_work().edges;
  // Following the link rather than the edge lets an insertion at the head need no special case.
  int32_t* link = &head;
  while (*link >= 0 && !before(edges[k], edges[*link])) link = &edges[*link].next;
  edges[k].next = *link;
  *link = k;
}

// Moves the edge up one row without carrying the error terms over. add_edge uses it alone for a
// shortened edge; advance adds the carry.
void step(Edge& e) {
  e.x += e.xq;
  e.xe += e.xr;
  e.z += e.dz;
  e.i += e.iq;
  e.ie += e.ir;
}

// For an edge rising 4 rows and 3 columns, xq = 0, xr = 3 and xe starts at 2. The errors become 5,
// 4, 7, 6 before carrying, so the column moves by 1, 0, 1, 1 and ends 3 to the right.
void advance(Edge& e) {
  step(e);
  if (e.xe > e.dy) {
    e.xe -= e.dy;
    ++e.x;
  } else if (e.xe < -e.dy) {
    e.xe += e.dy;
    --e.x;
  }
  if (e.ie > e.dy) {
    e.ie -= e.dy;
    ++e.i;
  } else if (e.ie < -e.dy) {
    e.ie += e.dy;
    --e.i;
  }
}

struct ScanFace {
  int32_t edge_count = 0, flat_count = 0;
  int32_t ymin = 0, ymax = 0;
  bool line_mode = false;
  int32_t line_x1 = 0, line_x2 = 0;
};

// Makes the edge record from lower end L to upper end U and files it in the
// edge table (one row up and one step on when shortened).
void add_edge(ScanFace& f, const WorkVertex& l, const Vertex2& L, const WorkVertex& u, const Vertex2& U,
              bool shorten) {
  Edge& e = face_work().edges[f.edge_count];
  // At least 1, because build_edges sends level edges to the flat list. The divisions below depend
  // on that.
  const int32_t dy = U.Y - L.Y;
  e.x = L.X;
  e.dy = dy;
  e.xq = std::abs(U.X - L.X) / dy;
  e.xr = std::abs(U.X - L.X) % dy;
  e.xe = static_cast<int32_t>(dy / 2.0 + 0.5);
  if (U.X < L.X) e.xq = -e.xq, e.xr = -e.xr;
  e.z = l.z;
  e.dz = (u.z - l.z) / dy;
  e.i = l.i;
  e.iq = std::abs(u.i - l.i) / dy;
  e.ir = std::abs(u.i - l.i) % dy;
  e.ie = static_cast<int32_t>(dy / 2.0 + 0.5);
  if (u.i < l.i) e.iq = -e.iq, e.ir = -e.ir, e.ie = -e.ie;
  e.top = U.Y;
  int32_t row = L.Y;
  // The edge below already covers the shared vertex's row. Starting one row later counts the
  // vertex once and keeps the number of active edges on a row even, as the pairing in scan_rows
  // needs.
  if (shorten) {
    step(e);
    ++row;
  }
  insert_sorted(zbuf_state.edge_table[row], f.edge_count);
  ++f.edge_count;
}

// Walks each clipped piece as a closed ring and builds the edge table and
// the horizontal edges. false when a table would overflow.
bool build_edges(ScanFace& f, int32_t pieces, const int32_t* counts, const WorkVertex* v) {
  Z& s = zbuf_state;
  Vertex2* rc = face_work().pixel;
  int32_t total = 0;
  for (int32_t p = 0; p < pieces; ++p) total += counts[p];
  f.ymin = s.rows;
  f.ymax = 0;
  for (int32_t k = 0; k < total; ++k) {
    // Clipping has left y within 0..top, so the rounded row is a valid index into the edge table.
    rc[k] = {static_cast<int32_t>(v[k].x + 0.5), static_cast<int32_t>(v[k].y + 0.5)};
    f.ymin = std::min(f.ymin, rc[k].Y);
    f.ymax = std::max(f.ymax, rc[k].Y);
  }
  // Only the rows the face spans are used.
  if (total > 0) std::fill(s.edge_table + f.ymin, s.edge_table + f.ymax + 1, -1);
  FlatEdge* flat = face_work().flat;
  const bool shorten_all = pieces > 1;
  int32_t start = 0;
  for (int32_t p = 0; p < pieces; ++p) {
    const int32_t m = counts[p];
    const WorkVertex* pv = v + start;
    const Vertex2* pc = rc + start;
    start += m;
    // Wraps an index round the ring, negative ones too: with m = 4, -1 becomes 3, and with m = 1
    // every index becomes 0.
    auto at = [m](int32_t k) { return ((k % m) + m) % m; };
    // The row before the first edge: the nearest vertex before V(m-2) on
    // another row.
    const int32_t a0 = at(m - 2);
    int32_t prev_row = pc[a0].Y;
    bool flat_piece = true;
    for (int32_t j = 1; j < m; ++j) {
      const int32_t k = at(a0 - j);
      if (pc[k].Y != pc[a0].Y) {
        prev_row = pc[k].Y;
        flat_piece = false;
        break;
      }
    }
    for (int32_t k = 0; k < m; ++k) {
      const int32_t ia = at(m - 2 + k), ib = at(m - 1 + k);
      const Vertex2 &A = pc[ia], &B = pc[ib];
      if (f.line_mode) {
        f.line_x1 = std::min(A.X, B.X);
        f.line_x2 = std::max(A.X, B.X);
      }
      // Level edges leave prev_row alone, so the shortening test compares with the last row that
      // really differed.
      if (A.Y == B.Y) {
        if (f.flat_count >= kZbufFaceCapacity) return false;
        flat[f.flat_count++] = {A.Y, A.X, B.X, pv[ia].i, pv[ib].i, pv[ia].z, pv[ib].z};
        continue;
      }
      if (f.edge_count >= kZbufFaceCapacity) return false;
      if (A.Y < B.Y) {
        // A lies above the previous row, so the ring passes upward through it. For rows 2, 5, 9
        // the first edge covers 2..5 and the second 6..9. At a lowest vertex both edges keep their
        // row; with several pieces each sloping edge is shortened, which also keeps the count
        // even.
        const bool shorten = !flat_piece && (shorten_all || A.Y > prev_row);
        prev_row = A.Y;
        add_edge(f, pv[ia], A, pv[ib], B, shorten);
      } else {
        // The first row after B that differs from B's.
        const int32_t ic = at(ib + 1);
        int32_t next_row = pc[ic].Y;
        for (int32_t j = 1; next_row == B.Y && j < m; ++j) {
          const int32_t row = pc[at(ic + j)].Y;
          if (row != B.Y) next_row = row;
        }
        // The same rule going down: if the ring continues below B, the edge ending at B gives up
        // B's row to the next one.
        const bool shorten = !flat_piece && (shorten_all || next_row < B.Y);
        prev_row = A.Y;
        add_edge(f, pv[ib], B, pv[ia], A, shorten);
      }
    }
  }
  return true;
}

void scan_rows(const ScanFace& f, uint8_t band) {
  Z& s = zbuf_state;
  Edge* edges = face_work().edges;
  int32_t active = -1;
  for (int32_t row = f.ymin; row <= f.ymax; ++row) {
    for (int32_t k = s.edge_table[row]; k >= 0;) {
      // Saved first, because insert_sorted overwrites the link when it moves the edge to the
      // active list.
      const int32_t next = edges[k].next;
      insert_sorted(active, k);
      k = next;
    }
    // Edges are taken in pairs, first with second, third with fourth, so holes and gaps between
    // the pairs stay unfilled.
    for (int32_t e1 = active; e1 >= 0 && edges[e1].next >= 0;) {
      const Edge& a = edges[e1];
      const Edge& b = edges[a.next];
      // A line's ring yields the same edge twice, which alone would give one pixel per row. The
      // run to the next row's column closes the gaps: from (0,0) to (12,3) the rows draw 0..4,
      // 4..8 and 8..12. On the last row 16 is past the line's end, so only column 12 is drawn.
      const int32_t x_line = a.x + a.xq;
      if (f.line_mode && x_line >= f.line_x1 && x_line <= f.line_x2)
        span(row, a.x, x_line, a.z, a.z + a.dz, a.i, a.i + a.iq, band);
      else
        span(row, a.x, b.x, a.z, b.z, a.i, b.i, band);
      e1 = b.next;
    }
    for (int32_t* link = &active; *link >= 0;) {
      Edge& e = edges[*link];
      // Tested after the spans are drawn, so the top row itself is included.
      if (e.top == row) {
        *link = e.next;
      } else {
        advance(e);
        link = &e.next;
      }
    }
  }
  // Level edges come last and go through the same depth test. They are all there is to draw for a
  // face that falls on a single row.
  const FlatEdge* flat = face_work().flat;
  for (int32_t k = 0; k < f.flat_count; ++k)
    span(flat[k].row, flat[k].x1, flat[k].x2, flat[k].z1, flat[k].z2, flat[k].i1, flat[k].i2, band);
}

// The face's intensity from its normal and the lights (255 for a line).
int32_t face_intensity(const double* n) {
  const Z& s = zbuf_state;
  double sum = 0.0;
  for (int32_t k = 0; k < s.light_count; ++k) {
    const double d = n[0] * s.light_dx[k] + n[1] * s.light_dy[k] + n[2] * s.light_dz[k];
    // Light directions point the way the light travels, so a positive product means the light
    // comes from behind and is scaled by back_factor.
    if (d > 0)
      sum += s.light_weight[k] * s.back_factor * d;
    else if (d < 0)
      sum += s.light_weight[k] * -d;
  }
  // With ambient 0.2 and one light of weight 1 at d = -0.5, the level is 0.8 * 0.5 + 0.2 = 0.6,
  // giving intensity 153. Several lights can pass 1, hence the cap at 255.
  const double level = (1.0 - s.ambient) * sum + s.ambient;
  return std::min(static_cast<int32_t>(level * 255.0 + 0.5), 255);
}

}  // namespace

void zbuf_init(int32_t& band_size, int32_t& y1, int32_t& x1, int32_t& y2, int32_t& x2, double& near,
               double& far, int32_t& status) {
  Z& s = zbuf_state;
  // Releases the buffers of an earlier image, so repeated set-ups do not leak.
  zbuf_free();
  const int32_t w = x2 - x1 + 1, h = y2 - y1 + 1;
  // A width of 101 becomes 104, and an inverted box becomes an empty image. The rounded width is
  // also the row stride of both buffers.
  s.w4 = std::max((w + 3) / 4 * 4, 0);
  s.rows = std::max(h - 1, 0);
  s.right = s.w4 - 1;
  s.top = s.rows - 1;
  s.band_size = band_size;
  s.near = near;
  s.far = far;
  const size_t pixels = static_cast<size_t>(s.w4) * static_cast<size_t>(s.rows);
  s.edge_table = static_cast<int32_t*>(allocate(static_cast<size_t>(s.rows), sizeof(int32_t)));
  if (!s.edge_table) {
    ctrace_printf("Cannot Allocate Memory for Edgetable\n");
    // A failed set-up leaves this pointer null, and zbuf_fill_face then draws nothing. Buffers
    // obtained before the failure stay until zbuf_free or the next zbuf_init.
    status = -1;
    return;
  }
  s.depth = static_cast<double*>(allocate(pixels, sizeof(double)));
  if (!s.depth) {
    ctrace_printf("Cannot Allocate Memory for Depthbuffer\n");
    status = -2;
    return;
  }
  std::fill(s.depth, s.depth + pixels, kFarthest);
  s.colour_pixels = (pixels + 3) / 4 * 4;
  s.colour = static_cast<uint8_t*>(allocate(s.colour_pixels, 3));
  if (!s.colour) {
    ctrace_printf("Cannot Allocate Memory for Colourbuffer\n");
    status = -4;
    return;
  }
  // Bytes 1 and 2 (intensity and band) start at 0: nothing drawn.
  for (size_t k = 0; k < s.colour_pixels; ++k) s.colour[3 * k + 1] = s.colour[3 * k + 2] = 0;
  status = 1;
}

void zbuf_set_lights(double& ambient, int32_t& count, const double* weight, const double* dx, const double* dy,
                     const double* dz, double& back_factor) {
  Z& s = zbuf_state;
  s.ambient = ambient;
  // The count is limited before the copy, so surplus lights are ignored. The values are copied,
  // and zbuf_init leaves them as they are.
  s.light_count = std::clamp(count, 0, kZbufLights);
  for (int32_t k = 0; k < s.light_count; ++k) {
    s.light_weight[k] = weight[k];
    s.light_dx[k] = dx[k];
    s.light_dy[k] = dy[k];
    s.light_dz[k] = dz[k];
  }
  s.back_factor = back_factor;
}

void zbuf_fill_face(int32_t& pieces, const int32_t* counts, const ZbufVertex* vertices, const double* normal,
                    int32_t& band, int32_t& status) {
  Z& s = zbuf_state;
  status = 0;
  if (!s.depth || !s.colour || !s.edge_table || pieces < 1) return;
  FaceWork& w = face_work();
  int32_t total = 0;
  for (int32_t p = 0; p < pieces; ++p) {
    if (counts[p] < 1 || pieces > kZbufFaceCapacity || total + counts[p] > kZbufFaceCapacity) {
      ctrace_printf("zbuf_fill_face: a face of more than %d vertices or pieces is not drawn\n", kZbufFaceCapacity);
      return;
    }
    total += counts[p];
  }
  ScanFace f;
  // The first piece alone decides: two vertices make the face a line, drawn at full intensity
  // without using the normal.
  f.line_mode = counts[0] == 2;
  const int32_t intensity = f.line_mode ? 255 : face_intensity(normal);
  for (int32_t k = 0; k < total; ++k) w.v[0][k] = {vertices[k].x, vertices[k].y, vertices[k].depth, intensity};
  std::copy(counts, counts + pieces, w.counts[0]);

  // The order of these passes does not affect the alternation of the sets, but each must see the
  // output of the one before.
  const ClipPass passes[6] = {{2, s.far, true}, {2, s.near, false}, {0, s.right, true},
                              {0, 0.0, false},  {1, s.top, true},   {1, 0.0, false}};
  // A face wholly inside the depth range and the image comes out of the
  // passes as it went in: they are left out.
  bool inside = true;
  for (int32_t k = 0; k < total && inside; ++k) {
    const WorkVertex& v = w.v[0][k];
    inside = v.z <= s.far && v.z >= s.near && v.x <= s.right && v.x >= 0.0 && v.y <= s.top && v.y >= 0.0;
  }
  int32_t n = pieces, from = 0;
  for (const ClipPass& pass : passes) {
    if (inside) break;
    if (!clip_pass(pass, from, n, total)) {
      ctrace_printf("zbuf_fill_face: clipping grows the face past %d vertices; not drawn\n", kZbufFaceCapacity);
      return;
    }
    // The set just written is the source of the next pass and, after the last one, of build_edges.
    from = 1 - from;
    if (n == 0) return;
  }
  if (!build_edges(f, n, w.counts[from], w.v[from])) {
    ctrace_printf("zbuf_fill_face: a face of more than %d edges is not drawn\n", kZbufFaceCapacity);
    return;
  }
  scan_rows(f, static_cast<uint8_t>(band & 255));
  status = 1;
}

void zbuf_free() {
  Z& s = zbuf_state;
  std::free(s.depth);
  s.depth = nullptr;
  std::free(s.colour);
  s.colour = nullptr;
  s.colour_pixels = 0;
  std::free(s.edge_table);
  // Null pointers make a second call harmless and turn the pixel and depth queries to their
  // defaults. The width and rows keep their last values.
  s.edge_table = nullptr;
}

int32_t zbuf_width() { return zbuf_state.w4; }
int32_t zbuf_rows() { return zbuf_state.rows; }

void zbuf_pixel(int32_t x, int32_t row, int32_t& band, int32_t& intensity) {
  const Z& s = zbuf_state;
  band = intensity = 0;
  if (!s.colour || x < 0 || x >= s.w4 || row < 0 || row >= s.rows) return;
  const uint8_t* c = s.colour + 3 * (static_cast<size_t>(row) * s.w4 + x);
  band = c[2];
  intensity = c[1];
}

double zbuf_depth(int32_t x, int32_t row) {
  const Z& s = zbuf_state;
  if (!s.depth || x < 0 || x >= s.w4 || row < 0 || row >= s.rows) return kFarthest;
  return s.depth[static_cast<size_t>(row) * s.w4 + x];
}

#pragma once
// A plane's boundary as points: its vertex list (straight, bulge-arc, circle-
// arc, curve and invisible edges, several loops) turned into entries of the
// shared point buffer in the plane's own frame, or into the pixel polygon of
// the fill.
#include <cstdint>

#include "database/counters.h"
#include "database/link_cells.h"

// The entry that separates two points joined by an invisible edge.
inline constexpr double kBoundarySeparator = -1e19;
inline constexpr int32_t kPixelPolygonEntries = 48000;

// Sets or clears the plane frame of plane n; status 1 when, in a 3-D view,
// all of its boundary points lie on one line.
void VTPLA(int32_t& n, int32_t& status);
// The plane frame from the frame angles of the plane record in the buffer.
void VTPLA1();
// Point p in the plane frame (z = 0 while the frame is set); extents widened
// by its drawing position.
void GETPCP(int32_t& p, double& x, double& y, double& z, double* extents);
// The modes of XJWP_2's walk; any other mode collects every point.
// The area inquiry's walk: keeps the separators of invisible edges and leaves
// out the stretches the inquiry skips.
inline constexpr int32_t kWalkForArea = -777;
// The vertices only (no arc points, no separators), for the plane frame.
inline constexpr int32_t kWalkVertices = -666;
// Every point, separators removed: the text fill's and the surface pick's walk.
inline constexpr int32_t kWalkForSelection = -888;
// A walk whose mode lies above this stores the plane record with its widened
// extents (all three modes above do).
inline constexpr int32_t kWalkStoresRecordAbove = -1000;

// The boundary of plane n as entries 1..count of the shared point buffer,
// walked in one of the modes above.
void XJWP_2(int32_t& n, int32_t& mode, int32_t& count, int32_t& status);
// Removes the separators among entries start + 1 .. start + count.
void ELIM18(int32_t& start, int32_t& count);
// Appends the points of edge e from vertex prev to vertex cur: mode 2 to the
// pixel polygon, any other to the point buffer. P and Q are the end vertices
// in plane coordinates.
void CHKCR1(int32_t& mode, int32_t& n, int32_t& count, int32_t& prev, int32_t& cur, int32_t& e, double& px,
            double& py, double& pz, double& qx, double& qy, double& qz);
// Appends the stretch of curve entity curve from P to Q.
void CHKCU1(int32_t& mode, int32_t& n, int32_t& count, int32_t& curve, double& px, double& py, double& pz,
            double& qx, double& qy, double& qz);
// The points of curve entity curve appended after entry count; newcount is
// the count after them.
void GETCUP(int32_t& count, int32_t& curve, int32_t& newcount);
// Appends (x, y) mapped to view pixels to the pixel polygon (XJTMP_PL).
void STOREI(int32_t& count, double& x, double& y, int32_t& full);
void STOREI_I(int32_t& count, int32_t& ix, int32_t& iy, int32_t& full);
// 1 for the edge word of an invisible edge (a plain word of -32000 or less).
int32_t ITHARC_INVIS(int32_t& word);

// The words of plane n's vertex list, one at a time; 0 at its end and after.
class VertexWords {
 public:
  explicit VertexWords(int32_t n) : cell_(NSHIFT.plane_base + n) {}
  int32_t take() {
    if (cell_ == 0 || steps_-- <= 0) return 0;
    int32_t w = 0, next = 0;
    LPTBRK(cell_, w, next);
    cell_ = w == 0 ? 0 : next;
    return w;
  }

 private:
  int32_t cell_;
  int32_t steps_ = max_list_steps();
};

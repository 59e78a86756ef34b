#pragma once
// Point transforms with the engine's current state: world to view and back,
// world to the current local axes and back, and the placement of a block
// reference while its definition is drawn. Nested work saves and restores
// these transforms on integer stack 1 in strictly paired calls.
#include <cstdint>

// Block-reference transform.
struct XjM22Block {
  // Placement of the reference being drawn: definition to the holder.
  double insert_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Placement of all nested references being drawn: definition to world.
  double insert_total[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int32_t insert_on = 0;
};
extern XjM22Block XJM22;

// Local axes (the user's coordinate system).
struct XjM33Block {
  // Local axes to view: local_to_global then view_matrix.
  double local_view_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double local_to_global[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double global_to_local[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int32_t local_on = 0;
};
extern XjM33Block XJM33;

// World to screen: the first two view coordinates (x, y unchanged in 2-D).
void SCRPTY(double& x, double& y, double& z, double& sx, double& sy);
// SCRPTY() of n points at once (x, y, z to u, v); the arrays may be the same.
void view_points(const double* x, const double* y, const double* z, double* u, double* v, int32_t n);
// World to view coordinates in place; in 2-D only z moves by the eye distance.
void SCRPTZ(double& x, double& y, double& z);
void SCRPTZ_NO_PER(double& x, double& y, double& z);
// View to world with view_inverse (when a view or block recording is on).
void FSCRP3(double& x, double& y, double& z);
// View point to the world point on the pick plane seen there.
void FSCRP0(double& x, double& y, double& z);
void FSCRPT(double& x, double& y, double& z);
// Pixel position to a world point on the pick plane.
void FSCRP1(double& x, double& y, double& z);
// Screen x and y of point i.
void GETPTC(int32_t& i, double& x, double& y);
// Through insert_matrix (DTV4CG) or insert_total (DTV4AG) while a reference
// transform is on; else a copy.
void DTV4CG(double& x, double& y, double& z, double& ox, double& oy, double& oz);
void DTV4AG(double& x, double& y, double& z, double& ox, double& oy, double& oz);
// Extents (xmax, xmin, ymax, ymin, zmax, zmin) of box's corners under DTV4CG.
void TRMMAX(double* box, double* out);
// mode 2 restores the view and reference transforms; any other saves them.
void VTRA00(int32_t& mode);
// Placement of a block reference: scale, rotations (degrees), shift.
void VTRANS(double& sx, double& sy, double& sz, double& tx, double& ty, double& tz,
            double& a, double& b, double& c);

// What VTRANS and TRMMAX compute from one reference's own values, kept for
// that reference so that drawing it again (the next redraw) copies the
// results instead of computing them again: the placement matrix of its nine
// values, the inverse of that matrix (what VTRANS inverts in a plan view),
// and the extents of a box under it. Each result is used only while the
// values it came from are the same bit for bit, so a kept result is never
// out of date; a singular matrix keeps no inverse (VTRANS writes its trace
// line every time).
struct PlacementMemo {
  double values[9] = {};  // sx, sy, sz, tx, ty, tz, a, b, c as VTRANS takes them
  double matrix[16] = {};
  double inverse[16] = {};
  double box[6] = {};
  double placed_box[6] = {};
  bool has_matrix = false, has_inverse = false, has_box = false;
};
// VTRANS of v (its nine values in its order), with the memo's results.
void place_reference(PlacementMemo& memo, const double* v);
// What a placement replaces (VTRA00's save): the caller keeps it instead of
// integer stack 1 when it restores the placement itself.
struct PlacementSave {
  double insert_total[16], insert_matrix[16], view_inverse[16], view_matrix[16];
  int32_t view_mode = 0, insert_on = 0;
};
// place_reference (VTRANS without a memo when memo is null) with the state in
// force saved into save instead of onto the stack.
void place_reference_saved(PlacementMemo* memo, const double* v, PlacementSave& save);
// The part of place_reference_saved (no memo) that a box's extents under the
// placement need: the state saved into save and the placement matrix put in
// force (what TRMMAX reads) as VTRANS makes it; the view's matrices, their
// inverse and the view mode are left as they were. Only for a caller that
// maps, draws and inverts nothing before it restores the placement.
void place_insert_saved(const double* v, PlacementSave& save);
// VTRA00's restore, from save.
void restore_saved_placement(const PlacementSave& save);
// TRMMAX of box with the memo's result: kept for the memo's placement only.
void placed_extents(PlacementMemo& memo, double* box, double* out);
// mode 2 with local axes on restores them; otherwise saves and turns them on.
void VTRALL(int32_t& mode);
// Sets (code 0), recomputes (-98..-1, 1..) or resets (<= -99) the local axes.
void SETLAX(double& ox, double& oy, double& oz, double& a, double& b, double& c,
            int32_t& code);
void LOCGLO(double& x, double& y, double& z);
void GLOLOC(double& x, double& y, double& z);
// Rotation angles given in the local axes as angles in world axes (degrees).
void ANGGLO(int32_t& mode, double& a, double& b, double& c);

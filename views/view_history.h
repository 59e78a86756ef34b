#pragma once
// The view history of at most 30 views (XJCMG2, kept by the graphics kernel),
// the saved-view block (XJVIEX), installing a stored view and the plan
// rotation.
#include <cstdint>

#include "files/upcalls.h"  // GLEVEL, PUTVI1, PUTVIE, current_view_header

// One saved view: the 2-D mapping with its plan rotation (degrees) and the 3-D
// view. A scale of 0 means the slot was never written.
struct SavedView {
  double x0 = 0.0, y0 = 0.0, scale = 0.0, angle = 0.0;
  double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double distance = 0.0;
  double vectors[9] = {0, 0, 1e7, 0, 0, 0, 0, 1, 0};
  int32_t mode3d = 0;
  int32_t pair[2] = {0, 0};
};
inline constexpr int32_t kSavedViews = 30;
struct XjViexBlock {
  SavedView slot[kSavedViews];
};
extern XjViexBlock XJVIEX;

// Revert: mode -1 exchanges the current view with the previous one; mode 2
// goes back to level 1 and empties the history above it. status 1 (with
// error 1229) when nothing is stored.
void GREVRT(int32_t& mode, int32_t& status);
// Recalls a view and redraws: -1 Revert to Last View; any other mode the
// saved view of slot 1 when more than one level is stored, else level 1.
void XJVIEW(int32_t& mode);
// Clip window from the view for levels 1..30; other values do nothing.
void PUTCLI(int32_t& level);
// Turns the plan view by delta degrees after pushing the current view.
void GROTAT(double& delta);

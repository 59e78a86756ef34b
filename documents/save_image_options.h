#pragma once
// The Save Image Options dialog (5120) with its Image Fit Calculator (5600),
// the interactive settings of section "SaveImageUser" of the user ini, and
// the area of the image that the render takes.
#include <cstdint>

#include "documents/image_fit.h"

class QWidget;

// The area of the image and, for a raster document saved with fit type 2,
// where its own image lies in the saved one.
struct SaveImageArea {
  FitArea corners;        // of the area chosen ("Range")
  FitArea window;         // the window picked last
  int32_t window_given = 0;
  int32_t first_use = 1;  // cleared by the first OK of the dialog
  int32_t offset_x = 0, offset_y = 0;
  // The raster document's margins, kept while they are 0 for its own image.
  int32_t raster_margin_pixels = 0;
  double raster_margin = 0.0;
};
SaveImageArea& save_image_area();

// "SaveImageUser" of the user ini into the settings (a missing key keeps the
// value); the five sub-types from there.
void load_save_image_user_settings();
void load_save_image_subtypes_user();
// Writes the dialog's settings to "SaveImageUser".
void write_save_image_user_settings();
// The corners of the area (0 extents, 1 display, 2 the picked window) into
// save_image_area().corners.
void compute_save_image_area(int32_t range);

// The options dialog, with the window pick between its runs: 1 OK, 0 Cancel.
int32_t save_image_options();
// One run of dialog 5120: 1 OK, 0 Cancel, 3 the user asked to pick a window.
int32_t run_save_image_dialog();
// The calculator: 1 OK (its values taken), 2 Cancel (all put back).
int32_t run_fit_calculator(QWidget* owner);

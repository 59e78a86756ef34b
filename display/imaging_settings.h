#pragma once
// The image display settings (section "Imaging" of the user settings, and
// "GrayScaleImages" of "Prefs"), loaded with the preferences at start-up and
// changed by the Image menu, and the Image > Invert state.
#include <cstdint>

struct ImagingSettings {
  int32_t smoothing = 0;                 // "Displaymode": 1 smooth, 0 Fast Draw
  int32_t level = 1;                     // "Dark": 0 Light, 1 Normal, 2 Dark (3 as Dark)
  int32_t paint_levels[3] = {200, 100, 50};  // "gamma0", "gamma1", "gamma2"
  double paint_darkness = 1.0;           // "paintdarkness": factor on the level while printing
  int32_t greyscale_images = 1;          // "GrayScaleImages": colour images grey in black and white
};
extern ImagingSettings imaging_settings;

// Image > Invert: 0 normal, 1 inversion requested, 2 images inverted, 3 return
// to normal requested.
extern int32_t image_invert_state;

// Reads the settings from the user settings file (the preferences loader
// calls it).
void load_imaging_settings();

#pragma once
// The drawing-wide objects the reader collects in one pass over the
// drawing's objects: named layer states, raster-image definitions and the
// image-frame and wipe-out-frame switches.
#include <cstdint>
#include <string>
#include <vector>

#include "dwgkit/group.h"

// A layer whose on/off setting in a layer state differs from the drawing's.
struct LayerStateLayer {
  std::string name;  // at most 121 characters
  int16_t on = 0;    // 1 the state shows the layer, 0 hides it
};
struct LayerStateRecord {
  dwgkit::Handle handle = 0;
  std::string name;  // at most 255 characters
  int32_t layer_count = 0;
  std::vector<LayerStateLayer> layers;
};
// The layer states of the drawing last read (or of the last layer-state
// file loaded), and their count.
extern std::vector<LayerStateRecord> layer_states;
extern int32_t layer_state_count;

// Frees the array, then makes n empty records (n < 1: none); n, or 0 (with
// the trace line "M E 8368") when memory ran out.
int32_t alloc_layer_states(int32_t n);
void free_layer_states();

// A raster-image definition (IMAGEDEF).
struct ImageDefinition {
  std::string path;          // at most 255 characters
  double size[2] = {0, 0};   // image size in pixels (10)
  double pixel[2] = {0, 0};  // size of one pixel (11)
  dwgkit::Handle handle = 0;
};
// The image-definition list of this read (empty when it could not be
// allocated: it is then never written to).
extern std::vector<ImageDefinition> image_definitions;
// Makes room for record n (from 0); n = 0 starts a new list. False (with the
// trace line "ALLOC ERROR!!!") when memory ran out.
bool grow_image_defs(int32_t n);
void free_image_defs();

// The frame switches (1 before the pass): RASTERVARIABLES and
// WIPEOUTVARIABLES display-frame values.
extern int32_t image_frame_switch;
extern int32_t wipeout_frame_switch;

// The objects pass, once a read (init_reader clears its flag).
void read_drawing_objects();
void clear_drawing_objects_pass();

#pragma once
// A raster file opened as a document of its own: one bitmap symbol showing
// the image, placed in millimetres from the image's resolution or, when a
// world file lies beside a TIFF, in the world coordinates of that file; the
// pages of a multi-page image loaded into that symbol in turn.
#include <cstdint>
#include <string>

#include "documents/world_files.h"

// The world file of a ".tif" or ".tiff" image: the first of IMAGE.twf,
// IMAGE.tfw, IMAGE.tifw (and IMAGE.tiffw for ".tiff") that exists, any letter
// case. 1 when its first six lines all gave a number, else 0 with world all 0.
// A file with a line longer than a world file's line is no world file: a
// message names it, and the image is placed as without one.
int32_t read_world_file(const std::string& image_path, WorldFile& world);

// Where the base image goes and the flag words its symbol gets.
struct RasterPlacement {
  double x = 0.0, y = 0.0;            // lower-left corner
  double width = 0.0, height = 0.0;   // drawing units
  int32_t placement_flags = 0;        // bit 0: sizes as given (world file or mark-ups read)
  int32_t image_flags = 4;            // keep 1-bit colours; bit 0 clipped to the rotated record
  bool current_props = false;         // the symbol takes the current entity properties
};
// The placement of an image of width x height pixels at the resolutions
// (dots per inch), turned by rotation (radians): with a world file the image's
// upper-left corner lies at (c, f) and a pixel is a x -e world units; without
// one the image lies at the origin in millimetres. The box is the one that
// holds the turned image. With a world file whose rotation is not a quarter
// turn the clip record of the turned image is added (its frame on
// "IMAGE_CLIP"), and the image is clipped to it.
RasterPlacement raster_base_placement(int32_t width, int32_t height, int32_t x_resolution, int32_t y_resolution,
                                      double rotation, const WorldFile* world, int32_t placement_flags);
// Adds the clip record of the turned image when the rotation is not within a
// hundredth of a radian of a quarter turn: 1 when added (the frame curve is
// then the entity imported last), else 0.
int32_t rotated_raster_record(double rotation, double c, double f, double width, double height, int32_t image_flags);

// The base image of a raster document: page of the file (the image count
// recorded with it), turned by rotation (radians; a world file's rotation
// takes its place). The mark-up edits of the file are read first. 0 done; -1
// when the user cancelled the choice of edits or the page could not be read
// (after a message naming the file).
int32_t load_raster_base(const std::string& path, int32_t page, int32_t images, double rotation);
// The number of images in the raster file (1 when it cannot be read).
int32_t raster_image_count(const std::string& path);

// The page of a multi-page raster document shown in its symbol (the page
// load itself, LOAD_BITMAP_PAGE, is declared with the page commands): size
// and pixel size of the new page, its image loaded at the next draw. error 1
// when the file or the page cannot be read.
void UPDATE_BITMAP_PAGE_PARAMS(int32_t& symbol, int32_t& page, int32_t& error);
// After a page was loaded: 1:1 when that zoom of images is in force, else a
// fit to the extents.
void refit_view();

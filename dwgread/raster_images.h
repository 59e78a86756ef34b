#pragma once
// Raster images and wipeouts of a drawing: the clip records of every image
// and wipeout read, the IMAGE reader that finds the image file, loads it and
// hands it over as a raster-image symbol, the WIPEOUT reader, and the frames
// drawn around both.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ClipRecord {
  int16_t inverted = 0;  // bit 0: colours inverted when loaded
  uint8_t display = 0;   // DXF 70
  std::vector<std::pair<double, double>> vertices;
};
// The records (they live for the program run; an image's or wipeout's record
// index is the count before it was added).
std::vector<ClipRecord>& clip_records();
// Appends a record with room for count vertices; its index.
int32_t add_image_record(int32_t count);

// What the IMAGE reader handed to STORE_BITMAP last.
struct StagedImage {
  double point[2] = {0, 0};
  double width = 0, height = 0;
  int32_t pixel_width = 0, pixel_height = 0;
  int32_t slot = 0;
  int32_t flags = 0;
  double rotation = 0;
  int32_t viewer_data = 0;
  std::string path;
};
extern StagedImage staged_image;

// Per read: counts of the images and wipeouts read, and the SearchBitmaps
// preference (3: images are not looked for, 1: the user is asked for a
// missing one).
struct RasterReadState {
  int32_t images = 0, wipeouts = 0;
  int32_t shown = 0;           // images handed over as symbols
  int32_t search_bitmaps = 1;
};
extern RasterReadState raster_read;
// The read set-up: counters back to 0, the preference read again, the
// located images forgotten.
void reset_raster_images();

// A raster file opened as the drawing: its clip record from the four
// corners (x, y pairs), shown (display properties 1), inverted by bit 0 of
// flags; its frame on "IMAGE_CLIP" (frames count as off for it).
void add_raster_image_record(const double* corners, int32_t& flags);

// The IMAGE reader (0 built, 2 skipped) and the WIPEOUT reader are
// declared with the other entity readers (entity_readers.h).
// For DXFIN_WIPEOUT: each vertex of the last clip record built as a point;
// the list of point numbers ends with the first again. count = points + 1,
// never more than capacity.
void dxfin_get_wipeout(int32_t* points, int32_t capacity, int32_t& count, int32_t& viewer_data);
// The number of vertices of the last clip record (what dxfin_get_wipeout
// needs room for, less one).
int32_t last_clip_vertex_count();

// 1 when the angle (radians) is within 0.01 degree of a multiple of 90
// degrees up to 360 either way.
int32_t is_right_angle(double rotation);
// The bounding box of the pixel rectangle a x b turned by rotation (radians)
// about its corner, starting from 0 on every side.
void rotated_image_bounds(double a, double b, double rotation, double& min_x, double& min_y, double& max_x,
                          double& max_y);
// The rectangle (x0, y0)-(x1, y1) as 5 vertices with Y counted up from an
// image of height h.
void set_rect_clip(ClipRecord& record, double x0, double y0, double x1, double y1, double h);
// The image's clip vertices (pixels across and up from its lower-left
// corner) into drawing units relative to the insertion point, along the
// pixel vectors u and v; width and height in drawing units (|u| and |v| times
// the pixel size), pixel sizes as integers.
void transform_image_clip(ClipRecord& record, const double pixel_size[2], const double u[3], const double v[3],
                          double& width, double& height, int32_t& pixel_width, int32_t& pixel_height);
// Finds the image file the drawing names: 1 and its path.
int32_t find_image_file(const std::string& path, std::string& found);
// The located-images list of the read.
bool find_located_image(const std::string& path, std::string& found);
void remember_located_image(const std::string& path, const std::string& found);
void free_located_images();
// Keeps the angle (degrees) in 0 ... 180.
double fold_angle_180(double angle);

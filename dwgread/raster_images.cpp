// Raster images of a drawing: each IMAGE is found on disk (or located by the
// user), loaded (rotated when the drawing rotates it), clipped, framed and
// handed over as a raster-image symbol.
#include "dwgread/raster_images.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "display/image_table.h"
#include "display/raster_images.h"
#include "display/raster_symbols.h"
#include "dwgread/drawing_objects.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/block_table.h"
#include "dwgread/inserts.h"
#include "dwgread/staged_entities.h"
#include "dwgread/reader_file_names.h"
#include "dwgread/reader_settings.h"
#include "dwgread/upcalls.h"
#include "files/drawing_files.h"
#include "graphics/device.h"
#include "graphics/upcalls.h"
#include "platform/message_box.h"
#include "platform/unattended_boxes.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/plane_angles.h"
#include "runtime/res_strings.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

StagedImage staged_image;
RasterReadState raster_read;

namespace {

constexpr double kDegrees = 57.29577951308232;

// Display properties of an IMAGE (group 70).
constexpr int32_t kImageShown = 1;
constexpr int32_t kImageClipped = 4;  // the clipping boundary is used

std::vector<ClipRecord> records;

struct LocatedImage {
  std::string path, found;
};
std::vector<LocatedImage> located;

// The angle in degrees, and which multiple of 90 it is within 0.01 (-4 ... 4;
// 99 when none).
int32_t quarter_turns(double rotation) {
  const double degrees = rotation * kDegrees;
  for (int32_t q = -4; q <= 4; ++q)
    if (std::fabs(degrees - 90.0 * q) <= 0.01) return q;
  return 99;
}

// The drawing's own folder and the names it gives in "\" form: the file as
// the user sees it.
std::string shown_name(const std::string& path) {
  std::string s = path;
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

int32_t image_not_found_box(const std::string& path) {
  // A run that nobody watches cannot locate the file: it goes on without
  // the picture (the box's default would open a locate dialog) and says so
  // in one line.
  if (unattended_message_boxes()) {
    const std::string line = "Raster image " + shown_name(path) + " was not found: the drawing is shown without it.";
    write_unattended_line(line);
    ctrace_printf("%s\n", line.c_str());
    return kIdCancel;
  }
  char text[600];
  std::snprintf(text, sizeof text, get_res_string(1333), shown_name(path).c_str());
  // While the box is up the view repaints from its background bitmap, the
  // arrow cursor shows and Help opens the topic of missing images.
  const int32_t help = frame_help_context();
  set_frame_help_context(2003);
  set_bg_repaint_c(1);
  const int32_t busy = set_busy_cursor(0);
  const int32_t button = msg_box(nullptr, text, get_res_string2(1336), kMbOkCancel | kMbIconExclamation);
  set_busy_cursor(busy);
  set_bg_repaint_c(0);
  set_frame_help_context(help);
  return button;
}

bool browse_for_image(const std::string& path, std::string& chosen) {
  const std::string name = get_name_ext(normalised_stored_name(path));
  std::string ext = get_file_ext(name);
  std::string upper_ext = shown_name(ext);
  const std::string bare = upper_ext.empty() ? "" : upper_ext.substr(1);
  const std::string filter = bare + " Files (*" + upper_ext + ")|*" + ext + "|";
  std::string buffer = name;
  if (choose_folder(buffer, filter, ext.empty() ? "" : ext.substr(1), "Locate " + shown_name(name), 1) == 0)
    return false;
  chosen = buffer;
  return true;
}

// The vertex buffer holds the record's vertices (offset by the point) and
// the frame is built on the layer the caller made current.
int32_t build_record_frame(const ClipRecord& r, double ox, double oy) {
  std::vector<std::pair<double, double>> points;
  for (const auto& [x, y] : r.vertices) points.emplace_back(x + ox, y + oy);
  if (points.size() < 2) return 1;
  return build_closed_frame(points);
}

void restore_layer(const CurrentProps& noted) {
  current_props.layer = noted.layer;
  current_props.layer_index = noted.layer_index;
  current_props.layer_name = noted.layer_name;
}

void add_image_frame(const ClipRecord& r, const double insertion[2], int32_t frame_flag) {
  if (r.vertices.size() < 2) return;
  const CurrentProps noted = current_props;
  const char* layer = frame_flag != 0 ? "IMAGE_FRAMES_ON" : "IMAGE_CLIP";
  select_reader_layer(find_or_add_layer(layer, "CONTINUOUS", 7, frame_flag != 0 ? 1 : 0));
  set_entity_pen_from_colour(-1, inside_block_flag());
  build_record_frame(r, insertion[0], insertion[1]);
  restore_layer(noted);
}

void add_wipeout_frame(const ClipRecord& r) {
  if (r.vertices.size() < 2) return;
  const CurrentProps noted = current_props;
  select_reader_layer(find_or_add_layer("WIPEOUT_FRAMES", "CONTINUOUS", 7, wipeout_frame_switch != 0 ? 1 : 0));
  set_entity_pen_from_colour(7, inside_block_flag());
  build_record_frame(r, 0, 0);
  restore_layer(noted);
}

// The entity's 2-D vertex list (group 14), at most count.
std::vector<std::pair<double, double>> clip_vertices(const dwgkit::Record& e, size_t count) {
  std::vector<std::pair<double, double>> out;
  for (const dwgkit::Group& g : e.groups) {
    if (out.size() >= count) break;
    if (g.code == 14 && g.type == dwgkit::ValueType::Point) out.emplace_back(g.point[0], g.point[1]);
  }
  return out;
}

const ImageDefinition* image_definition(dwgkit::Handle h) {
  for (const ImageDefinition& d : image_definitions)
    if (d.handle == h && !d.path.empty()) return &d;
  return nullptr;
}

void stage_point(double x, double y) {
  staged.point[0] = x;
  staged.point[1] = y;
  staged.point[2] = 0;
  int32_t point = 0, status = 0, lookback = 0;
  DXFIN_POINT(point, status, lookback);
}

}  // namespace

std::vector<ClipRecord>& clip_records() { return records; }

int32_t last_clip_vertex_count() { return records.empty() ? 0 : int32_t(records.back().vertices.size()); }

int32_t add_image_record(int32_t count) {
  ClipRecord r;
  r.vertices.reserve(size_t(count > 0 ? count : 0));
  records.push_back(std::move(r));
  return int32_t(records.size()) - 1;
}

void free_image_records() { std::vector<ClipRecord>().swap(records); }

void free_located_images() { std::vector<LocatedImage>().swap(located); }

void reset_raster_images() {
  raster_read.images = 0;
  raster_read.wipeouts = 0;
  raster_read.shown = 0;
  raster_read.search_bitmaps = 1;
  if (!user_ini_path().empty()) {
    ini_set_file(user_ini_path().c_str());
    ini_set_section("Prefs");
    raster_read.search_bitmaps = ini_get_int("SearchBitmaps", 1);
  }
  free_located_images();
}

void add_raster_image_record(const double* corners, int32_t& flags) {
  ClipRecord& r = records[size_t(add_image_record(5))];
  for (int i = 0; i < 5; ++i) r.vertices.emplace_back(corners[2 * (i % 4)], corners[2 * (i % 4) + 1]);
  r.display = 1;
  r.inverted = int16_t(flags & 1);
  image_frame_switch = 0;
  entity_walk.entities_section = 1;
  const double origin[2] = {0, 0};
  add_image_frame(r, origin, 0);
}

int32_t is_right_angle(double rotation) { return quarter_turns(rotation) != 99 ? 1 : 0; }

void rotated_image_bounds(double a, double b, double rotation, double& min_x, double& min_y, double& max_x,
                          double& max_y) {
  const double c = std::cos(rotation), s = std::sin(rotation);
  const double xs[3] = {a * c, a * c - b * s, -b * s};
  const double ys[3] = {a * s, a * s + b * c, b * c};
  min_x = min_y = max_x = max_y = 0;
  for (int i = 0; i < 3; ++i) {
    min_x = std::min(min_x, xs[i]);
    max_x = std::max(max_x, xs[i]);
    min_y = std::min(min_y, ys[i]);
    max_y = std::max(max_y, ys[i]);
  }
}

void set_rect_clip(ClipRecord& r, double x0, double y0, double x1, double y1, double h) {
  r.vertices = {{x0, h - y0}, {x0, h - y1}, {x1, h - y1}, {x1, h - y0}, {x0, h - y0}};
}

void transform_image_clip(ClipRecord& r, const double pixel_size[2], const double u[3], const double v[3],
                          double& width, double& height, int32_t& pixel_width, int32_t& pixel_height) {
  width = std::sqrt(u[0] * u[0] + u[1] * u[1]) * pixel_size[0];
  height = std::sqrt(v[0] * v[0] + v[1] * v[1]) * pixel_size[1];
  pixel_width = int32_t(pixel_size[0]);
  pixel_height = int32_t(pixel_size[1]);
  // A vertex counts pixels along the image's own axes: across along u, up
  // along v, whatever way the two point (turned, mirrored or slanted).
  for (auto& [x, y] : r.vertices) {
    const double across = x, up = y;
    x = across * u[0] + up * v[0];
    y = across * u[1] + up * v[1];
  }
}

bool find_located_image(const std::string& path, std::string& found) {
  for (const LocatedImage& l : located)
    if (strcasecmp(l.path.c_str(), path.c_str()) == 0) {
      found = l.found;
      return true;
    }
  const std::string name = get_name_ext(normalised_stored_name(path));
  for (const LocatedImage& l : located)
    if (strcasecmp(get_name_ext(normalised_stored_name(l.path)).c_str(), name.c_str()) == 0) {
      found = l.found;
      return true;
    }
  return false;
}

void remember_located_image(const std::string& path, const std::string& found) { located.push_back({path, found}); }

int32_t find_image_file(const std::string& path, std::string& found) {
  if (raster_read.search_bitmaps == 3) return 0;
  bool ok = find_xref_at_path(path, found) != 0;
  const std::string name = normalised_stored_name(path);
  if (!ok && get_file_ext(name).empty()) {
    for (const char* ext : {".tif", ".bmp", ".jpg", ".gif", ".cal", ".png"}) {
      if (find_xref_at_path(name + ext, found) != 0) {
        ok = true;
        break;
      }
    }
  }
  if (!ok) ok = find_located_image(path, found);
  if (!ok) ok = find_raster_file(path, found) != 0;
  if (!ok && raster_read.search_bitmaps == 1 && missing_image_known(path) == 0) {
    std::string chosen;
    if (image_not_found_box(path) == kIdOk && browse_for_image(path, chosen)) {
      const std::string real = find_real_case(chosen);
      if (!real.empty() && file_exists(real) != 0) {
        found = real;
        ok = true;
        offer_raster_search_path(real);
      }
    }
    if (!ok) add_missing_image(path);
  }
  if (ok) remember_located_image(path, found);
  return ok ? 1 : 0;
}

double fold_angle_180(double angle) {
  while (angle > 179.9999999999) angle -= 180.0;
  while (angle < -1e-10) angle += 180.0;
  return angle;
}

int32_t read_image() {
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  const dwgkit::Handle definition = e.handle_at(340);
  if (definition == 0) return 2;
  ++raster_read.images;
  const int32_t display = int32_t(e.integer(70, 0));
  const dwgkit::Point3 size = e.point(13);
  double pixel_size[2] = {size.x, size.y};
  const dwgkit::Point3 up = e.point(11), vp = e.point(12);
  const double u[3] = {up.x, up.y, up.z}, v[3] = {vp.x, vp.y, vp.z};
  // The image is placed by its own axes: the rotation is u's direction, and
  // v on the clockwise side of u mirrors it.
  double rotation = vec_angle(0.0, 0.0, u[0], u[1]);
  const bool mirrored = u[0] * v[1] - u[1] * v[0] < 0.0;
  const int32_t clip_type = int32_t(e.integer(71, 1));
  const dwgkit::Point3 at = e.point(10);
  double insertion[2] = {at.x - entity_walk.block_base[0], at.y - entity_walk.block_base[1]};

  ClipRecord& r = records[size_t(add_image_record(5))];
  if (clip_type == 1) {
    const auto corners = clip_vertices(e, 2);
    if (corners.size() == 2)
      set_rect_clip(r, corners[0].first + 0.5, corners[0].second + 0.5, corners[1].first + 0.5,
                    corners[1].second + 0.5, pixel_size[1]);
  } else {
    const int64_t count = e.integer(91, 0);
    for (const auto& [x, y] : clip_vertices(e, size_t(count > 0 ? count : 0)))
      r.vertices.emplace_back(x + 0.5, pixel_size[1] - (y + 0.5));
    // A polygon closes on its first vertex, as the rectangle does.
    if (!r.vertices.empty() && r.vertices.front() != r.vertices.back()) r.vertices.push_back(r.vertices.front());
  }

  const ImageDefinition* def = image_definition(definition);
  if (def == nullptr) return 2;
  std::string path = def->path;
  std::string typed = normalised_stored_name(path);
  if (!get_file_ext(typed).empty() && file_type_of(typed) == -1) return 2;
  // An image whose display is off shows its frame only: its file is not
  // looked for.
  const bool shown = (display & kImageShown) != 0;
  std::string found;
  const bool have = shown && find_image_file(path, found) != 0;

  r.display = uint8_t(display);
  double width = 0, height = 0;
  int32_t pixel_width = 0, pixel_height = 0;
  transform_image_clip(r, pixel_size, u, v, width, height, pixel_width, pixel_height);
  if (is_right_angle(rotation) != 0 && !mirrored) {
    stage_point(insertion[0], insertion[1]);
    stage_point(insertion[0] + pixel_size[0] * u[0] + pixel_size[1] * v[0],
                insertion[1] + pixel_size[0] * u[1] + pixel_size[1] * v[1]);
  }
  set_entity_pen_from_colour(-1, inside_block_flag());
  set_entity_linetype_from_entity(staged_entity.linetype);
  if (!have) {
    if (!shown) add_image_frame(r, insertion, image_frame_switch);
    return 2;
  }
  // The image is loaded as the file holds it: the drawer turns and mirrors
  // it as it paints.
  int32_t bits = 0, load_status = 0;
  double unturned = 0.0;
  const int32_t slot = load_image_file(found.c_str(), 0, bits, unturned, 1, load_status);
  if (slot == 0) return 2;
  r.inverted = int16_t(bits & 1);
  int32_t layer = 0, pen = 0, linetype = 0, weight = 0;
  get_entity_props(layer, pen, linetype, weight);
  add_image_frame(r, insertion, image_frame_switch);
  // A clipped image is clipped to the frame just built.
  const bool clipped = (display & kImageClipped) != 0 && r.vertices.size() >= 4;
  if (clipped) {
    int32_t frame = 0, kind = 0;
    last_built_entity(frame, kind);
    last_imported_entity = {frame, kind};
  }

  int32_t w = 0, h = 0, fw = 0, fh = 0, xres = 0, yres = 0, bpp = 0;
  get_image_info(slot, w, h, fw, fh, xres, yres, bpp);
  // The display properties (show, transparency, ...) are the entity's, not
  // the symbol's flags: only what the drawer reads goes there.
  const int32_t flags = (clipped ? image_flag::kClipped : 0) + ((bits & 1) != 0 ? image_flag::kInvertedAtLoad : 0) +
                        ((bits & 2) != 0 ? image_flag::kBilevel : 0) + image_flag::kOwnAxes +
                        (mirrored ? image_flag::kMirrored : 0) + std::clamp(bpp, 0, 63) * 512;
  SYMBOL_SET_PROPS(layer, pen, linetype, weight);
  put_cstring(1, found.c_str());
  const int32_t viewer_data = check_entity_xdata();

  StagedImage& s = staged_image;
  s.point[0] = insertion[0];
  s.point[1] = insertion[1];
  s.width = width;
  s.height = height;
  s.pixel_width = pixel_width;
  s.pixel_height = pixel_height;
  s.slot = slot;
  s.flags = flags;
  s.rotation = rotation;
  s.viewer_data = viewer_data;
  s.path = found;
  ++raster_read.shown;
  int32_t placement = 5, one = 1, pages = 1, xdata = viewer_data, image_slot = slot, image_flags = flags;
  STORE_BITMAP(insertion[0], insertion[1], width, height, pixel_width, pixel_height, image_slot, placement,
               image_flags, rotation, one, pages, xdata);
  return 0;
}

int32_t read_wipeout() {
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  ++raster_read.wipeouts;
  const dwgkit::Point3 up = e.point(11), vp = e.point(12), at = e.point(10);
  const double ix = at.x - entity_walk.block_base[0], iy = at.y - entity_walk.block_base[1];
  const int32_t display = int32_t(e.integer(70, 0));
  const int32_t clip_type = int32_t(e.integer(71, 1));
  ClipRecord& r = records[size_t(add_image_record(5))];
  // A vertex of the boundary (pixel units from the insertion point) in
  // drawing units.
  const auto place = [&](double px, double py) {
    return std::make_pair(ix + (px + 0.5) * up.x + (py - 0.5) * up.y, iy - (px + 0.5) * vp.x - (py - 0.5) * vp.y);
  };
  if (clip_type == 1) {
    const auto c = clip_vertices(e, 2);
    if (c.size() == 2) {
      const double x0 = c[0].first, y0 = c[0].second, x1 = c[1].first, y1 = c[1].second;
      r.vertices = {place(x0, y0), place(x0, y1), place(x1, y1), place(x1, y0), place(x0, y0)};
    }
  } else {
    const int64_t count = e.integer(91, 0);
    for (const auto& [x, y] : clip_vertices(e, size_t(count > 0 ? count : 0))) r.vertices.push_back(place(x, y));
  }
  r.display = uint8_t(display);
  r.inverted = 0;
  set_entity_pen_from_colour(-1, inside_block_flag());
  set_entity_linetype_from_entity(staged_entity.linetype);
  add_wipeout_frame(r);
  set_entity_pen_from_colour(-1, inside_block_flag());
  int32_t status = 0;
  DXFIN_WIPEOUT(status);
  return 0;
}

void dxfin_get_wipeout(int32_t* points, int32_t capacity, int32_t& count, int32_t& viewer_data) {
  // The corner points take no extended data: it is the plane's, opened for
  // it once the corners are built.
  clear_entity_xdata_flags();
  count = 0;
  viewer_data = 0;
  if (records.empty()) return;
  const ClipRecord& r = records.back();
  for (const auto& [x, y] : r.vertices) {
    if (count + 1 >= capacity) break;
    staged.point[0] = x;
    staged.point[1] = y;
    staged.point[2] = 0;
    int32_t point = 0, status = 0, lookback = 0;
    DXFIN_POINT(point, status, lookback);
    points[count++] = point;
  }
  if (count > 0) points[count++] = points[0];
  viewer_data = check_entity_xdata();
  clear_entity_xdata_flags();
}

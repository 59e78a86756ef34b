// A raster file opened as a document: its world file, the placement of the
// base image, the clip record of an image that a world file turns, the base
// image's symbol, and the pages of a multi-page image.
#include "documents/raster_documents.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>

#include "database/clear_database.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/counters.h"
#include "database/layer_table.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "display/image_table.h"
#include "display/raster_images.h"
#include "display/raster_symbols.h"
#include "display/upcalls.h"
#include "documents/document_kinds.h"
#include "documents/layouts_pages.h"
#include "documents/markup_edit_files.h"
#include "documents/preferences.h"
#include "dwgread/entity_props.h"
#include "dwgread/raster_images.h"
#include "geometry/half_words.h"
#include "geometry/upcalls.h"
#include "import/dxf_state.h"
#include "import/import_driver.h"
#include "import/reader_builders.h"
#include "import/upcalls.h"
#include "platform/imaging.h"
#include "runtime/file_tests.h"
#include "runtime/message_box.h"
#include "runtime/path_names.h"
#include "runtime/res_strings.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "text/dash_state.h"
#include "views/toggle_settings.h"
#include "views/view_commands.h"

namespace {

void raster_wait_cursor(int32_t on) { HOURGLASS(on); }

// The world file beside the image, as it is found on disk; "" when none.
std::string world_file_of(const std::string& image_path) {
  const std::string ext = get_file_ext(image_path);
  const bool tif = strcasecmp(ext.c_str(), ".tif") == 0, tiff = strcasecmp(ext.c_str(), ".tiff") == 0;
  if (!tif && !tiff) return "";
  const std::string stem = image_path.substr(0, image_path.size() - ext.size());
  for (const char* world : {"twf", "tfw", "tifw", "tiffw"}) {
    if (!tiff && std::string(world) == "tiffw") continue;
    const std::string found = find_real_case(stem + "." + world);
    if (!found.empty() && file_exists(found) != 0) return found;
  }
  return "";
}

// The four corners of a width x height image whose upper-left corner lies at
// (c, f), turned by rotation about that corner: upper left, upper right,
// lower right, lower left (x, y pairs).
void turned_corners(double rotation, double c, double f, double width, double height, double* corners) {
  const double cs = std::cos(rotation), sn = std::sin(rotation);
  const double across[2] = {width * cs, width * sn}, down[2] = {height * sn, -height * cs};
  const double points[8] = {c,
                            f,
                            c + across[0],
                            f + across[1],
                            c + across[0] + down[0],
                            f + across[1] + down[1],
                            c + down[0],
                            f + down[1]};
  std::copy(points, points + 8, corners);
}

// The box (lower-left corner and size) that holds the four corners.
void corner_box(const double* corners, RasterPlacement& p) {
  double x0 = corners[0], x1 = corners[0], y0 = corners[1], y1 = corners[1];
  for (int32_t i = 1; i < 4; ++i) {
    x0 = std::min(x0, corners[2 * i]);
    x1 = std::max(x1, corners[2 * i]);
    y0 = std::min(y0, corners[2 * i + 1]);
    y1 = std::max(y1, corners[2 * i + 1]);
  }
  p.x = x0;
  p.y = y0;
  p.width = x1 - x0;
  p.height = y1 - y0;
}

// Box 1334 naming the file and the reader's failure code.
void image_load_error(const std::string& path, int32_t page) {
  ImageFileInfo info;
  const int32_t code = read_image_file_info(path, page, info);
  char text[1400];
  std::snprintf(text, sizeof text, get_res_string(1334), path.c_str(), code < 1 ? code : kImageNoPage);
  msg_box(nullptr, text, "Error", kMbIconStop);
}


// Odd quarter turns exchange an image's width and height.
bool turned_across(double rotation) { return std::fabs(std::sin(rotation)) > std::sqrt(0.5); }

}  // namespace

int32_t read_world_file(const std::string& image_path, WorldFile& world) {
  world = WorldFile{};
  const std::string name = world_file_of(image_path);
  if (name.empty()) return 0;
  std::ifstream in(name);
  if (!in) {
    ctrace_printf("ERROR Could not open szworldfile==%s\n", name.c_str());
    return 0;
  }
  std::string error;
  const int32_t read = parse_world_file(in, world, error);
  if (!error.empty()) ctrace_printf("read_world_file: %s: %s\n", name.c_str(), error.c_str());
  if (read < 0)
    msg_box(nullptr, "The world file " + name + " is damaged (" + error + "); the image is placed without it.",
            "World File", kMbOk | kMbIconExclamation);
  return read > 0 ? 1 : 0;
}

int32_t rotated_raster_record(double rotation, double c, double f, double width, double height, int32_t image_flags) {
  const double turn = std::fabs(rotation);
  if (turn <= 0.01) return 0;
  for (const double quarter : {std::numbers::pi / 2, std::numbers::pi, 3 * std::numbers::pi / 2})
    if (std::fabs(turn - quarter) < 0.01) return 0;
  double corners[8];
  turned_corners(rotation, c, f, width, height, corners);
  int32_t flags = image_flags;
  add_raster_image_record(corners, flags);
  return 1;
}

RasterPlacement raster_base_placement(int32_t width, int32_t height, int32_t x_resolution, int32_t y_resolution,
                                      double rotation, const WorldFile* world, int32_t placement_flags) {
  RasterPlacement p;
  p.placement_flags = placement_flags;
  double w = width, h = height;
  SET_BM_ASPECT_RATIO(w, h);
  double corners[8];
  if (world != nullptr) {
    // A negative down size (south-up) is placed like a north-up image.
    const double across = width * std::fabs(world->a), down = height * std::fabs(world->e);
    turned_corners(rotation, world->c, world->f, across, down, corners);
    if (rotated_raster_record(rotation, world->c, world->f, across, down, p.image_flags) != 0) {
      p.image_flags |= image_flag::kClipped;
      p.current_props = true;
    }
    int32_t one = 1;
    SET_WORLD_FILE(one);
    p.placement_flags = 1;
  } else {
    const double across = width * 25.4 / std::max(x_resolution, 1);
    const double down = height * 25.4 / std::max(y_resolution, 1);
    turned_corners(rotation, 0.0, down, across, down, corners);
  }
  corner_box(corners, p);
  if (world == nullptr) p.x = p.y = 0.0;
  return p;
}

int32_t raster_image_count(const std::string& path) { return get_image_file_info(path.c_str()); }

int32_t load_raster_base(const std::string& path, int32_t page, int32_t images, double rotation) {
  int32_t on = 1;
  raster_wait_cursor(on);
  XJCLR_NGAS();
  reset_markup_qa_state();
  int32_t placement_flags = 0;
  const int32_t edits = find_markup_edits();
  if (edits == -1) {
    int32_t off = 0;
    raster_wait_cursor(off);
    return -1;
  }
  if (edits != 0) {
    // The edits file named in string slot 9 is read into the empty drawing.
    int32_t status = 1, options = kImportNameGiven, error = 0;
    const std::string edits_path = get_cstring(9);
    XJRDXF(status, options, error);
    if (error == 0) placement_flags = 1;
    else note_unreadable_markup_edits(edits_path);
    const int32_t recorded = IGET_CUR_PAGE_FROM_DWG();
    if (recorded >= 1 && recorded <= std::max(images, 1)) page = recorded;
  }
  int32_t raster = 1;
  FLAG_AS_BITMAP(raster);
  WorldFile world;
  const bool placed_by_world = read_world_file(path, world) != 0;
  if (placed_by_world && world.rotation != 0.0) rotation = world.rotation;
  int32_t status = 0;
  const int32_t slot = load_image_page(path.c_str(), page, status);
  int32_t off = 0;
  raster_wait_cursor(off);
  if (status == -1 || slot == 0) {
    image_load_error(path, page);
    return -1;
  }
  int32_t width = 0, height = 0, file_width = 0, file_height = 0, xres = 300, yres = 300, bits = 0;
  get_image_info(slot, width, height, file_width, file_height, xres, yres, bits);
  // The layer current before a clip frame may be built on a layer of its own.
  const int32_t layer_before = ITHLAYQ();
  RasterPlacement p =
      raster_base_placement(width, height, xres, yres, rotation, placed_by_world ? &world : nullptr, placement_flags);

  // The whole path in slot 1 (the symbol takes it from there); slot 2 gets
  // what lies beyond 128 characters.
  put_cstring(1, path.c_str());
  // The "ZoomBmp" preference fits the image to the view instead of 1:1.
  int32_t flags = p.placement_flags + (viewer_prefs.zoom_bmp != 0 ? 2 : 0);
  int32_t layer = -1, pen = -1, linetype = -1, weight = -5;
  if (p.current_props) {
    get_entity_props(layer, pen, linetype, weight);
    // No layer chosen by the reader yet: the one current before the frame.
    if (layer < 1) layer = layer_before;
  }
  // A clipped image is clipped to the frame curve just built.
  const LastImportedEntity frame{DXF.last_entity, DXF.last_kind};
  SYMBOL_SET_PROPS(layer, pen, linetype, weight);
  if (p.current_props) last_imported_entity = frame;
  int32_t image_flags = p.image_flags + 512 * std::clamp(bits, 0, 63);
  int32_t no_slot = 0, no_xdata = 0;
  int32_t pixel_width = width, pixel_height = height;
  STORE_BITMAP(p.x, p.y, p.width, p.height, pixel_width, pixel_height, no_slot, flags, image_flags, rotation, page,
               images, no_xdata);
  return 0;
}

// ---- Pages of a multi-page image ----

void UPDATE_BITMAP_PAGE_PARAMS(int32_t& symbol, int32_t& page, int32_t& error) {
  error = 1;
  FixedText<256> path;
  int32_t ierr = 0;
  GET_BITMAP_PATHNAME(symbol, path, ierr);
  if (ierr > 0) return;
  const std::string file = std::string(path.str());
  GSTSTR(symbol);
  SymbolRecord& r = XJTEXT.rec;
  int32_t count = 0;
  JGET_HIGH(r.word(symbol_word::kKindWord), count);
  if (page < 1 || page > std::max(count, 1)) return;
  int32_t pixel_width = 0, pixel_height = 0, info_slot = 0;
  double width = 0.0, height = 0.0;
  get_image_page_size_c(file.c_str(), page, pixel_width, pixel_height, width, height, info_slot);
  if (pixel_width < 1 || pixel_height < 1) return;

  GSTSTR(symbol);
  SymbolRecord& s = XJTEXT.rec;
  double c = 1.0, sn = 0.0;
  GCOSSI(s.word(symbol_word::kRotation), c, sn);
  const double angle = ANGLE_FROM_TRIG(c, sn);
  const double old_width = s.dbl(symbol_word::kSize1), old_height = s.dbl(symbol_word::kSize2);
  const double old_pw = s.dbl(symbol_word::kPixelWidth), old_ph = s.dbl(symbol_word::kPixelHeight);
  if (IHAS_WORLD_FILE() != 0 && old_pw > 0.0 && old_ph > 0.0) {
    // A world file gives every page the same size of a pixel.
    width = old_width * pixel_width / old_pw;
    height = old_height * pixel_height / old_ph;
  } else if (turned_across(angle)) {
    std::swap(width, height);
  }
  // The old page's image is let go; the new page loads at the next draw.
  int32_t handle = s.word(symbol_word::kPoint1);
  free_image_handle(handle);
  int32_t word = s.word(symbol_word::kKindWord), low = page;
  JPUT_LOW(word, low);
  s.word(symbol_word::kKindWord) = word;
  s.word(symbol_word::kPoint1) = 0;
  s.set_dbl(symbol_word::kSize1, width);
  s.set_dbl(symbol_word::kSize2, height);
  s.set_dbl(symbol_word::kPixelWidth, pixel_width);
  s.set_dbl(symbol_word::kPixelHeight, pixel_height);
  const double x = s.dbl(symbol_word::kInsertion), y = s.dbl(symbol_word::kInsertion + 2);
  const double extents[6] = {x + width, x, y + height, y, 0.0, 0.0};
  for (int32_t i = 0; i < 6; ++i) s.set_dbl(symbol_word::kExtents + 2 * i, extents[i]);
  PSTSTR(symbol);
  XJDPT_WO_NGAS();
  error = 0;
}

void LOAD_BITMAP_PAGE(int32_t& symbol, int32_t& page, int32_t& error) {
  error = 0;
  UPDATE_BITMAP_PAGE_PARAMS(symbol, page, error);
  if (error != 0) {
    ctrace_printf("LOAD_BITMAP_PAGE: page %d of symbol %d cannot be read\n", page, symbol);
    return;
  }
  refit_view();
}

void refit_view() {
  if (INQ_ZOOM_1TO1() != 0) {
    VWSCALE1TO1();
    return;
  }
  int32_t fit = -1;
  XJZOOM(fit);
}

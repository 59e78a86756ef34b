// Saving images of the view: rendering the drawing through the ordinary
// redraw into the save bitmap (blank, or made from the base raster image of a
// raster document), writing it, and converting a single raster document file
// to file. The view gets its drawing target, display scale and background
// back on every way out of a render.
#include <QImage>
#include <QList>
#include <QRegion>
#include <algorithm>
#include <array>

#include "database/entity_records.h"
#include "display/image_files.h"
#include "display/image_saving.h"
#include "display/image_slots.h"
#include "display/image_table.h"
#include "display/raster_images.h"
#include "display/upcalls.h"
#include "graphics/device.h"
#include "graphics/device_context.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"
#include "graphics/view_output.h"
#include "resources/string_table.h"
#include "runtime/message_box.h"
#include "runtime/string_slots.h"
#include "runtime/text_format.h"
#include "runtime/time_stamps.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

constexpr int32_t kNotEnoughMemory = 1450;
constexpr int32_t kWhiteRgb = 0xFFFFFF;

int32_t g_rendering = 0;
int32_t g_image_edited = 0;

QRgb background_rgb() { return save_image_settings().background == 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); }

void not_enough_memory(int32_t a, int32_t b) {
  msg_box(nullptr, str_printf(res_text(kNotEnoughMemory), a, b), "", kMbIconExclamation);
}

// The image laid over the save's background colour, for a picture that
// holds no transparency: what the image leaves see-through shows the background,
// not the colours its transparent pixels happen to hold. A palette image
// blends its palette's entries and stays a palette image.
QImage over_background(QImage image) {
  if (!image.hasAlphaChannel()) return image;
  const QRgb back = background_rgb();
  const auto blend = [back](QRgb c) {
    const int a = qAlpha(c);
    const auto mix = [a](int fore, int rear) { return (fore * a + rear * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(c), qRed(back)), mix(qGreen(c), qGreen(back)), mix(qBlue(c), qBlue(back)));
  };
  if (image.format() == QImage::Format_Indexed8) {
    QList<QRgb> table = image.colorTable();
    for (QRgb& c : table) c = blend(c);
    image.setColorTable(table);
    return image;
  }
  QImage flat = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < flat.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(flat.scanLine(y));
    for (int x = 0; x < flat.width(); ++x) row[x] = blend(row[x]);
  }
  return flat.convertToFormat(QImage::Format_RGB32);
}

// Switches the view's background to the setting "bg"; true when it switched.
bool switch_background_to_setting() {
  const int32_t wanted = save_image_settings().background == 1 ? 1 : 0;
  if (graphics_device.white_background == wanted) return false;
  int32_t colour = wanted == 1 ? kWhiteRgb : 0, mode = 0;
  SET_BACKGROUND_COL(colour, mode);
  return true;
}

// Back to the view's own background, the other of the setting's.
void switch_background_back() {
  int32_t colour = save_image_settings().background == 1 ? 0 : kWhiteRgb, mode = 0;
  SET_BACKGROUND_COL(colour, mode);
}

// The base raster image's bits per pixel (bits 9-14 of its image flags).
int32_t base_image_bits(int32_t& base) {
  int32_t page = 1;
  GET_BASE_BITMAP(base, page);
  if (base == 0) return 0;
  int32_t n = base;
  GSTSTR(n);
  return (XJTEXT.rec.word(symbol_word::kImageFlags) & image_flag::kFileBits) >> 9;
}

// The base image's loaded bitmap becomes the save bitmap: its slot is emptied
// as it is taken over, so that its pixels are released exactly once. Margins
// beyond the image become a border of the background colour, margins inside
// it trim the image.
bool save_bitmap_from_base_image(int32_t base, int32_t width, int32_t height, int32_t iw, int32_t ih, int32_t left,
                                 int32_t top) {
  int32_t slot = 0;
  GET_BM_NAME_AND_HANDLE(base, slot);
  if (slot < 1 || slot > image_table_count() || image_slot_at(slot - 1).bitmap.isNull()) return false;
  QImage image = std::move(image_slot_at(slot - 1).bitmap);
  free_image_slot(slot - 1);
  // What the image leaves see-through shows the save's background, as in the
  // view and on paper (and in the save of the unedited file).
  image = over_background(std::move(image));
  const int32_t right = width - iw - left, bottom = height - ih - top;
  if (left < 0 || top < 0 || right < 0 || bottom < 0) {
    const int32_t x = std::max(-left, 0), y = std::max(-top, 0);
    const int32_t w = iw - x + std::min(right, 0), h = ih - y + std::min(bottom, 0);
    image = image.copy(x, y, std::max(w, 1), std::max(h, 1));
  }
  save_bitmap.from_base_image = true;
  // A palette image is written with its palette (and the pens' colours).
  if (image_bits_per_pixel(image) < 24) save_bitmap.palette = image_at_depth(image, 8).colorTable();
  save_bitmap.image = std::move(image);
  if (left > 0 || top > 0 || right > 0 || bottom > 0) {
    const int32_t l = std::max(left, 0), t = std::max(top, 0);
    QImage framed(save_bitmap.image.width() + l + std::max(right, 0), save_bitmap.image.height() + t + std::max(bottom, 0),
                  QImage::Format_RGB32);
    framed.fill(background_rgb());
    const QImage inner = save_bitmap.image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < inner.height(); ++y)
      std::copy_n(reinterpret_cast<const QRgb*>(inner.constScanLine(y)), inner.width(),
                  reinterpret_cast<QRgb*>(framed.scanLine(y + t)) + l);
    save_bitmap.image = std::move(framed);
  }
  return true;
}

// Makes the save bitmap; bpp becomes the depth to write with (0: the
// format's own), at least the base image's when the document has one.
bool prepare_save_bitmap(int32_t width, int32_t height, int32_t iw, int32_t ih, int32_t left, int32_t top,
                         int32_t& bpp) {
  save_bitmap = SaveBitmap{};
  int32_t base = 0, base_bits = 0;
  const bool raster_document = INQ_HAS_BASE_BITMAP() != 0;
  if (raster_document) base_bits = base_image_bits(base);
  const SaveImageSettings& s = save_image_settings();
  if (raster_document && base != 0 && s.fit_active != 0 && s.fit_type == 2) {
    if (!save_bitmap_from_base_image(base, width, height, iw, ih, left, top)) return false;
    bpp = save_bitmap.palette.isEmpty() ? 24 : 8;
    return true;
  }
  bpp = raster_document ? std::max(bpp, base_bits) : 0;
  if (width < 1 || height < 1) return false;
  save_bitmap.image = QImage(width, height, QImage::Format_RGB32);
  if (save_bitmap.image.isNull()) return false;
  save_bitmap.image.fill(background_rgb());
  return true;
}

// A save made from a palette image keeps the palette; every pen the drawing
// uses gets an entry, in one that no pixel uses when it has none yet.
void keep_pen_colours_in_palette() {
  // The margins' background colour is one of the palette's.
  const QRgb frame = background_rgb();
  if (!save_bitmap.palette.contains(frame) && save_bitmap.palette.size() < 256) save_bitmap.palette.append(frame);
  QImage indexed = save_bitmap.image.format() == QImage::Format_Indexed8
                       ? save_bitmap.image
                       : save_bitmap.image.convertToFormat(QImage::Format_Indexed8, save_bitmap.palette,
                                                           Qt::ThresholdDither);
  std::array<int64_t, 256> histogram{};
  bool counted = false;
  std::array<int32_t, 4001> pens{};
  int32_t count = 0;
  GET_PENS_IN_USE(count, pens.data());
  for (int32_t i = 0; i < count && i < 4000; ++i) {
    int32_t pen = pens[static_cast<size_t>(i)], r = 0, g = 0, b = 0;
    GET_PEN_RGB(pen, r, g, b);
    ensure_palette_colour(indexed, qRgb(r, g, b), histogram, counted);
  }
  save_bitmap.palette = indexed.colorTable();
  save_bitmap.image = indexed.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int32_t ensure_palette_colour(QImage& indexed, QRgb colour, std::array<int64_t, 256>& histogram, bool& counted) {
  if (indexed.format() != QImage::Format_Indexed8) return -1;
  QList<QRgb> table = indexed.colorTable();
  for (int i = 0; i < table.size(); ++i)
    if ((table[i] & 0xffffff) == (colour & 0xffffff)) return i;
  if (!counted) {
    histogram.fill(0);
    for (int y = 0; y < indexed.height(); ++y) {
      const uchar* line = indexed.constScanLine(y);
      for (int x = 0; x < indexed.width(); ++x) ++histogram[line[x]];
    }
    counted = true;
  }
  for (int i = 0; i < 256; ++i) {
    if (histogram[static_cast<size_t>(i)] != 0) continue;
    if (i >= table.size()) table.resize(i + 1, qRgb(0, 0, 0));
    table[i] = colour | 0xff000000u;
    histogram[static_cast<size_t>(i)] = 1;  // taken
    indexed.setColorTable(table);
    return i;
  }
  return -1;
}

int32_t image_rendering() { return g_rendering; }
void set_image_edited(int32_t flag) { g_image_edited = flag; }
int32_t get_image_edited() { return g_image_edited; }

const ImageOutputSettings& image_output_settings() {
  static ImageOutputSettings settings;
  const SaveImageSettings& s = save_image_settings();
  const ImageSaveRequest& cmd = image_save_state;
  settings.writing = g_rendering;
  settings.colour_mode = s.background;
  settings.background = s.background;
  settings.mono_or_grey = cmd.monochrome != 0 || cmd.black_and_white != 0 ||
                                  (s.colour == 1 && image_save_request() != 0) ? 1 : 0;
  settings.min_width = std::max(s.min_pixels, 1);
  return settings;
}

int32_t render_view_to_image(int32_t width, int32_t height, int32_t iw, int32_t ih, int32_t left, int32_t top,
                             int32_t& bpp) {
  bpp = 8;
  const bool made = prepare_save_bitmap(width, height, iw, ih, left, top, bpp);
  if (made && save_bitmap.from_base_image && !save_bitmap.palette.isEmpty()) {
    bpp = 8;
    keep_pen_colours_in_palette();
  } else if (made && save_bitmap.from_base_image) {
    bpp = 24;
    save_bitmap.image = save_bitmap.image.convertToFormat(QImage::Format_RGB32);
  }
  if (!made || save_bitmap.image.isNull()) {
    save_bitmap = SaveBitmap{};
    ctrace_printf("ERROR: LeadDC==NULL\n");
    not_enough_memory(1, 0);
    return 0;
  }
  const SaveImageSettings& s = save_image_settings();
  const bool switched = switch_background_to_setting();
  const int32_t w = save_bitmap.image.width(), h = save_bitmap.image.height();
  int32_t dpi = s.dpi;
  const int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
  // Both resolutions, as the writer gives them: set here, where the bitmap
  // is not shared, the writer need not copy the whole image to set them.
  save_bitmap.image.setDotsPerMeterX(dpm);
  save_bitmap.image.setDotsPerMeterY(dpm);
  STORE_DISPLAY_SCALE(dpi);
  DeviceContext dc;
  dc.select_image(&save_bitmap.image);
  int32_t old_width = 0, old_height = 0;
  set_output_dc(&dc, w, h, old_width, old_height);
  int32_t target = save_bitmap.from_base_image ? 2 : 1;
  FLAG_DRAW_TO_IMAGE(target);
  g_rendering = 1;
  const int32_t margin = s.margin_pixels;
  double mx = static_cast<double>(margin) / width, my = static_cast<double>(margin) / height;
  if (margin > 0 && s.range != 0) {
    const QRegion inside(margin, margin, w - 2 * margin, h - 2 * margin);
    if (inside.isEmpty())
      ctrace_printf("ERROR hrgn==NULL\n");
    else
      dc.set_clip(inside);
  }
  if (s.range == 1 || s.range == 2)
    ZOOM_DISPLAY(mx, my);
  else
    ZOOM_ALL_IMAGE(mx, my);
  target = 0;
  FLAG_DRAW_TO_IMAGE(target);
  g_rendering = 0;
  dc.clear_clip();
  restore_screen_target(old_width, old_height);
  if (switched) switch_background_back();
  dc.select_image(nullptr);
  return 1;
}

int32_t save_image_buffer(const std::string& path, int32_t format, int32_t subtype, int32_t bpp) {
  const int32_t result = save_image_file(save_bitmap.image, path, format, subtype, bpp, save_image_settings().dpi);
  save_bitmap = SaveBitmap{};
  time_stamp("image saved");
  return result >= 1 ? 1 : result;
}

int32_t convert_image_file(const std::string& source, const std::string& target, int32_t format, int32_t subtype,
                           int32_t page) {
  QImage image;
  ImageFileInfo info;
  const int32_t loaded = load_image_bitmap(source, page, image, info);
  if (loaded < 1) return loaded;
  image = over_background(std::move(image));
  int32_t bpp = std::min(info.bits_per_pixel, 32);
  int32_t quality = -1;
  int32_t code = 0;
  const auto rounded = [](int32_t b) { return b < 4 ? 1 : b < 8 ? 4 : b < 16 ? 8 : b < 24 ? 16 : b < 32 ? 24 : 32; };
  switch (format) {
    case 1:
      bpp = rounded(bpp);
      code = library_format_code(1, subtype);
      if (subtype == 1) bpp = std::clamp(bpp, 4, 8);
      break;
    case 3:
      bpp = 24;
      code = 10;
      quality = library_quality(3, subtype);
      break;
    case 4:
      bpp = 1;
      code = library_format_code(4, subtype);
      break;
    case 5:
      bpp = std::min(bpp, 8);
      code = 2;
      break;
    case 6:
      bpp = rounded(bpp);
      code = 75;
      quality = subtype == 1 ? 9 : 0;
      break;
    default:  // TIFF, and a PDF (7) asked of an image document
      code = library_format_code(2, subtype);
      if (code == 29) bpp = 1;
      break;
  }
  ImageWriteRequest request = writer_request(code, bpp, quality);
  request.resolution = info.x_resolution;
  const int32_t result = write_image_file(image, target, request);
  return result >= 1 ? 1 : result;
}

int32_t save_view_image(const std::string& path, int32_t format, int32_t subtype, int32_t flag) {
  int32_t rotation = 0;
  GET_VIEW_ROT(rotation);
  if (IS_SINGLE_BITMAP() != 0 && get_image_edited() == 0 && rotation == 0) {
    int32_t symbol = 1, status = 1;
    BITMAP_NAME(symbol, status);
    if (status >= 1) return 0;
    const std::string source = get_cstring(1);
    int32_t page = 1, layouts = 0;
    INQ_CUR_DRWG_PAGES(page, layouts);
    return convert_image_file(source, path, format, subtype, std::max(page, 1));
  }
  if (format == 7) {
    // A drawing is rendered to a picture, and PDF is no picture format.
    const std::string text = "The drawing cannot be saved as a PDF image: nothing was saved (" + path + ").";
    ctrace_printf("%s\n", text.c_str());
    msg_box(view_window(), text, "Error", kMbIconStop);
    return -1;
  }
  return save_image_run(path, format, subtype, flag);
}

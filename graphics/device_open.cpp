// Opening and closing the graphics device, its metrics, the program and
// work-file folders handed to the engine, and small device services.
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDevice>
#include <QPointingDevice>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "geometry/polygon_records.h"
#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"
#include "runtime/checked_alloc.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace {

using device_shorthand::G;

using device_shorthand::printing;

// Counts the input events the application receives; message_waiting asks it.
class InputEventCounter : public QObject {
 public:
  int32_t count = 0;

 protected:
  // Only counts: the base filter returns false, so the event still reaches its receiver. An event
  // filtered more than once does no harm, since message_waiting only asks whether the count is
  // above zero.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
        ++count;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }
};
// Made by openg and deleted by closeg. While it is null, message_waiting reports 0.
InputEventCounter* input_counter = nullptr;

// Set: the view's bitmaps are kept at one pixel until the view is shown.
int32_t bitmaps_small = 0;

// The desktop work area (the whole screen when there is none).
QSize work_area() {
  if (QGuiApplication::instance())
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry().size();
  return {1024, 768};
}

// A bitmap of the size filled with the background colour; null when it
// cannot be had.
QImage make_bitmap(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  // QImage reports a failed allocation as a null image, which callers test for. The fill resolves
  // palette entry 0, so the view palette must exist before a bitmap is made.
  if (!image.isNull()) image.fill(resolve_colour(palette_index(0)));
  return image;
}

// Grows an image to at least the size, keeping its picture.
void grow(QImage& image, QSize size) {
  // A null image stays null, so a closed device gets no bitmap by this way. An image that already
  // covers the size is left alone; nothing here shrinks one.
  if (image.isNull() || (image.width() >= size.width() && image.height() >= size.height())) return;
  // Each side takes the larger value: a 1000x744 image asked to hold 1200x700 becomes 1200x744. If
  // the new bitmap cannot be had, the old one stays in use.
  QImage bigger = make_bitmap(size.expandedTo(image.size()));
  if (bigger.isNull()) return;
  DeviceContext from, to;
  from.select_image(&image);
  to.select_image(&bigger);
  to.bit_blt(0, 0, image.width(), image.height(), from, 0, 0, BlockOp::Copy);
  // Swapping the contents keeps the address of the image, so a context that selected it goes on
  // with the larger picture.
  image.swap(bigger);
}

// Puts a folder into the engine's string slots: index 0 gets the text, padded with blanks behind
// the terminator, and its length. Text beyond kSlotSize - 1 characters is cut. When more than 128
// characters remain, the part from offset 128 on is also put at index 1, so of 200 characters the
// last 72 appear there too.
void pass_dir(const char* dir) {
  CSTRINGS.text[0][0] = '\0';
  std::memset(CSTRINGS.text[0], ' ', kSlotSize);
  const size_t n = std::min(std::strlen(dir), static_cast<size_t>(kSlotSize - 1));
  std::memcpy(CSTRINGS.text[0], dir, n);
  CSTRINGS.text[0][n] = '\0';
  CSTRINGS.len[0] = static_cast<int32_t>(n);
  if (n > 128) {
    const size_t rest = n - 128;
    std::memcpy(CSTRINGS.text[1], dir + 128, rest);
    CSTRINGS.text[1][rest] = '\0';
  }
}

// Compares without regard to case. An empty folder matches nothing; otherwise it would count as
// the start of every name. A name shorter than the folder fails at its terminator, before anything
// behind it is read.
bool starts_with_folder(const char* name, const char* folder) {
  const size_t n = std::strlen(folder);
  if (n == 0) return false;
  for (size_t i = 0; i < n; ++i)
    if (name[i] == '\0' || std::tolower(static_cast<unsigned char>(name[i])) !=
                               std::tolower(static_cast<unsigned char>(folder[i])))
      return false;
  return true;
}

// The view's front image and its two background bitmaps, of the desktop's
// work area or the view's size, whichever is larger (one pixel while they are
// kept small), filled with the background colour. The images are replaced in
// place, so the contexts that hold them keep holding them.
void make_view_bitmaps() {
  const QSize work(G.work_width, G.work_height);
  // Takes the larger value per side: a work area of 1000x744 and a view of 1200x600 give 1200x744.
  // The floor of one pixel matters because a QImage without area is null and would be taken for a
  // failed allocation below.
  const QSize size =
      bitmaps_small ? QSize(1, 1) : work.expandedTo(QSize(G.view_width, G.view_height)).expandedTo(QSize(1, 1));
  G.front = make_bitmap(size);
  G.second_bitmap = make_bitmap(size);
  if (G.second_bitmap.isNull() || G.front.isNull()) {
    msg_box(nullptr, "Cannot allocate background bitmap.", "Memory Allocation Error", kMbIconStop);
    fatal_error_exit();
  }
  G.background_bitmap = make_bitmap(size);
  if (G.background_bitmap.isNull()) {
    msg_box(nullptr, "Cannot allocate background bitmap (2).", "Memory Allocation Error", kMbIconStop);
    fatal_error_exit();
  }
}

}  // namespace

// ---- Open and close ---------------------------------------------------------------------

void attach_view_window(QWidget* view) {
  set_view_window(view);
  // A null view leaves the last known size in place.
  if (QWidget* w = view) {
    G.view_width = w->width();
    G.view_height = w->height();
  }
}

// Records the view's new client size, negative values as 0, and enlarges the three bitmaps where
// they no longer cover it. While the device is closed or the bitmaps are kept small only the size
// is recorded; openg or view_shown then allocates.
void set_view_client_size(int32_t width, int32_t height) {
  G.view_width = std::max(width, 0);
  G.view_height = std::max(height, 0);
  if (!G.device_open || bitmaps_small) return;
  const QSize need(std::max(G.view_width, 1), std::max(G.view_height, 1));
  grow(G.front, need);
  grow(G.background_bitmap, need);
  grow(G.second_bitmap, need);
}

// Opens the device in an order that later steps depend on: colour table and palette first, then
// the sizes, then the bitmaps filled from that palette, and last the contexts that draw into them.
// closeg undoes it.
void openg() {
  G.drawing_colour = palette_index(1);
  G.window_dc = &G.screen;
  G.output_dc = &G.screen;
  current_viewport = 1;
  G.force_gdi_modes = 1;

  if (QGuiApplication::instance())
    if (QScreen* screen = QGuiApplication::primaryScreen()) G.colour_bits = screen->depth();
  // Below 16 bits per pixel the table has 246 entries, otherwise 4000. Four of them are kept out
  // of usable_colours, which leaves 242 or 3996.
  const int32_t table = G.colour_bits < 16 ? 246 : 4000;
  G.colour_table.assign(static_cast<size_t>(table), ColourEntry{});
  G.usable_colours = table - 4;
  G.added_colours = G.highest_added = 0;

  G.screen.set_pen(qRgb(0, 0, 0), 1, true);
  G.device_open = 1;

  if (QWidget* w = view_window()) {
    G.view_width = w->width();
    G.view_height = w->height();
  }
  G.text_font = QGuiApplication::instance() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont();
  // Whole pixels in the text colour, as the screen font draws them.
  G.text_font.setStyleStrategy(QFont::NoAntialias);
  {
    QFontMetrics metrics(G.text_font);
    // The average width of a proportional font gets one extra pixel; a fixed-pitch font needs
    // none.
    G.char_width = metrics.averageCharWidth() + (QFontInfo(G.text_font).fixedPitch() ? 0 : 1);
    G.char_height = metrics.height();
  }
  G.screen.set_font(G.text_font);
  G.background.set_font(G.text_font);

  // Must come before make_view_bitmaps, whose fill colour is looked up in the palette.
  create_view_palette();

  // A margin of 24 pixels comes off each dimension: the fallback of 1024x768 gives 1000x744.
  // get_max_window_size hands out the reduced size.
  const QSize work = work_area() - QSize(24, 24);
  G.work_width = work.width();
  G.work_height = work.height();
  // A view that has no size yet is treated as filling the work area.
  if (G.view_width <= 0 || G.view_height <= 0) {
    G.view_width = G.work_width;
    G.view_height = G.work_height;
  }
  make_view_bitmaps();
  // The contexts hold the addresses of these members, so the images may be replaced in place but
  // must be deselected before closeg drops them. The background context draws into second_bitmap;
  // background_bitmap is selected into neither here.
  G.screen.select_image(&G.front);
  G.background_exists = 1;
  G.background.select_image(&G.second_bitmap);

  // The test for an existing counter keeps a repeated open from installing a second filter.
  if (QCoreApplication::instance() && !input_counter) {
    input_counter = new InputEventCounter;
    QCoreApplication::instance()->installEventFilter(input_counter);
  }

  reset_viewports();
  discard_polyline();
  load_cursors();
  // From here on closeg has bitmaps to release, and view_shown may replace them.
  G.objects_created = 1;
  flush_polyline();
  load_map_print_pens();
}

// Releases the caches and lists of the other parts first, then the device's own images. The second
// half depends on objects_created, so closing a device that was never opened, or closing it twice,
// leaves the images and contexts alone.
void closeg() {
  end_kit_session();
  free_glyph_cache();
  free_check_bitmaps();
  free_layer_states();
  free_layer_flag_sets();
  free_mtext_font_lists();
  free_style_lists();
  free_mtext_buffers();
  free_ttf_buffers();
  free_width_cache();
  poly_free_all();
  free_print_lists();
  free_layer_lists();
  free_image_records();
  free_document_services();
  free_file_filters();
  if (G.objects_created) {
    // Deselected first, so that no context still refers to an image while it is released.
    G.screen.select_image(nullptr);
    G.background.select_image(nullptr);
    G.output_dc = G.window_dc = &G.screen;
    G.front = QImage();
    G.second_bitmap = QImage();
    G.background_exists = 0;
    G.background_bitmap = QImage();
    G.colour_table.clear();
    G.colour_table.shrink_to_fit();
    G.objects_created = 0;
  }
  if (input_counter) {
    // The application may already be gone at exit; the counter is deleted either way.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(input_counter);
    delete input_counter;
    input_counter = nullptr;
  }
  G.device_open = 0;
}

void enable_view_paint() { G.paint_enabled = 1; }

// Takes effect when bitmaps are next made, so it has to be called before openg. Setting it later
// does not shrink existing bitmaps, but stops set_view_client_size from enlarging them.
void keep_view_bitmaps_small(int32_t on) { bitmaps_small = on != 0 ? 1 : 0; }

int32_t view_bitmaps_kept_small() { return bitmaps_small; }

void view_shown() {
  if (!bitmaps_small) return;
  // Cleared before make_view_bitmaps, which would otherwise choose one pixel again. If the device
  // is not open yet, clearing it is enough: openg then allocates the full size.
  bitmaps_small = 0;
  if (!G.device_open || !G.objects_created) return;
  if (QWidget* w = view_window()) {
    G.view_width = w->width();
    G.view_height = w->height();
  }
  make_view_bitmaps();
  // Nothing drawn before was kept: the whole view is drawn again once its
  // size settles (the resize tick that the show's layout starts).
  G.full_repaint_pending = 1;
}

// ---- Metrics -------------------------------------------------------------------------------

void get_view_size(int32_t& width, int32_t& height, int32_t& char_width, int32_t& char_height) {
  width = G.view_width;
  height = G.view_height;
  char_width = G.char_width;
  char_height = G.char_height;
}

void get_view_dims(int32_t& width, int32_t& height) {
  width = G.view_width;
  height = G.view_height;
}

void get_max_window_size(int32_t& width, int32_t& height) {
  width = G.work_width;
  height = G.work_height;
}

void get_mm_per_pixel(double& mm) {
  // A resolution outside 64..300 is replaced by 96 in the stored value too, so get_display_dpi
  // returns 96 afterwards. At 96 a pixel is 25.4 / 96, about 0.265 mm.
  if (G.display_dpi < 64 || G.display_dpi > 300) G.display_dpi = 96;
  mm = 25.4 / G.display_dpi;
}

int32_t get_client_size(QWidget* window, int32_t& width, int32_t& height) {
  width = window ? window->width() : 0;
  height = window ? window->height() : 0;
  return window ? 1 : 0;
}

int32_t get_display_dpi() { return G.display_dpi; }
void set_display_dpi(int32_t dpi) { G.display_dpi = dpi; }

// Tells whether input arrived since the last call and resets the count, so several events are
// reported once. It does not process events itself.
int32_t message_waiting() {
  if (!input_counter) return 0;
  const int32_t waiting = input_counter->count > 0 ? 1 : 0;
  input_counter->count = 0;
  return waiting;
}

// A two-button mouse cannot be told from the system: it is a setting (key
// "TwoButtonMouse" of section "display options" of the user ini, default 0).
void read_mouse_metrics() {
  // The current ini file and section are shared state: they are copied here and put back after the
  // read, so a caller in the middle of its own section is not disturbed.
  const std::string file = ini_current_file(), section = ini_current_section();
  ini_set_file(user_ini_path().c_str());
  ini_set_section("display options");
  G.two_button_mouse = ini_get_int("TwoButtonMouse", 0) != 0 ? 1 : 0;
  ini_set_file(file.c_str());
  ini_set_section(section.c_str());
  // A wheel is assumed unless a primary pointing device says it cannot scroll.
  G.wheel_present = 1;
  if (!QGuiApplication::instance()) return;
  if (const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice())
    G.wheel_present = mouse->capabilities().testFlag(QInputDevice::Capability::Scroll) ? 1 : 0;
}

// ---- Folders --------------------------------------------------------------------------------

void pass_program_dir() { pass_dir(get_program_dir()); }
void pass_workfile_dir() { pass_dir(get_workfile_dir()); }

// Makes a bare file name absolute by putting the work folder before it, in the caller's buffer of
// n bytes. Names that start with a dot or slash, after any blanks, or with the program or work
// folder stay as they are. Returns 0, or -1 when the result does not fit.
int32_t qualify_path(char* name, int32_t n) {
  if (n < 1) return 0;
  name[n - 1] = '\0';
  const char* p = name;
  while (*p == ' ') ++p;
  if (*p == '.' || *p == '/' || starts_with_folder(name, get_program_dir()) ||
      starts_with_folder(name, get_workfile_dir()))
    return 0;
  std::string folder = get_workfile_dir();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string result = folder + name;
  // The terminator counts too: a result of 11 characters just fits into 12 bytes. On failure the
  // name is left without the folder.
  if (result.size() + 1 > static_cast<size_t>(n)) {
    ctrace_printf("qualify_path: %s does not fit\n", result.c_str());
    return -1;
  }
  std::memcpy(name, result.c_str(), result.size() + 1);
  return 0;
}

// ---- Small services -------------------------------------------------------------------------

namespace {
int32_t g_beeps = 0;
}  // namespace

void beep(int32_t& type) { beep_default(); }

// Silent and uncounted while printing. Without an application there is no sound, but the beep
// still counts in beeps_sounded.
void beep_default() {
  if (printing()) return;
  ++g_beeps;
  if (QApplication::instance()) QApplication::beep();
}

int32_t beeps_sounded() { return g_beeps; }

void start_ctrace(int32_t flag) {
  static char path[kMaxPath] = {};
  init_ctrace(path, flag);
}

void shift_left(int32_t& result, int32_t& value, int32_t& count) {
  // Shifting as unsigned keeps bits that reach or pass the sign position well defined. Only the
  // low five bits of the count are used: 33 shifts by 1.
  result = static_cast<int32_t>(static_cast<uint32_t>(value) << (count & 31));
}

// The shift keeps the sign: -16 shifted by 2 gives -4.
void shift_right(int32_t& result, int32_t& value, int32_t& count) { result = value >> (count & 31); }

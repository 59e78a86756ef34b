// The print tags: read from their ini section, evaluated as field
// expressions and drawn as painter text on each printer page, so that a PDF
// keeps them as text.
#include "print/print_tags.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "display/upcalls.h"
#include "dwgread/field_expressions.h"
#include "graphics/device_context.h"
#include "graphics/painter_device_context.h"
#include "platform/qt_text.h"
#include "print/page_geometry.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/printcmd_ini.h"
#include "print/printer_output.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/trace.h"
#include "text/ttf_fonts.h"

namespace {

constexpr int32_t kTagTextLength = 512;
constexpr int32_t kTagFaceLength = 31;
// A tag of no size set gets the height the font would be given by default.
constexpr int32_t kTagDefaultPoints = 12;
constexpr int32_t kTagHeaderNumber = -1;  // "H": printed half a line below the top edge

int32_t g_tag_at_bottom = 0;  // the last tag drawn stands at the bottom of the page

enum class TagSide { Left, Right, Centre };

TagSide tag_side(int32_t align) {
  if ((align & 6) == 6) return TagSide::Centre;
  if ((align & 6) == 2 || (align & 256) != 0) return TagSide::Right;
  return TagSide::Left;
}

// The tag's key: the key character after the name ("line" + "H").
std::string tag_key(const char* name, char c) { return std::string(name) + c; }

// "red,green,blue", each as the colour macro takes it (its low byte);
// anything that does not give three numbers is black.
void read_tag_colour(const char* text, PrintTag& tag) {
  int r = 0, g = 0, b = 0;
  if (std::sscanf(text, "%d,%d,%d", &r, &g, &b) != 3) r = g = b = 0;
  tag.red = r & 0xff;
  tag.green = g & 0xff;
  tag.blue = b & 0xff;
}

// The tag's font at the printer's resolution (pixels of the engine's
// printer units): its face through the face matching, bold or the current
// weight, italic and underline; with an empty face the current face at its
// default height.
QFont tag_font(const PrintTag& tag, const DeviceContext& dc) {
  const QFont& current = dc.font();
  QFont font = current;
  int32_t points = tag.size > 0 ? tag.size : kTagDefaultPoints;
  if (tag.face.empty()) {
    points = kTagDefaultPoints;
  } else {
    const std::string family = ttf_family_for_face(tag.face);
    font.setFamily(QString::fromStdString(family.empty() ? tag.face : family));
  }
  font.setWeight(tag.bold != 0 ? QFont::Bold : current.weight());
  font.setItalic(tag.italic != 0);
  font.setUnderline(tag.underline != 0);
  int32_t dpi_x = 0, dpi_y = 0;
  get_printer_dpi(dpi_x, dpi_y);
  // The height in printer pixels, rounded as MulDiv rounds.
  const int32_t pixels = static_cast<int32_t>((int64_t(points) * std::max(dpi_y, 1) + 36) / 72);
  font.setPixelSize(std::max(pixels, 1));
  return font;
}

}  // namespace

char print_tag_key(int32_t number) {
  if (number == -2) return 'T';
  if (number == -1) return 'H';
  if (number >= 0 && number <= 9) return static_cast<char>('0' + number);
  return '\0';
}

void select_tags_ini(int32_t command_settings) {
  if (command_settings == 1) {
    ini_set_file(printcmd_ini_path().c_str());
    ini_set_section("PrintTags");
    if (ini_get_int("PrintTagsThisFile", 0) != 0) return;
  }
  ini_set_file(main_ini_path().c_str());
  ini_set_section("PrintTags");
}

int32_t read_print_tag(int32_t command_settings, int32_t number, PrintTag& tag, int32_t raw) {
  tag = PrintTag{};
  const char c = print_tag_key(number);
  if (c == '\0') return 0;
  select_tags_ini(command_settings);
  const int32_t enable = ini_get_int(std::string(1, c).c_str(), 0);
  if (enable == 0) return 0;
  char text[kTagTextLength + 1] = {};
  ini_get_string(tag_key("line", c).c_str(), "", text, sizeof text);
  if (text[0] == '\0') return enable;
  char face[kTagFaceLength + 1] = {};
  ini_get_string(tag_key("font", c).c_str(), "Courier New", face, sizeof face);
  tag.face = face;
  tag.align = ini_get_int(tag_key("align", c).c_str(), 0);
  tag.pos = ini_get_int(tag_key("pos", c).c_str(), 0);
  tag.size = ini_get_int(tag_key("size", c).c_str(), 14);
  tag.bold = ini_get_int(tag_key("bold", c).c_str(), 0) != 0 ? 1 : 0;
  tag.italic = ini_get_int(tag_key("italic", c).c_str(), 0) != 0 ? 1 : 0;
  tag.underline = ini_get_int(tag_key("underline", c).c_str(), 0) != 0 ? 1 : 0;
  char rgb[64] = {};
  ini_get_string(tag_key("rgb", c).c_str(), "0,0,0", rgb, sizeof rgb);
  read_tag_colour(rgb, tag);
  if (raw != 0) {
    tag.text = text;
    return enable;
  }
  // The evaluation works in bounded areas: a longer result is cut there.
  char evaluated[kFieldArea] = {};
  const int32_t rc = diesel_eval(text, evaluated);
  if (rc != 0) ctrace_printf("read_print_tag %c: expression error %d\n", c, rc);
  tag.text = evaluated;
  return enable;
}

int32_t print_tag_angle(int32_t pos) {
  const int32_t size = std::abs(pos);
  if (size > 999) return size % 1000;
  return pos == 0 || pos == 1 ? 0 : 90;
}

int32_t print_tag_alignment(int32_t align) { return (align & 7) == 1 ? align + 5 : align; }

void place_print_tag(int32_t number, int32_t align, int32_t pos, int32_t w, int32_t h, int32_t cx, int32_t cy,
                     int32_t& x, int32_t& y) {
  const TagSide side = tag_side(print_tag_alignment(align));
  if (pos == 0 || pos == 1) {
    x = side == TagSide::Right ? w : side == TagSide::Centre ? w / 2 : 0;
    if (pos == 1) {
      y = h - cy;
    } else {
      y = number == kTagHeaderNumber ? cy / 2 : 0;
    }
    return;
  }
  if (std::abs(pos) >= 1000) {
    x = w / 2;
    y = h / 2;
    return;
  }
  y = side == TagSide::Right ? 0 : side == TagSide::Centre ? h / 2 : h;
  x = pos == 2 ? 0 : w - cy;
}

void draw_print_tag(int32_t number, const PrintTag& tag) {
  g_tag_at_bottom = tag.pos == 1 ? 1 : 0;
  DeviceContext* dc = print_job.printer_dc;
  if (!dc) return;
  ContextPainter painter(*dc);
  if (!painter.active()) return;
  QPainter& p = *painter;
  const int32_t align = print_tag_alignment(tag.align);
  const QFont font = tag_font(tag, *dc);
  p.setFont(font);
  const QFontMetricsF metrics(font, p.device());
  const QString text = from_cp1252(tag.text);
  const double advance = metrics.horizontalAdvance(text);
  const auto cx = static_cast<int32_t>(advance + 0.5);
  const auto cy = static_cast<int32_t>(metrics.ascent() + metrics.descent() + 0.5);
  int32_t x = 0, y = 0;
  place_print_tag(number, tag.align, tag.pos, print_job.printable_w, print_job.printable_h, cx, cy, x, y);
  // The reference point is the text's aligned point; the text turns about it.
  const TagSide side = tag_side(align);
  const double dx = side == TagSide::Right ? -advance : side == TagSide::Centre ? -advance / 2 : 0.0;
  const int32_t vertical = align & 24;  // top, bottom (8) or baseline (24)
  const double baseline = vertical == 24 ? 0.0 : vertical == 8 ? -metrics.descent() : metrics.ascent();
  p.setClipping(false);
  p.translate(x, y);
  p.rotate(-print_tag_angle(tag.pos));
  p.setPen(QColor(tag.red, tag.green, tag.blue));
  p.setBrush(Qt::NoBrush);
  p.drawText(QPointF(dx, baseline), text);
}

void print_tags_on_page() {
  DeviceContext* dc = print_job.printer_dc;
  if (!dc || print_job.to_printer == 0) return;
  dc->clear_clip();
  clear_page_clip();
  g_tag_at_bottom = 0;
  // The fields name the drawing on the page (a run over several drawings
  // loads each in turn); the names they had come back afterwards.
  const std::string prefix = diesel_var(0), name = diesel_var(1);
  std::string path;
  if (get_current_drawing_name(path) != 0 && !path.empty()) set_diesel_path_vars(path.c_str());
  const int32_t command_settings = print_command_settings();
  for (int32_t number = kFirstPrintTag; number <= kLastPrintTag; ++number) {
    PrintTag tag;
    if (read_print_tag(command_settings, number, tag, 0) != 0 && !tag.text.empty()) draw_print_tag(number, tag);
  }
  set_diesel_var(0, prefix.c_str());
  set_diesel_var(1, name.c_str());
}

int32_t print_tag_at_bottom() { return g_tag_at_bottom; }

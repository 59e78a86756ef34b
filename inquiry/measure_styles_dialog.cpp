// Measure > Styles / Pens (dialog 5770): the dimension pen, the label text
// pen and background, the arrowhead, the extension lines and each label
// kind's border and blank background, with a preview of a dimension, a path
// and a hatched area that follows every change. OK writes the choices to
// the user ini and hands the pens to the engine; Cancel puts every value
// back as it was when the dialog opened.
#include "inquiry/measure_styles_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <cmath>
#include <memory>

#include "display/upcalls.h"
#include "inquiry/inquiry_commands.h"
#include "inquiry/measure_settings.h"
#include "inquiry/pen_pickers.h"
#include "inquiry/upcalls.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/upcalls.h"

namespace {

// Lets the user edit the measurement styles live: each accepted choice goes straight into the
// global settings or working pens, and the preview repaints from those same globals. A snapshot
// taken before the controls are connected is what allows every ending other than OK to undo the
// edits. Refused colour pairs never reach the working values. OK stores the pens, writes the ini
// file and then passes the pens on, in that order. In the preview each label text is drawn first,
// because the lines around it are placed from the rectangle it returns.
constexpr int32_t kDialog = 5770, kPreviewFrame = 5779;
constexpr int32_t kDimPenPicker = 527, kTextPenPicker = 528, kTextBackgroundPicker = 529, kArrowheadList = 530;
constexpr int32_t kExtensionLines = 5778;
constexpr int32_t kFirstArrowheadName = 5785, kArrowheadStyles = 4;
constexpr int32_t kSameColours = 1318;
constexpr int32_t kBlackOnNone = 1314, kWhiteOnNone = 1315, kBlackWhiteOnBlack = 1316, kBlackWhiteOnWhite = 1317;
constexpr int32_t kBlackPen = 257, kWhitePen = 258, kBlackWhite = 7;

// The eleven settings the dialog edits, kept for Cancel.
struct StyleValues {
  // The initialisers read the live values when an object is constructed, so declaring one takes
  // the snapshot. It has to exist before any handler can change a value.
  MeasureSettings measure = measure_settings;
  int32_t pen = working_dim_pen(), text_pen = working_dim_text_pen(), text_bg = working_dim_text_bg();
  int32_t arrow_head = get_arrow_head();
  // Puts back just the fields this dialog edits. The rest of the saved structure, such as units
  // and scale, is left as it stands now.
  void put_back() const {
    MeasureSettings& s = measure_settings;
    s.border_dim = measure.border_dim;
    s.border_path = measure.border_path;
    s.border_area = measure.border_area;
    s.blank_dim = measure.blank_dim;
    s.blank_path = measure.blank_path;
    s.blank_area = measure.blank_area;
    s.extension_lines = measure.extension_lines;
    working_dim_pen() = pen;
    working_dim_text_pen() = text_pen;
    working_dim_text_bg() = text_bg;
    set_arrow_head(arrow_head);
  }
};

// Cuts off the fraction, while rounded_int goes to the nearest whole number: 38.74 gives 38 here
// and 39 there. Swapping them moves parts of the preview by a pixel.
int whole(double v) { return int(v); }
int rounded_int(double v) { return int(std::lround(v)); }
// One past the last column, unlike QRect::right(): a rectangle at 10 with width 5 gives 15, not
// 14. The sample lines start there, just outside the label.
int right_of(const QRect& r) { return r.left() + r.width(); }
int bottom_of(const QRect& r) { return r.top() + r.height(); }

void fill_triangle(QPainter& dc, QPoint a, QPoint b, QPoint c) { dc.drawPolygon(QPolygon({a, b, c})); }

// The tips lie on the line's ends and the bodies point inwards. With d = 20 and length 0.95 each
// head reaches 19 pixels in and is 10 high on either side of the line.
void draw_arrows_filled(QPainter& dc, int xl, int xr, int ym, int d, double length) {
  const int reach = whole(length * d);
  fill_triangle(dc, {xl, ym}, {xl + reach, ym - d / 2}, {xl + reach, ym + d / 2});
  fill_triangle(dc, {xr, ym}, {xr - reach, ym - d / 2}, {xr - reach, ym + d / 2});
}

void draw_arrows_oblique(QPainter& dc, int xl, int xr, int ym, int d) {
  // Each stroke is a thin slanted bar centred on the line's end. For x = 100, ym = 50 and d = 10
  // its corners are (94,54), (96,56), (106,46) and (104,44), rising to the right.
  const int e = d / 2;
  for (int x : {xl, xr})
    dc.drawPolygon(QPolygon(
        {QPoint(x - e - 1, ym + e - 1), QPoint(x - e + 1, ym + e + 1), QPoint(x + e + 1, ym - e + 1), QPoint(x + e - 1, ym - e - 1)}));
}

void use_pen(QPainter& dc, int32_t colour, int width) {
  dc.setPen(QPen(preview_pen_colour(colour), width));
  dc.setBrush(Qt::NoBrush);
}

// The dimension line from both ends to the label, its extension lines and
// its arrowheads.
void draw_dimension_sample(QPainter& dc, int w, int h, const QRect& label) {
  const int32_t pen = working_dim_pen();
  use_pen(dc, pen, 1);
  // Twice the label's middle, and also the measure for the other sizes. A label from 10 to 30
  // gives s = 40: the line lies at 20, the extension lines start at 14, and style 0 has d = 12
  // with a reach of 11.
  const int s = label.top() + bottom_of(label);
  const int ym = rounded_int(0.5 * s);
  const int xl = rounded_int(0.075 * w);
  const int xr = w - xl;
  dc.drawLine(xl, ym, label.left(), ym);
  dc.drawLine(xr, ym, right_of(label), ym);
  if (measure_settings.extension_lines != 0) {
    const int yt = label.top() + rounded_int(0.1 * s);
    const int yb = rounded_int(0.35 * h);
    dc.drawLine(xl, yt, xl, yb);
    dc.drawLine(xr, yt, xr, yb);
  }
  // The heads are filled without an outline, which would make them larger. Style 3 reaches the
  // default branch and draws none.
  dc.setPen(Qt::NoPen);
  dc.setBrush(preview_pen_colour(pen));
  switch (get_arrow_head()) {
    case 0: draw_arrows_filled(dc, xl, xr, ym, whole(0.3 * s), 0.95); break;
    case 1: draw_arrows_filled(dc, xl, xr, ym, whole(0.15 * s), 2.5); break;
    case 2: draw_arrows_oblique(dc, xl, xr, ym, whole(0.3 * s)); break;
    default: break;
  }
  dc.setBrush(Qt::NoBrush);
}

// An outlined rectangle across the lower part, hatched diagonally.
void draw_area_sample(QPainter& dc, int w, int h) {
  const int32_t pen = working_dim_pen();
  const int top = whole(0.65 * h), bottom = whole(0.95 * h);
  use_pen(dc, pen, 2);
  dc.drawRect(QRect(QPoint(10, top), QPoint(w - 10, bottom)));
  use_pen(dc, pen, 1);
  dc.save();
  // Keeps the hatch inside the frame, since its lines start and end beyond the sides. The save and
  // restore around it lift the clip again for the labels drawn later.
  dc.setClipRect(QRect(QPoint(10, top), QPoint(w - 11, bottom - 1)));
  const int depth = bottom - top;
  // Lines run down to the left, so starting points go on past the right edge until the lower end
  // has left the picture too. In a 298 x 218 preview depth is 66 and x runs from 22 to 358.
  for (int x = 22; x - depth <= w; x += 12) dc.drawLine(x, top, x - depth, top + depth);
  dc.restore();
}

// A path running to the label from both sides, with a tick and a filled
// head at its two ends.
void draw_path_sample(QPainter& dc, int w, const QRect& label) {
  const int32_t pen = working_dim_pen();
  use_pen(dc, pen, 2);
  const int ym = rounded_int(0.5 * (label.top() + bottom_of(label)));
  const int x1 = whole(0.28 * w), x2 = whole(0.72 * w), rise = whole(0.15 * w);
  dc.drawLine(x1, ym, label.left(), ym);
  dc.drawLine(x1, ym, whole(0.13 * w), ym + rise);
  dc.drawLine(x2, ym, right_of(label), ym);
  dc.drawLine(x2, ym, whole(0.87 * w), ym - rise);
  use_pen(dc, pen, 1);
  const int m = rounded_int(0.22 * label.height());
  const int xs = rounded_int(0.13 * w), xe = rounded_int(0.87 * w), dy = rounded_int(0.15 * w);
  dc.drawLine(xs - m, ym + dy - m, xs + m, ym + dy + m);
  dc.drawLine(xe - m, ym - dy - m, xe + m, ym - dy + m);
  dc.setPen(Qt::NoPen);
  dc.setBrush(preview_pen_colour(pen));
  const int k = whole(0.45 * label.height());
  // The right angle sits on the path's end, with one leg level and one upright. As the path leaves
  // at 45 degrees, it runs through the middle of the head; the other end is the same shape turned
  // round.
  fill_triangle(dc, {xs, ym + dy}, {xs + k, ym + dy}, {xs, ym + dy - k});
  fill_triangle(dc, {xe, ym - dy}, {xe - k, ym - dy}, {xe, ym - dy + k});
  dc.setBrush(Qt::NoBrush);
}

// The arrowhead list's picture of a style, as black strokes on the item.
QIcon arrowhead_icon(int32_t style, int s) {
  QPixmap picture(s + 4, s);
  picture.fill(Qt::transparent);
  QPainter dc(&picture);
  dc.setPen(Qt::NoPen);
  dc.setBrush(Qt::black);
  switch (style) {
    case 0: fill_triangle(dc, {2, 2}, {2, s - 4}, {s - 4, (2 + s - 4) / 2}); break;
    case 1: fill_triangle(dc, {2, 3}, {2, s - 6}, {s + 2, (3 + s - 6) / 2}); break;
    case 2:
      dc.setPen(QPen(Qt::black, 1));
      dc.drawLine(2, s - 2, s - 1, 1);
      break;
    default: break;
  }
  return QIcon(picture);
}

void fill_arrowhead_combo(QComboBox* list) {
  list->clear();
  const int s = QFontMetrics(list->font()).height() + 1;
  // The style number is stored as the item's data, which is how the dialog finds the current style
  // and reads the chosen one.
  for (int32_t style = 0; style < kArrowheadStyles; ++style)
    list->addItem(arrowhead_icon(style, s), QString::fromLatin1(res_text(kFirstArrowheadName + style)), style);
  list->setIconSize(QSize(s + 4, s));
}

// A refused choice: its text in the status line with the beep, the picker
// back on the colour kept, focused.
void refuse(QDialog* d, QComboBox* picker, int32_t text, int32_t kept) {
  dlg_status_beep(d, res_text(text));
  // Setting the index from code does not emit activated, so the picker's handler does not run
  // again and clear the message just shown.
  select_picker_colour(picker, kept);
  picker->setFocus();
}

// The text pen t over the text background b: the text refusing it, or 0.
int32_t text_pen_refusal(int32_t t, int32_t b) {
  // A background of 0 means none. Equal colours are tested first, so that message wins over the
  // more specific ones below.
  if (t == b) return kSameColours;
  if (t == kBlackPen && b == 0) return kBlackOnNone;
  if (t == kWhitePen && b == 0) return kWhiteOnNone;
  return 0;
}

int32_t background_refusal(int32_t b, int32_t t) {
  if (b == t) return kSameColours;
  if (b == kBlackPen && t == kBlackWhite) return kBlackWhiteOnBlack;
  if (b == kWhitePen && t == kBlackWhite) return kBlackWhiteOnWhite;
  return 0;
}

// Writes the live globals, not the pickers, so the chosen pens must be stored before this is
// called. Each write goes to the section set last.
void write_styles() {
  const MeasureSettings& s = measure_settings;
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Measurement");
  ini_write_int("TextBorderDim", s.border_dim);
  ini_write_int("TextBorderPath", s.border_path);
  ini_write_int("TextBorderArea", s.border_area);
  ini_write_int("TextBlankBgDim", s.blank_dim);
  ini_write_int("TextBlankBgPath", s.blank_path);
  ini_write_int("TextBlankBgArea", s.blank_area);
  ini_write_int("DimExtensionLines", s.extension_lines);
  ini_set_section("Markup");
  ini_write_int("DimPen", working_dim_pen());
  ini_write_int("DimTextPen", working_dim_text_pen());
  ini_write_int("DimTextBG", working_dim_text_bg());
  ini_write_int("ArrowHead", get_arrow_head());
}

}  // namespace

void measure_styles_preview(QPainter& dc, int w, int h) {
  const MeasureSettings& s = measure_settings;
  const int32_t pen = working_dim_pen(), text = working_dim_text_pen(), background = working_dim_text_bg();
  dc.save();
  draw_sample_background(dc, w, h);
  dc.setFont(create_preview_font(dc.device(), 13));
  QRect label;
  // Fills in label with the text's rectangle, which the dimension lines are then fitted to. The
  // variable is reused for the next texts, so each sample must follow its own.
  draw_sample_text(dc, w, h, "80.25", 0.05, text, s.blank_dim, background, s.border_dim, pen, label);
  draw_dimension_sample(dc, w, h, label);
  draw_area_sample(dc, w, h);
  // Comes after the hatch so that a blank background covers it. Without one the hatch would show
  // through, so the branch below clears the rectangle found here and draws the text a second time.
  draw_sample_text(dc, w, h, "1120.0", 0.75, text, s.blank_area, background, s.border_area, pen, label);
  if (s.blank_area == 0) {
    // The hatch stops at the label.
    restore_sample_background(dc, label);
    draw_sample_text(dc, w, h, "1120.0", 0.75, text, s.blank_area, background, s.border_area, pen, label);
  }
  dc.setFont(create_preview_font(dc.device(), 10));
  draw_sample_text(dc, w, h, "101.50", 0.45, text, s.blank_path, background, s.border_path, pen, label);
  draw_path_sample(dc, w, label);
  dc.restore();
}

int32_t measure_styles_dlg(QWidget* owner) {
  std::unique_ptr<QDialog> dialog(create_dialog(kDialog, owner));
  // A dialog that cannot be built, or that lacks one of its four lists, reports the same 2 as
  // Cancel; nothing has been changed by then.
  if (!dialog) return 2;
  QDialog* d = dialog.get();
  d->setWindowTitle(QString::fromLatin1(res_text(kDialog)));
  for (int32_t id = 5771; id <= 5781; ++id)
    if (dialog_item(d, id) != nullptr && find_res_string(id) != nullptr) dlg_set_text(d, id, res_text(id));
  dlg_set_button_texts(d, 1, 1, 0);
  const StyleValues before;

  auto* pen = qobject_cast<QComboBox*>(dialog_item(d, kDimPenPicker));
  auto* text = qobject_cast<QComboBox*>(dialog_item(d, kTextPenPicker));
  auto* background = qobject_cast<QComboBox*>(dialog_item(d, kTextBackgroundPicker));
  auto* arrows = qobject_cast<QComboBox*>(dialog_item(d, kArrowheadList));
  if (!pen || !text || !background || !arrows) return 2;
  fill_pen_combo(pen, false);
  fill_pen_combo(text, false);
  fill_pen_combo(background, true);
  select_picker_colour(pen, working_dim_pen());
  select_picker_colour(text, working_dim_text_pen());
  select_picker_colour(background, working_dim_text_bg());
  fill_arrowhead_combo(arrows);
  arrows->setCurrentIndex(arrows->findData(get_arrow_head()));
  QWidget* preview = create_sample_preview(d, kPreviewFrame, [](QPainter& dc, int w, int h) {
    measure_styles_preview(dc, w, h);
  });
  const auto redraw = [preview] {
    if (preview) preview->update();
  };

  MeasureSettings& s = measure_settings;
  // The pointers lead into the global settings, so they stay valid for as long as the handlers can
  // run.
  const std::pair<int32_t, int32_t*> flags[] = {{777, &s.border_dim},  {778, &s.border_path}, {779, &s.border_area},
                                                {774, &s.blank_dim},   {775, &s.blank_path},  {776, &s.blank_area},
                                                {kExtensionLines, &s.extension_lines}};
  for (const auto& [id, flag] : flags) {
    auto* box = qobject_cast<QCheckBox*>(dialog_item(d, id));
    if (!box) continue;
    box->setChecked(*flag != 0);
    int32_t* f = flag;
    // Reacts to clicks only, so the setChecked above does not flip the flag. The stored value is
    // toggled rather than the box read, and any nonzero value turns into 0.
    QObject::connect(box, &QCheckBox::clicked, d, [f, redraw] {
      *f = *f != 0 ? 0 : 1;
      redraw();
    });
  }

  QObject::connect(pen, &QComboBox::activated, d, [d, pen, redraw] {
    dlg_clear_text(d, kDialogStatusControl);
    working_dim_pen() = picker_colour(pen);
    redraw();
  });
  QObject::connect(text, &QComboBox::activated, d, [d, text, redraw] {
    dlg_clear_text(d, kDialogStatusControl);
    const int32_t t = picker_colour(text);
    // The new pen is checked against the stored background before it is stored, so after a refusal
    // the old pen is still there to be shown again.
    if (const int32_t refusal = text_pen_refusal(t, working_dim_text_bg())) {
      refuse(d, text, refusal, working_dim_text_pen());
      return;
    }
    working_dim_text_pen() = t;
    redraw();
  });
  QObject::connect(background, &QComboBox::activated, d, [d, background, redraw] {
    dlg_clear_text(d, kDialogStatusControl);
    const int32_t b = picker_colour(background);
    if (const int32_t refusal = background_refusal(b, working_dim_text_pen())) {
      refuse(d, background, refusal, working_dim_text_bg());
      return;
    }
    working_dim_text_bg() = b;
    redraw();
  });
  QObject::connect(arrows, &QComboBox::activated, d, [arrows, redraw] {
    set_arrow_head(arrows->currentData().toInt());
    redraw();
  });

  if (auto* ok = qobject_cast<QAbstractButton*>(dialog_item(d, 1))) {
    QObject::connect(ok, &QAbstractButton::clicked, d, [d, pen, text, background] {
      const int32_t t = picker_colour(text), b = picker_colour(background);
      // The pickers are read afresh and may hold a pair that no handler has checked, so equal
      // colours are stopped here as well and the dialog stays open.
      if (t == b) {
        dlg_status_beep(d, res_text(kSameColours));
        background->setFocus();
        return;
      }
      working_dim_pen() = picker_colour(pen);
      working_dim_text_pen() = t;
      working_dim_text_bg() = b;
      // Must follow the three assignments, since it reads the working values.
      write_styles();
      restore_markup_pens();
      refresh_markup_pens();
      d->done(1);
    });
  }
  if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(d, 2)))
    QObject::connect(cancel, &QAbstractButton::clicked, d, [d] { d->done(2); });
  // Closing with Escape or the window's button ends exec with 0. That counts as 2, so the edits
  // are undone there too.
  const int32_t result = d->exec() == 1 ? 1 : 2;
  if (result == 2) before.put_back();
  return result;
}

void measure_styles_dialog() {
  // Loads before the dialog takes its snapshot, so that both the controls and a later undo start
  // from the user's stored styles. The picker flag stays set for the whole modal run.
  load_measure_settings_c();
  set_picker_dialog_open(1);
  measure_styles_dlg(frame_window());
  set_picker_dialog_open(0);
}

// The pen pickers, the sample preview with its light/dark toggle, and the
// preview drawing helpers shared by the settings dialogs.
#include "inquiry/pen_pickers.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <cmath>
#include <utility>

#include "documents/upcalls.h"
#include "inquiry/upcalls.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"

namespace {

// Pairs a colour number with the RGB drawn for it. The table is addressed by position, not by
// number: position 7 holds colour 257 and position 9 holds colour 8. Names and the black and white
// constants go by position too, so reordering entries means changing those as well.
struct PickerColour {
  int32_t number;
  int red, green, blue;
};
// Colour 258 (white) is drawn as colour 7's white.
constexpr PickerColour kColours[kPickerColours] = {
    {1, 255, 0, 0},     {2, 255, 255, 0},   {3, 0, 255, 0},     {4, 0, 255, 255},   {5, 0, 0, 255},
    {6, 255, 0, 255},   {7, 255, 255, 255}, {257, 0, 0, 0},     {258, 255, 255, 255}, {8, 70, 70, 70},
    {9, 150, 150, 150}, {150, 0, 163, 255}, {134, 0, 202, 202}, {106, 0, 163, 65},  {40, 255, 212, 0},
    {181, 188, 163, 255}, {11, 255, 163, 163}, {234, 202, 0, 128}, {54, 202, 202, 0}, {43, 229, 210, 146},
    {41, 255, 234, 163}, {61, 234, 255, 163},
};
constexpr int32_t kBlackPosition = 7, kWhitePosition = 8;
constexpr int32_t kFirstColourName = 1600, kNoBackgroundName = 1599;
constexpr int kToggleWidth = 25, kToggleHeight = 27;

int32_t picker_dialog_flag = 0;
// One state for the whole program, 0 light and 1 dark. The toggle, the background fills and
// preview_pen_colour all read it, so they agree within a repaint.
int32_t sample_dark = 0;

// Marks a combo box as a text-background picker.
constexpr const char* kTextBackgroundProperty = "vt_text_background";

bool is_text_background(const QComboBox* combo) {
  return combo != nullptr && combo->property(kTextBackgroundProperty).toBool();
}

// Names follow the table order from string 1600, so position 3 reads string 1603. Only the split
// position of a text-background picker leaves that run and reads 1599.
QString colour_name(int32_t position, bool text_background) {
  const int32_t id = text_background && position == kBlackWhitePosition ? kNoBackgroundName : kFirstColourName + position;
  return QString::fromLatin1(res_text(id));
}

// The swatch of a position: position 6 split in black and white halves
// (white first in a text-background picker).
void paint_swatch(QPainter& dc, const QRect& square, int32_t position, bool text_background) {
  if (position == kBlackWhitePosition) {
    const int half = square.width() / 2;
    const QRect left(square.left(), square.top(), half, square.height());
    // The right half takes the remainder, so an odd width leaves no gap: a width of 15 gives 7 and
    // 8.
    const QRect right(square.left() + half, square.top(), square.width() - half, square.height());
    const int32_t first = text_background ? kWhitePosition : kBlackPosition;
    const int32_t second = text_background ? kBlackPosition : kWhitePosition;
    dc.fillRect(left, picker_position_colour(first));
    dc.fillRect(right, picker_position_colour(second));
  } else {
    dc.fillRect(square, picker_position_colour(position));
  }
  dc.setPen(QPen(Qt::black, 1));
  dc.setBrush(Qt::NoBrush);
  // A one-pixel outline from drawRect extends one pixel past the rectangle's width and height, so
  // it is shrunk to stay inside the swatch.
  dc.drawRect(square.adjusted(0, 0, -1, -1));
}

// Paints a picker item: the background (highlighted when selected), a
// square swatch one dialog unit from the left, the name after it, and the
// focus rectangle.
class PenItemDelegate : public QStyledItemDelegate {
 public:
  PenItemDelegate(QComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

  void paint(QPainter* dc, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette& pal = option.palette;
    dc->save();
    dc->fillRect(r, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    int32_t d = 0, unused = 0;
    dlg_units_to_pixels(1, 0, d, unused);
    const int s = r.height() - 2;
    // The colour position travels as the item's user data, as fill_pen_combo stored it, so
    // painting doesn't depend on the row number.
    const int32_t position = index.data(Qt::UserRole).toInt();
    const bool background = is_text_background(combo_);
    paint_swatch(*dc, QRect(r.left() + d, r.top() + 1, s, s), position, background);
    dc->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    // The name starts five pixels after the swatch, and its width is cut by the same amount so
    // that it ends at the item's right edge.
    const QRect text(r.left() + d + s + 5, r.top(), r.width() - (d + s + 5), r.height());
    dc->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, colour_name(position, background));
    if ((option.state & QStyle::State_HasFocus) != 0) {
      dc->setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
      dc->drawRect(r.adjusted(0, 0, -1, -1));
    }
    dc->restore();
  }

  // One pixel higher than the dialog font.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(QFontMetrics(option.font).height() + 1);
    return size;
  }

 private:
  QComboBox* combo_;
};

QIcon swatch_icon(int32_t position, bool text_background) {
  QPixmap picture(14, 14);
  picture.fill(Qt::transparent);
  QPainter dc(&picture);
  paint_swatch(dc, QRect(0, 0, 14, 14), position, text_background);
  return QIcon(picture);
}

// The toggle's two pictures: a white square for the light sample, a black
// one for the dark.
QIcon toggle_icon(bool dark) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter dc(&picture);
  dc.fillRect(QRect(1, 1, 14, 14), dark ? Qt::black : Qt::white);
  dc.setPen(QPen(Qt::gray, 1));
  dc.drawRect(QRect(1, 1, 13, 13));
  return QIcon(picture);
}

// Sets the button from sample_dark rather than from its own click state; checked means the light
// sample.
void show_toggle_state(QToolButton* toggle) {
  toggle->setChecked(sample_dark == 0);
  toggle->setIcon(toggle_icon(sample_dark != 0));
}

// The box layout that holds a widget, searched from the dialog down.
QBoxLayout* layout_holding(QDialog* dialog, QWidget* widget, int& index) {
  for (QBoxLayout* box : dialog->findChildren<QBoxLayout*>()) {
    index = box->indexOf(widget);
    if (index >= 0) return box;
  }
  return nullptr;
}

// The preview: paints the owner's picture.
class SamplePreview : public QWidget {
 public:
  SamplePreview(QWidget* parent, std::function<void(QPainter&, int, int)> paint)
      : QWidget(parent), paint_(std::move(paint)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter dc(this);
    if (paint_) paint_(dc, width(), height());
  }

 private:
  std::function<void(QPainter&, int, int)> paint_;
};

}  // namespace

// A position outside the table falls back to position 0, which is colour 1.
int32_t picker_colour_number(int32_t position) {
  return kColours[position >= 0 && position < kPickerColours ? position : 0].number;
}

QColor picker_position_colour(int32_t position) {
  const PickerColour& c = kColours[position >= 0 && position < kPickerColours ? position : 0];
  return QColor(c.red, c.green, c.blue);
}

// Colour 7 contrasts with the sample: white on dark, black on light. Other colours look the same
// on both backgrounds.
QColor preview_pen_colour(int32_t colour) {
  if (colour == 7) return sample_dark != 0 ? Qt::white : Qt::black;
  return picker_position_colour(pen_colour_index(colour));
}

void fill_pen_combo(QComboBox* combo, bool text_background) {
  combo->clear();
  // The delegate and the two colour conversions look this mark up later, so it has to be set again
  // on every fill, also when false.
  combo->setProperty(kTextBackgroundProperty, text_background);
  for (int32_t p = 0; p < kPickerColours; ++p)
    combo->addItem(swatch_icon(p, text_background), colour_name(p, text_background), p);
  // The combo box keeps its delegate when it is refilled, so a new one is made only the first
  // time. The combo box is its parent and deletes it.
  if (dynamic_cast<PenItemDelegate*>(combo->itemDelegate()) == nullptr)
    combo->setItemDelegate(new PenItemDelegate(combo));
  combo->setCurrentIndex(0);
}

void select_picker_colour(QComboBox* combo, int32_t colour) {
  // Colour 0 selects the split position only in a text-background picker; elsewhere it goes
  // through pen_colour_index like the others. A position that isn't in the list clears the
  // selection, because findData then returns -1.
  const int32_t position =
      colour == 0 && is_text_background(combo) ? kBlackWhitePosition : pen_colour_index(colour);
  combo->setCurrentIndex(combo->findData(position));
}

// The reverse of select_picker_colour: the split position of a text-background picker reads as 0.
// With nothing selected the data converts to 0, so position 0 is used.
int32_t picker_colour(QComboBox* combo) {
  const int32_t position = combo->currentData().toInt();
  if (position == kBlackWhitePosition && is_text_background(combo)) return 0;
  return markup_colour(position);
}

void set_picker_dialog_open(int32_t flag) { picker_dialog_flag = flag; }
int32_t picker_dialog_open() { return picker_dialog_flag; }

int32_t sample_background_dark() { return sample_dark; }
void toggle_sample_background() { sample_dark = sample_dark != 0 ? 0 : 1; }

QWidget* create_sample_preview(QDialog* dialog, int32_t frame_id, std::function<void(QPainter&, int, int)> paint) {
  // Each new preview starts from the canvas colour, dropping whatever an earlier dialog had
  // toggled. This comes before show_toggle_state, which reads it.
  sample_dark = is_black_canvas() != 0 ? 1 : 0;
  QWidget* frame = dialog_item(dialog, frame_id);
  if (frame == nullptr) return nullptr;
  auto* preview = new SamplePreview(frame, std::move(paint));
  set_dialog_item_id(preview, kPreviewId);
  auto* inside = new QVBoxLayout(frame);
  inside->setContentsMargins(1, 1, 1, 1);
  inside->addWidget(preview);

  auto* toggle = new QToolButton(dialog);
  set_dialog_item_id(toggle, kSampleToggleId);
  toggle->setCheckable(true);
  toggle->setFixedSize(kToggleWidth, kToggleHeight);
  show_toggle_state(toggle);
  int index = 0;
  // The toggle goes directly after the frame in the layout that holds the frame. If none is found,
  // it stays a child of the dialog without a layout position.
  if (QBoxLayout* box = layout_holding(dialog, frame, index)) box->insertWidget(index + 1, toggle, 0, Qt::AlignRight);
  // Listens to clicked, not toggled: setChecked in show_toggle_state emits toggled and would call
  // back into this. With the preview as context, the connection ends when the preview is
  // destroyed.
  QObject::connect(toggle, &QToolButton::clicked, preview, [toggle, preview] {
    toggle_sample_background();
    show_toggle_state(toggle);
    preview->update();
  });
  return preview;
}

void draw_sample_background(QPainter& dc, int w, int h) {
  dc.fillRect(QRect(0, 0, w, h), sample_dark != 0 ? Qt::black : Qt::white);
}

void restore_sample_background(QPainter& dc, const QRect& rect) {
  dc.fillRect(rect, sample_dark != 0 ? Qt::black : Qt::white);
}

// Centres the text across w with its top at h * f and returns that top. The painter's font must be
// set beforehand, since all sizes come from its metrics. The box is stored in rect even when
// neither fill nor border is drawn.
int draw_sample_text(QPainter& dc, int w, int h, const QString& text, double f, int32_t text_colour, int32_t blank,
                     int32_t background, int32_t border, int32_t border_colour, QRect& rect) {
  const QFontMetrics metrics = dc.fontMetrics();
  const int a = metrics.horizontalAdvance(QLatin1Char('A'));
  // The padding scales with the letter A: an advance of 8 gives p = 9 and q = 4.
  const int p = int(std::lround(a * 1.125));
  const int q = p / 2;
  const int cx = metrics.horizontalAdvance(text);
  const int x0 = (w - cx) / 2;
  const int y0 = int(std::lround(h * f));
  const int dsc = metrics.descent();
  // With those values, w 100, h 60, f 0.5, a text 40 wide and a descent of 3, x0 and y0 are 30 and
  // the box is 48 by 18 at (26, 29).
  rect = QRect(x0 - q, y0 - q + dsc, cx + 2 * q, 2 * p);
  // Fill, border and text are drawn in this order, as a later fill would cover the others.
  // Background 0 takes the sample's own background colour.
  if (blank != 0) {
    const QColor fill = background != 0 ? preview_pen_colour(background) : (sample_dark != 0 ? Qt::black : Qt::white);
    dc.fillRect(rect, fill);
  }
  if (border != 0) {
    dc.save();
    dc.setPen(QPen(preview_pen_colour(border_colour), 2));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(rect);
    dc.restore();
  }
  dc.save();
  dc.setPen(preview_pen_colour(text_colour));
  // The text's top at y0, as the text's cell is placed.
  dc.drawText(x0, y0 + metrics.ascent(), text);
  dc.restore();
  return y0;
}

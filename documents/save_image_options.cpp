// The Save Image Options dialog (5120) and the Image Fit Calculator (5600):
// area, size, resolution, margin and line settings of an image of the view,
// kept in section "SaveImageUser" of the user ini. Input errors stay in the
// dialog (status line, beep, focus on the field); Cancel puts every setting
// back.
#include "documents/save_image_options.h"
#include "documents/save_image_settings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "display/upcalls.h"
#include "documents/document_kinds.h"
#include "documents/image_type_lists.h"
#include "documents/upcalls.h"
#include "graphics/device.h"
#include "graphics/rubber_boxes.h"
#include "graphics/upcalls.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/upcalls.h"

namespace {

// Lets the user choose the area, size, resolution, margin and lines of a saved image, in an
// options dialog and in a calculator opened from it. Both dialogs change the shared settings while
// the user types and hold a copy to restore from. The area lives in g_area and outlasts them.
// save_image_options loads the settings, computes the area and runs the dialog in a loop, because
// drawing a window on the view needs the dialog closed. Sizes come from apply_fit, which needs the
// area computed first, and a guard flag keeps the dialogs' own updates from counting as input.
constexpr int32_t kOptionsDialog = 5120, kCalculator = 5600;
constexpr int32_t kStatus = 114;
constexpr int32_t kAreaCombo = 229, kWindowButton = 113, kCorner1 = 124, kCorner2 = 136, kAreaWidth = 243,
                  kAreaHeight = 244;
constexpr int32_t kWidth = 206, kHeight = 207, kFitBox = 5131, kFitText = 265, kWidthLength = 222,
                  kHeightLength = 224, kMargin = 228, kDpi = 215, kInches = 5266, kMm = 5267;
constexpr int32_t kBackground = 230, kMinPixels = 144, kLineWeights = 824, kDarkenPens = 5278, kFitByDefault = 5134;
constexpr int32_t kFixedWidth = 5610, kScaledWidth = 5611, kMatchRaster = 5612, kUnitsCombo = 234,
                  kSelectionWidth = 259, kScale = 249, kScaledLength = 261, kPixelWidth = 262, kPixelHeight = 263,
                  kMarginUnit = 238, kMarginPixelText = 257, kDimensions = 250;
// Sizes are in pixels, and both ends of each range are allowed.
constexpr int32_t kMaxSize = 32000, kMinSize = 10, kMinDpi = 50, kMaxDpi = 2400;

SaveImageArea g_area;

QString latin(const std::string& text) { return QString::fromLatin1(text.c_str()); }
QString text_of(int32_t id) { return QString::fromLatin1(res_text(id)); }

// The result is null when the item is missing or of another class. Callers that use it unchecked
// depend on the dialog template having that control.
template <class W>
W* control(QDialog* d, int32_t id) {
  return qobject_cast<W*>(dialog_item(d, id));
}
// Only labels and line edits are written; other widgets are left alone. setText does not emit
// textEdited, so handlers on that signal do not run from here.
void set_text(QDialog* d, int32_t id, const std::string& text) {
  QWidget* w = dialog_item(d, id);
  if (auto* l = qobject_cast<QLabel*>(w)) l->setText(latin(text));
  else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(latin(text));
}
// The labels, boxes and buttons whose text is the string of their own id.
void label_controls(QDialog* d, std::initializer_list<int32_t> ids) {
  for (int32_t id : ids) {
    QWidget* w = dialog_item(d, id);
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text_of(id));
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text_of(id));
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text_of(id));
  }
}
// A whole number typed into an edit field, or false.
bool typed_number(QDialog* d, int32_t id, long& value) {
  // Combo boxes are read too, because the resolution field is an editable one. Empty text or "2.5"
  // returns false and leaves value at 0.
  QString text;
  if (auto* e = control<QLineEdit>(d, id)) text = e->text();
  else if (auto* c = control<QComboBox>(d, id)) text = c->currentText();
  bool ok = false;
  value = text.trimmed().toLong(&ok);
  return ok;
}
// Shows the message and moves the focus but closes nothing, so the caller must return without
// ending the dialog.
void refuse(QDialog* d, const std::string& message, int32_t focus) {
  set_text(d, kStatus, message);
  int32_t type = 0;
  beep(type);
  if (QWidget* w = dialog_item(d, focus)) w->setFocus();
}

// The DPI typed into combo 215 becomes the setting when it lies in 50 to
// 2400; otherwise the refusal shows and false is returned.
bool take_typed_dpi(QDialog* d, SaveImageSettings& s) {
  long dpi = 0;
  if (!typed_number(d, kDpi, dpi) || dpi < kMinDpi || dpi > kMaxDpi) {
    refuse(d, "Error: Resolution (DPI) must be in range 50 - 2400", kDpi);
    return false;
  }
  s.dpi = static_cast<int32_t>(dpi);
  return true;
}

bool raster_document() { return IS_RASTER_DOCUMENT() != 0; }

struct BaseRaster {
  double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
  int32_t pixel_width = 0, pixel_height = 0, dpi = 0;
};
BaseRaster base_raster() {
  BaseRaster b;
  GET_BASE_BITMAP_SIZE(b.x, b.y, b.width, b.height, b.pixel_width, b.pixel_height, b.dpi);
  return b;
}

// The fit rules for the fit type in force: the scaled size (types 0 and 2,
// type 2 also placing the raster's own image), or the height of the width.
void apply_fit() {
  SaveImageSettings& s = save_image_settings();
  // Type 1 keeps the width as given and derives the height. The other types compute both, so a
  // typed width would not survive them.
  if (s.fit_type == 1) {
    s.height = fit_height_for_width(s, g_area.corners, s.width);
    return;
  }
  fit_scaled_size(s, g_area.corners, raster_document(), s.width, s.height);
  // The offsets depend on the final size, the resolution and the view rotation, so they are
  // computed after the size.
  if (s.fit_type == 2) {
    const BaseRaster b = base_raster();
    int32_t rotation = 0;
    GET_VIEW_ROT(rotation);
    base_raster_offsets(g_area.corners, s.range, b.x, b.y, b.pixel_width, b.pixel_height, s.width, s.height, s.dpi,
                        rotation, g_area.offset_x, g_area.offset_y);
  }
}

// ---- Image Fit Calculator ----

class Calculator {
 public:
  // kept_ is copied through s_, so s_ must stay declared before kept_.
  explicit Calculator(QDialog* d) : d_(d), s_(save_image_settings()), kept_(s_) {}

  // The order matters: lists are filled and values shown before the signals are connected, and one
  // recompute at the end brings the displays in line with the settings.
  void start() {
    d_->setWindowTitle(text_of(kCalculator));
    label_controls(d_, {kFixedWidth, kScaledWidth, kMatchRaster, 5601, 5602, 5603, 5604, 5605, 5606, 5607, 5608, 5609});
    control<QPushButton>(d_, 1)->setText(text_of(4990));
    control<QPushButton>(d_, 2)->setText(text_of(4991));
    if (auto* units = control<QComboBox>(d_, kUnitsCombo)) units->addItems({text_of(5030), text_of(5031)});
    if (auto* unit = control<QComboBox>(d_, kMarginUnit))
      unit->addItems({text_of(5030), text_of(5031), text_of(5032)});
    control<QRadioButton>(d_, kMatchRaster)->setEnabled(raster_document());
    // Type 2 matches the open raster; without one the calculator falls back to fixed width.
    if (s_.fit_type == 2 && !raster_document()) s_.fit_type = 1;
    fill_dpi_combo(d_, s_.dpi);
    show_values();
    connect_controls();
    recompute();
  }
  void ok() {
    if (!take_typed_dpi(d_, s_)) return;
    recompute();
    // The units list is visible only for type 0, so with the other types the units go back to what
    // they were.
    if (s_.fit_type != 0) s_.drawing_units = kept_.drawing_units;
    d_->done(1);
  }
  // restore runs here and again after exec returns. It only copies saved values, so running it
  // twice changes nothing.
  void cancel() {
    restore();
    d_->done(2);
  }
  void restore() {
    s_.drawing_units = kept_.drawing_units;
    s_.margin_units = kept_.margin_units;
    s_.scale = kept_.scale;
    s_.width = kept_.width;
    s_.height = kept_.height;
    s_.margin_pixels = kept_.margin_pixels;
    s_.margin = kept_.margin;
    s_.fit_type = kept_.fit_type;
  }

 private:
  void show_values() {
    // While the flag is set, the handlers return at once. Otherwise filling one control could
    // recompute from others that are not filled yet.
    updating_ = true;
    control<QRadioButton>(d_, s_.fit_type == 1 ? kFixedWidth : s_.fit_type == 2 ? kMatchRaster : kScaledWidth)
        ->setChecked(true);
    control<QComboBox>(d_, kUnitsCombo)->setCurrentIndex(s_.drawing_units == 1 ? 1 : 0);
    // Trailing zeros and the point are then dropped: 2.5000 becomes 2.5 and 10.0000 becomes 10.
    // The trimming stops once the point is gone, so the zero of 10 stays.
    char scale[32];
    std::snprintf(scale, sizeof scale, "%.4lf", s_.scale);
    std::string text = scale;
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) text.pop_back();
    set_text(d_, kScale, text);
    set_text(d_, kPixelWidth, std::to_string(s_.width));
    control<QComboBox>(d_, kMarginUnit)->setCurrentIndex(s_.margin_units);
    show_margin_value();
    updating_ = false;
  }
  void show_margin_value() {
    // Unit 2 is a whole pixel count; units 0 and 1 are lengths and show three decimals.
    if (s_.margin_units == 2) {
      set_text(d_, kMargin, std::to_string(s_.margin_pixels));
    } else {
      char text[32];
      std::snprintf(text, sizeof text, "%.3lf", s_.margin);
      set_text(d_, kMargin, text);
    }
  }
  void connect_controls() {
    for (int32_t id : {kFixedWidth, kScaledWidth, kMatchRaster})
      QObject::connect(control<QRadioButton>(d_, id), &QRadioButton::toggled, d_, [this, id](bool on) {
        // Switching radio buttons fires toggled for the one going off as well; that call is
        // ignored, so a change is handled once.
        if (!on || updating_) return;
        s_.fit_type = id == kFixedWidth ? 1 : id == kMatchRaster ? 2 : 0;
        recompute();
      });
    QObject::connect(control<QComboBox>(d_, kUnitsCombo), &QComboBox::currentIndexChanged, d_, [this](int i) {
      if (updating_) return;
      s_.drawing_units = i == 1 ? 1 : 0;
      recompute();
    });
    QObject::connect(control<QComboBox>(d_, kMarginUnit), &QComboBox::currentIndexChanged, d_, [this](int unit) {
      if (updating_ || unit < 0) return;
      // The conversion needs the old unit, so it comes before margin_units is changed. The field
      // is then rewritten, because recompute reads the margin back from its text and would take
      // the old number in the new unit.
      s_.margin = convert_margin_value(s_.margin, s_.margin_pixels, s_.margin_units, unit, s_.dpi);
      s_.margin_units = unit;
      updating_ = true;
      show_margin_value();
      updating_ = false;
      recompute();
    });
    for (int32_t id : {kScale, kPixelWidth, kMargin})
      QObject::connect(control<QLineEdit>(d_, id), &QLineEdit::textEdited, d_, [this] { recompute(); });
    auto* dpi = control<QComboBox>(d_, kDpi);
    QObject::connect(dpi, &QComboBox::currentTextChanged, d_, [this] { recompute(); });
  }
  // Every change: the values typed, the fit rules, the displays.
  void recompute() {
    if (updating_) return;
    long dpi = 0;
    // A half-typed entry such as 2 on the way to 200 is not taken, and the last good resolution
    // stays in force. OK refuses it if it is still there.
    if (typed_number(d_, kDpi, dpi) && dpi >= kMinDpi && dpi <= kMaxDpi) s_.dpi = static_cast<int32_t>(dpi);
    const double margin = control<QLineEdit>(d_, kMargin)->text().trimmed().toDouble();
    if (margin >= 0.0) {
      if (s_.margin_units == 2) {
        s_.margin_pixels = fit_round(margin);
      } else {
        s_.margin = margin;
        // The pixel count depends on the resolution, which is why that field is read first.
        s_.margin_pixels = margin_pixels_from(margin, s_.margin_units, s_.dpi);
      }
    }
    bool ok = false;
    const double scale = control<QLineEdit>(d_, kScale)->text().trimmed().toDouble(&ok);
    if (ok && scale > 0.0) s_.scale = scale;
    long width = 0;
    // The width field counts only for type 1; the other types compute the width.
    if (s_.fit_type == 1 && typed_number(d_, kPixelWidth, width) && width >= kMinSize && width <= kMaxSize)
      s_.width = static_cast<int32_t>(width);
    apply_fit();
    show_displays();
  }
  void show_displays() {
    // Each type shows its own group of controls, and with type 2 both groups are hidden.
    const bool scaled = s_.fit_type == 0, fixed = s_.fit_type == 1;
    for (int32_t id : {5601, kUnitsCombo, 5607, kSelectionWidth, 5602, kScale, 5608, kScaledLength})
      dialog_item(d_, id)->setVisible(scaled);
    for (int32_t id : {5609, kPixelWidth, kPixelHeight}) dialog_item(d_, id)->setVisible(fixed);
    const double w = g_area.corners.width();
    set_text(d_, kSelectionWidth, calculator_length_text(w, s_.drawing_units));
    set_text(d_, kScaledLength, calculator_length_text(w * s_.scale, s_.drawing_units));
    set_text(d_, kPixelHeight, std::to_string(s_.height));
    char dims[64];
    std::snprintf(dims, sizeof dims, "%d  x  %d", s_.width, s_.height);
    set_text(d_, kDimensions, dims);
    set_text(d_, kWidthLength, pixels_as_length(s_.width, s_.dpi, s_.drawing_units));
    set_text(d_, kHeightLength, pixels_as_length(s_.height, s_.dpi, s_.drawing_units));
    // A margin already in pixels needs no equivalent; a length shows its pixel count beside the
    // field.
    if (s_.margin_units == 2) {
      set_text(d_, kMarginPixelText, "");
    } else {
      char text[64];
      std::snprintf(text, sizeof text, " =  %d  %s", s_.margin_pixels, res_text(5032));
      set_text(d_, kMarginPixelText, text);
    }
  }

  QDialog* d_;
  SaveImageSettings& s_;
  const SaveImageSettings kept_;
  bool updating_ = false;
};

// ---- Save Image Options ----

class OptionsDialog {
 public:
  // The area is copied along with the settings, because choosing another area here changes both.
  explicit OptionsDialog(QDialog* d) : d_(d), s_(save_image_settings()), kept_(s_), kept_area_(g_area) {}

  void start() {
    d_->setWindowTitle(text_of(kOptionsDialog));
    label_controls(d_, {5121, 5122, 5125, 5127, 5128, 5129, kFitBox, 5132, kFitByDefault, kInches, kMm, 5275, 5276,
                        kDarkenPens});
    control<QPushButton>(d_, 1)->setText(text_of(4990));
    control<QPushButton>(d_, 2)->setText(text_of(4991));
    control<QPushButton>(d_, kWindowButton)->setText(text_of(1164) + " <");
    control<QComboBox>(d_, kAreaCombo)->addItems({text_of(1161), text_of(1163), text_of(1164)});
    control<QComboBox>(d_, kBackground)->addItems({text_of(5148), text_of(5149)});
    auto* thickness = control<QComboBox>(d_, kMinPixels);
    for (int i = 1; i <= 8; ++i) thickness->addItem(QString::number(i));
    fill_lineweight_combo(d_);
    fill_dpi_combo(d_, s_.dpi);
    // With the default fit on, the size is fitted before anything is shown. Otherwise a fit that
    // is off is marked as on when the stored size already meets its rules; type 2 is left out of
    // that test.
    if (s_.fit_by_default != 0) {
      apply_fit();
      s_.fit_active = 1;
    } else if (s_.fit_active == 0 && s_.fit_type != 2) {
      s_.fit_active = fit_holds(s_, g_area.corners, raster_document()) ? 1 : 0;
    }
    updating_ = true;
    control<QComboBox>(d_, kAreaCombo)->setCurrentIndex(s_.range);
    // The list order is the reverse of the stored value: 1 is item 0, and anything else is item 1.
    // ok turns it back.
    control<QComboBox>(d_, kBackground)->setCurrentIndex(s_.background == 1 ? 0 : 1);
    // The list runs from 1 to 8, so a value of 3 is item 2. The clamp brings a stored 0 to the
    // first item and a stored 20 to the last.
    thickness->setCurrentIndex(std::clamp(s_.min_pixels, 1, 8) - 1);
    control<QComboBox>(d_, kLineWeights)->setCurrentIndex(std::clamp(s_.line_weight_index, 0, 4));
    control<QCheckBox>(d_, kDarkenPens)->setChecked(s_.map_pens != 0);
    control<QCheckBox>(d_, kFitByDefault)->setChecked(s_.fit_by_default != 0);
    control<QRadioButton>(d_, s_.drawing_units == 1 ? kMm : kInches)->setChecked(true);
    set_text(d_, kMargin, std::to_string(s_.margin_pixels));
    updating_ = false;
    show_all();
    connect_controls();
  }

  void ok() {
    if (!take_typed_dpi(d_, s_)) return;
    long w = 0, h = 0;
    // An unreadable size counts as 0 and so gets the same refusal as one that is too small.
    if (!typed_number(d_, kWidth, w)) w = 0;
    if (!typed_number(d_, kHeight, h)) h = 0;
    if (w < kMinSize || h < kMinSize) {
      refuse(d_, res_text(1300), kWidth);
      return;
    }
    if (w > kMaxSize || h > kMaxSize) {
      // When both are too large, the focus goes to the width first.
      refuse(d_, res_text(1305), w > kMaxSize ? kWidth : kHeight);
      return;
    }
    s_.width = static_cast<int32_t>(w);
    s_.height = static_cast<int32_t>(h);
    long margin = 0;
    if (typed_number(d_, kMargin, margin) && margin >= 0 && margin <= 2999) s_.margin_pixels = static_cast<int32_t>(margin);
    // The margin lies on both sides: at width 200 a margin of 100 leaves nothing and is refused,
    // while 99 leaves 2 pixels. The new width is already stored by now, but Cancel can still put
    // the old one back.
    if (2 * s_.margin_pixels >= s_.width) {
      refuse(d_, res_text(1307), kMargin);
      return;
    }
    s_.min_pixels = control<QComboBox>(d_, kMinPixels)->currentIndex() + 1;
    s_.line_weight_index = control<QComboBox>(d_, kLineWeights)->currentIndex();
    s_.relthick = get_lineweight_factor(s_.line_weight_index);
    s_.background = control<QComboBox>(d_, kBackground)->currentIndex() == 1 ? 0 : 1;
    s_.map_pens = control<QCheckBox>(d_, kDarkenPens)->isChecked() ? 1 : 0;
    s_.fit_by_default = control<QCheckBox>(d_, kFitByDefault)->isChecked() ? 1 : 0;
    write_save_image_user_settings();
    // From here on, save_image_options keeps the user's scale and fit type for raster documents
    // instead of setting its starting values.
    g_area.first_use = 0;
    d_->done(1);
  }
  void cancel() {
    restore();
    d_->done(0);
  }
  void restore() {
    s_ = kept_;
    g_area = kept_area_;
  }

 private:
  void connect_controls() {
    QObject::connect(control<QComboBox>(d_, kAreaCombo), &QComboBox::currentIndexChanged, d_,
                     [this](int area) { area_changed(area); });
    // Result 3 tells save_image_options to have a window drawn. The settings edited so far are not
    // put back on this way out.
    QObject::connect(control<QPushButton>(d_, kWindowButton), &QPushButton::clicked, d_, [this] { d_->done(3); });
    QObject::connect(control<QLineEdit>(d_, kWidth), &QLineEdit::textEdited, d_, [this] { size_edited(true); });
    QObject::connect(control<QLineEdit>(d_, kHeight), &QLineEdit::textEdited, d_, [this] { size_edited(false); });
    auto* dpi = control<QComboBox>(d_, kDpi);
    // activated fires when the user picks an entry; typing is handled by the textEdited handler
    // below.
    QObject::connect(dpi, &QComboBox::activated, d_, [this, dpi](int index) {
      s_.dpi = dpi->itemText(index).toInt();
      if (s_.fit_active != 0 && s_.fit_type == 0) apply_fit();
      show_all();
    });
    QObject::connect(dpi->lineEdit(), &QLineEdit::textEdited, d_, [this] {
      long typed = 0;
      if (typed_number(d_, kDpi, typed) && typed >= kMinDpi && typed <= kMaxDpi) {
        s_.dpi = static_cast<int32_t>(typed);
        show_sizes();
      } else {
        // No lengths are shown for an unusable resolution, since those on display would belong to
        // the previous one.
        set_text(d_, kWidthLength, "");
        set_text(d_, kHeightLength, "");
      }
    });
    QObject::connect(control<QLineEdit>(d_, kMargin), &QLineEdit::textEdited, d_, [this] { margin_edited(); });
    QObject::connect(control<QCheckBox>(d_, kFitBox), &QCheckBox::clicked, d_, [this] { fit_clicked(); });
    for (int32_t id : {kInches, kMm})
      QObject::connect(control<QRadioButton>(d_, id), &QRadioButton::toggled, d_, [this, id](bool on) {
        if (!on || updating_) return;
        s_.drawing_units = id == kMm ? 1 : 0;
        if (s_.fit_active != 0) apply_fit();
        show_all();
      });
    QObject::connect(control<QComboBox>(d_, kBackground), &QComboBox::currentIndexChanged, d_,
                     [this] { show_darken_state(); });
  }
  void area_changed(int area) {
    if (updating_ || area < 0) return;
    // Item 2 needs a window. If none was given yet, the dialog closes with 3 to have one drawn;
    // later the known window is reused, and the button asks for a new one.
    if (area == 2 && g_area.window_given == 0) {
      s_.range = 2;
      d_->done(3);
      return;
    }
    s_.range = area;
    // The corners must be renewed before the fit, which takes its proportions from them.
    compute_save_image_area(area);
    if (s_.fit_by_default != 0 || s_.fit_active != 0) apply_fit();
    show_all();
  }
  void size_edited(bool width) {
    long v = 0;
    if (!typed_number(d_, width ? kWidth : kHeight, v) || v < kMinSize || v > kMaxSize) return;
    const int32_t value = static_cast<int32_t>(v);
    // An unchanged value stops here, so the fit type is not changed for nothing.
    if (value == (width ? s_.width : s_.height)) return;
    (width ? s_.width : s_.height) = value;
    // A typed size no longer matches the raster, so type 2 gives way to fixed width with the fit
    // switched off.
    if (s_.fit_type == 2) {
      s_.fit_type = 1;
      s_.fit_active = 0;
    } else if (s_.fit_active != 0 && s_.fit_type == 1) {
      // With an active fixed-width fit, the field not typed in follows the other one.
      if (width) s_.height = fit_height_for_width(s_, g_area.corners, s_.width);
      else s_.width = fit_width_for_height(s_, g_area.corners, s_.height);
    }
    // The edited field is passed on so that its text is not rewritten under the cursor.
    show_all(width ? kWidth : kHeight);
  }
  void margin_edited() {
    long v = 0;
    if (!typed_number(d_, kMargin, v) || v < 0 || v > 2999) return;
    const int32_t old = s_.margin_pixels, margin = static_cast<int32_t>(v);
    s_.margin_pixels = margin;
    if (s_.fit_active != 0) {
      if (s_.fit_type == 1) {
        s_.height = fit_height_for_width(s_, g_area.corners, s_.width);
      } else {
        // The margin counts on both sides: going from 10 to 15 adds 10 pixels to width and height,
        // so the drawing itself keeps its size.
        s_.width += 2 * (margin - old);
        s_.height += 2 * (margin - old);
      }
    }
    // The length form is kept in step, because the calculator shows it for units other than
    // pixels.
    s_.margin = margin_value_from(margin, s_.margin_units, s_.dpi);
    show_all(kMargin);
  }
  void fit_clicked() {
    // Clicking an active fit only turns it off. Clicking an inactive one opens the calculator, and
    // only its OK turns the fit on.
    if (s_.fit_active != 0) {
      s_.fit_active = 0;
      show_all();
      return;
    }
    if (run_fit_calculator(d_) == 1) s_.fit_active = 1;
    // show_all does not touch the resolution combo, so what the calculator changed is shown here.
    // The show_all below also clears the check mark the click set if the calculator was cancelled.
    fill_dpi_combo(d_, s_.dpi);
    set_text(d_, kMargin, std::to_string(s_.margin_pixels));
    show_all();
  }
  void show_darken_state() {
    const bool white = control<QComboBox>(d_, kBackground)->currentIndex() == 0;
    // Darkening the pens is offered only on item 0 of the background list, and not while the
    // device is in black and white.
    control<QCheckBox>(d_, kDarkenPens)->setEnabled(graphics_device.black_white == 0 && white);
  }
  void show_sizes() {
    set_text(d_, kWidthLength, pixels_as_length(s_.width, s_.dpi, s_.drawing_units));
    set_text(d_, kHeightLength, pixels_as_length(s_.height, s_.dpi, s_.drawing_units));
  }
  // Every display from the settings, except the field being typed into.
  void show_all(int32_t typing = 0) {
    updating_ = true;
    const FitArea& a = g_area.corners;
    set_text(d_, kCorner1, corner_text(a.x1, a.y1));
    set_text(d_, kCorner2, corner_text(a.x2, a.y2));
    set_text(d_, kAreaWidth, length_text(a.x2 - a.x1));
    set_text(d_, kAreaHeight, length_text(a.y2 - a.y1));
    control<QComboBox>(d_, kAreaCombo)->setCurrentIndex(s_.range);
    dialog_item(d_, kWindowButton)->setVisible(s_.range == 2);
    // A field holding an entry the settings did not take keeps it, so that
    // OK can name it.
    const auto show_size = [this, typing](int32_t id, int32_t value, long low, long high) {
      long typed = 0;
      // Text that is no whole number counts as taken and is overwritten. Only a readable number
      // outside the range stays, such as 5 in the width field.
      const bool taken = !typed_number(d_, id, typed) || (typed >= low && typed <= high);
      if (id != typing && taken) set_text(d_, id, std::to_string(value));
    };
    show_size(kWidth, s_.width, kMinSize, kMaxSize);
    show_size(kHeight, s_.height, kMinSize, kMaxSize);
    show_size(kMargin, s_.margin_pixels, 0, 2999);
    control<QCheckBox>(d_, kFitBox)->setChecked(s_.fit_active != 0);
    const int32_t fit_name = s_.fit_type == 1 ? 5610 : s_.fit_type == 2 ? 5612 : 5611;
    set_text(d_, kFitText, std::string("( ") + res_text(kFitBox) + " = " + res_text(fit_name) + " )");
    show_sizes();
    show_darken_state();
    updating_ = false;
  }

  QDialog* d_;
  SaveImageSettings& s_;
  const SaveImageSettings kept_;
  const SaveImageArea kept_area_;
  bool updating_ = false;
};

}  // namespace

SaveImageArea& save_image_area() { return g_area; }

void load_save_image_user_settings() {
  SaveImageSettings& s = save_image_settings();
  ini_set_file(user_ini_path().c_str());
  ini_set_section("SaveImageUser");
  // Each key falls back to the value already in the settings, so a missing key changes nothing.
  s.background = ini_get_int("bg", s.background);
  s.range = ini_get_int("Range", s.range);
  s.width = ini_get_int("w", s.width);
  s.height = ini_get_int("h", s.height);
  s.min_pixels = ini_get_int("MinPix", s.min_pixels);
  s.dpi = ini_get_int("DPI", s.dpi);
  s.line_weight_index = ini_get_int("iweight", s.line_weight_index);
  s.map_pens = ini_get_int("MapPens", s.map_pens);
  s.fit_by_default = ini_get_int("FitImageByDefault", s.fit_by_default);
  s.fit_type = ini_get_int("FitImageFixedWidth", s.fit_type);
  s.drawing_units = ini_get_int("SaveImageDrawingUnits", s.drawing_units);
  s.margin_units = ini_get_int("SaveImageMarginUnits", s.margin_units);
  s.margin_pixels = ini_get_int("SaveImageMarginPixels", s.margin_pixels);
  s.margin = ini_get_double("SaveImageMargin", s.margin);
  s.scale = ini_get_double("scalevalDrawing", s.scale);
  // Both values select list items and cases, so anything outside 0 to 2 becomes 0.
  if (s.range < 0 || s.range > 2) s.range = 0;
  if (s.fit_type < 0 || s.fit_type > 2) s.fit_type = 0;
  // relthick is not stored; it is derived again from the line weight index.
  s.relthick = get_lineweight_factor(s.line_weight_index);
}

void load_save_image_subtypes_user() {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("SaveImageUser");
  read_save_image_subtypes();
}

void write_save_image_user_settings() {
  const SaveImageSettings& s = save_image_settings();
  ini_set_file(user_ini_path().c_str());
  ini_set_section("SaveImageUser");
  const bool raster = raster_document();
  ini_write_int("bg", s.background);
  ini_write_int("Range", s.range);
  // A raster document's own size is not taken as the size of later images.
  if (!raster || s.fit_active == 0 || s.fit_type != 2) {
    ini_write_int("w", s.width);
    ini_write_int("h", s.height);
    ini_write_int("DPI", s.dpi);
  }
  ini_write_int("MinPix", s.min_pixels);
  ini_write_int("iweight", s.line_weight_index);
  ini_write_int("MapPens", s.map_pens);
  ini_write_int("FitImageByDefault", s.fit_by_default);
  ini_write_int("FitImageFixedWidth", s.fit_type);
  ini_write_int("SaveImageDrawingUnits", s.drawing_units);
  ini_write_int("SaveImageMarginUnits", s.margin_units);
  // save_image_options sets the margins to zero for a raster and puts the previous ones aside in
  // g_area. If the margin is still zero, those are written instead.
  const bool kept_margins = raster && s.margin_pixels == 0;
  ini_write_int("SaveImageMarginPixels", kept_margins ? g_area.raster_margin_pixels : s.margin_pixels);
  ini_write_double("SaveImageMargin", kept_margins ? g_area.raster_margin : s.margin);
  ini_write_double("scalevalDrawing", s.scale);
  ini_write_int("Tifsubtype", s.tif_subtype);
  ini_write_int("Jpgsubtype", s.jpg_subtype);
  ini_write_int("Bmpsubtype", s.bmp_subtype);
  ini_write_int("Calsubtype", s.cal_subtype);
  ini_write_int("Pngsubtype", s.png_subtype);
}

void compute_save_image_area(int32_t range) {
  if (range == 2 && g_area.window_given != 0) {
    // The window brings its own corners. The call below is made for the rotated value alone, and
    // its corner results go to locals that are dropped.
    g_area.corners = g_area.window;
    int32_t unused = 0, extents = 1;
    double x1, y1, x2, y2;
    GET_SAVE_IMAGE_RANGE(unused, extents, x1, y1, x2, y2, g_area.corners.rotated);
    return;
  }
  int32_t r = range, extents = range == 0 ? 1 : 0;
  FitArea& a = g_area.corners;
  GET_SAVE_IMAGE_RANGE(r, extents, a.x1, a.y1, a.x2, a.y2, a.rotated);
}

// Returns 1 after OK and 2 otherwise, also when the dialog cannot be created. On 2 the caller
// leaves the fit switched off.
int32_t run_fit_calculator(QWidget* owner) {
  std::unique_ptr<QDialog> dialog(create_dialog(kCalculator, owner));
  if (!dialog) return 2;
  Calculator calculator(dialog.get());
  calculator.start();
  QObject::connect(control<QPushButton>(dialog.get(), 1), &QPushButton::clicked, dialog.get(),
                   [&calculator] { calculator.ok(); });
  QObject::connect(control<QPushButton>(dialog.get(), 2), &QPushButton::clicked, dialog.get(),
                   [&calculator] { calculator.cancel(); });
  if (dialog->exec() == 1) return 1;
  calculator.restore();  // Cancel, or the dialog closed
  return 2;
}

// Returns 1 for OK, 3 when a window is to be drawn and 0 for anything else. The settings are put
// back only for 0.
int32_t run_save_image_dialog() {
  std::unique_ptr<QDialog> dialog(create_dialog(kOptionsDialog, frame_window()));
  if (!dialog) return 0;
  OptionsDialog options(dialog.get());
  options.start();
  QObject::connect(control<QPushButton>(dialog.get(), 1), &QPushButton::clicked, dialog.get(),
                   [&options] { options.ok(); });
  QObject::connect(control<QPushButton>(dialog.get(), 2), &QPushButton::clicked, dialog.get(),
                   [&options] { options.cancel(); });
  const int32_t result = dialog->exec();
  if (result == 3 || result == 1) return result;
  options.restore();  // Cancel, or the dialog closed
  return 0;
}

int32_t save_image_options() {
  SaveImageSettings& s = save_image_settings();
  load_save_image_user_settings();
  if (raster_document()) {
    const BaseRaster b = base_raster();
    // Until OK has been used once, a raster starts with no margin, a scale of 1 and the fit type
    // that matches the raster.
    if (g_area.first_use != 0) {
      s.margin_pixels = 0;
      s.scale = 1.0;
    }
    // The raster's own size and resolution replace the loaded ones, but only where they are known.
    if (b.pixel_width > 0 && b.pixel_height > 0) {
      s.width = b.pixel_width;
      s.height = b.pixel_height;
    }
    if (b.dpi > 0) s.dpi = b.dpi;
    s.range = 0;
    // Put aside before they are zeroed, for write_save_image_user_settings.
    g_area.raster_margin_pixels = s.margin_pixels;
    g_area.raster_margin = s.margin;
    s.margin_pixels = 0;
    s.margin = 0.0;
    if (g_area.first_use != 0) s.fit_type = 2;
  } else if (s.fit_type == 2) {
    // Type 2 has nothing to match without a raster.
    s.fit_type = 1;
  }
  // A run starts on range 0 or 1; range 2 is entered from inside the dialog.
  if (s.range == 2) s.range = 1;
  compute_save_image_area(s.range);
  for (;;) {
    const int32_t previous = s.range;
    const int32_t result = run_save_image_dialog();
    if (result != 3) return result;
    // The user drags the window on the view; the dialog opens again.
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    int32_t status = 0, prompt = 0, confirm = 0, cancelled = 0;
    VBOX1(x1, y1, x2, y2, status, prompt, confirm, cancelled);
    if (status != 0 || cancelled != 0) {
      // After a failed or cancelled drag the earlier range returns. Range 2 without any window
      // would have no corners of its own, so it becomes 1.
      s.range = previous == 2 && g_area.window_given == 0 ? 1 : previous;
      compute_save_image_area(s.range);
      continue;
    }
    // The drag may go in any direction: from (8, 2) to (3, 6) is stored as 3, 2, 8, 6.
    g_area.window = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), 0};
    // Set before the area is computed, because compute_save_image_area uses the window only when
    // this flag is on.
    g_area.window_given = 1;
    s.range = 2;
    compute_save_image_area(2);
  }
}

// Markup > Markup Settings: the mark-up text size (automatic Small/Medium/
// Large or fixed), the mark-up pen, the text pen and text background (pairs
// that cannot be read refused in the status line), the border and blank
// background of mark-up texts, with a preview that follows every change. OK
// writes section "Markup" of the user ini and hands the pens to the engine;
// Cancel puts every value back as it was when the dialog opened.
#include "markup/markup_settings_dialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <cstdio>
#include <memory>

#include "display/upcalls.h"
#include "documents/modal_dialog.h"
#include "inquiry/pen_pickers.h"
#include "inquiry/upcalls.h"
#include "markup/markup_commands.h"
#include "markup/markup_settings.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/upcalls.h"

namespace {

constexpr int32_t kDialog = 5230, kPreviewFrame = 5779;
constexpr int32_t kAutoSize = 5232, kFixedSize = 5233, kSizeCombo = 5240, kSizeEdit = 316;
constexpr int32_t kPenPicker = 523, kTextBackgroundPicker = 524, kTextPenPicker = 525;
constexpr int32_t kBorder = 5238, kBackground = 5241, kBorderLabel = 5780, kBackgroundLabel = 5242;
constexpr int32_t kBorderText = 5472, kBackgroundText = 5473;
constexpr int32_t kFirstSizeName = 1418;
constexpr int32_t kSameColours = 1318;
constexpr int32_t kBlackOnNone = 1314, kWhiteOnNone = 1315, kBlackWhiteOnBlack = 1316, kBlackWhiteOnWhite = 1317;
// Pens with rules of their own in the two refusal tests below. Equal pen numbers are refused
// whatever they are.
constexpr int32_t kBlack = 257, kWhite = 258, kBlackWhite = 7;

// What Cancel puts back.
struct Kept {
  // Copied whole when the object is made, so it must be made before a control can change the
  // settings. put_back returns only the values this dialog edits and leaves the active and the
  // dimension pens alone.
  MarkupSettings s = markup_settings;
  void put_back() const {
    MarkupSettings& m = markup_settings;
    m.text_size_auto = s.text_size_auto;
    m.text_size = s.text_size;
    m.text_size_adjust = s.text_size_adjust;
    m.working.pen = s.working.pen;
    m.working.text_pen = s.working.text_pen;
    m.working.text_bg = s.working.text_bg;
    m.border = s.border;
    m.blank_background = s.blank_background;
  }
};

// The text pen t over the text background b: the text refusing it, or 0.
int32_t text_pen_refusal(int32_t t, int32_t b) {
  // 257 over no background is caught here, but 7 over 257 passes and is left to
  // background_refusal. Neither test covers every refused pair, so OK runs both.
  if (t == b) return kSameColours;
  if (t == kBlack && b == 0) return kBlackOnNone;
  if (t == kWhite && b == 0) return kWhiteOnNone;
  return 0;
}

// The new background comes first here, the text pen second. Background 0 under text pen 257 gives
// 0, since that pair belongs to text_pen_refusal.
int32_t background_refusal(int32_t b, int32_t t) {
  if (b == t) return kSameColours;
  if (b == kBlack && t == kBlackWhite) return kBlackWhiteOnBlack;
  if (b == kWhite && t == kBlackWhite) return kBlackWhiteOnWhite;
  return 0;
}

// A refused choice: its text in the status line with the beep, the picker
// back on the colour kept, focused.
void refuse(QDialog* d, QComboBox* picker, int32_t text, int32_t kept) {
  dlg_status_beep(d, res_text(text));
  // The handlers store a choice only after it has passed, so kept, read from the working pens, is
  // still the colour from before the refused choice.
  select_picker_colour(picker, kept);
  picker->setFocus();
}

void show_size_mode(QDialog* d) {
  // Any value but 1 counts as fixed, the same test that picks the radio button when the dialog
  // opens.
  const bool automatic = markup_settings.text_size_auto == 1;
  if (automatic) {
    dlg_enable(d, kSizeCombo);
    dlg_disable(d, kSizeEdit);
  } else {
    dlg_disable(d, kSizeCombo);
    dlg_enable(d, kSizeEdit);
  }
}

void write_settings() {
  const MarkupSettings& s = markup_settings;
  // File and section are chosen first, because the writes below name only a key. The pens come
  // from the working set, so OK stores the pickers' colours there before calling this.
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Markup");
  ini_write_int("MarkupTextSizeAuto", s.text_size_auto);
  ini_write_int("MarkupTextSizeAutoAdjust", s.text_size_adjust);
  ini_write_double("MarkupTextSize", s.text_size);
  ini_write_int("Pen", s.working.pen);
  ini_write_int("TextBGPen", s.working.text_bg);
  ini_write_int("TextPen", s.working.text_pen);
  ini_write_int("Border", s.border);
  ini_write_int("BlankBackground", s.blank_background);
}

// The fixed size typed: taken when it is a number above 0.00001 and below
// 1,000,000, else the size stays as it was.
void read_fixed_size(QDialog* d) {
  double size = 0.0;
  // Both ends are excluded: 0.00002 is taken, 0.00001 and 1000000 are not. A size not taken gives
  // no message and does not keep OK from closing the dialog.
  if (dlg_get_double(d, kSizeEdit, size) != 0 && size > 0.00001 && size < 1000000.0)
    markup_settings.text_size = size;
}

int rounded(double v) { return int(std::lround(v)); }

}  // namespace

void fill_auto_size_combo(QComboBox* combo) {
  combo->clear();
  // The names have consecutive string numbers, 1418 to 1420. The position in the list is the value
  // kept in text_size_adjust, so this order must not change.
  for (int32_t i = 0; i < 3; ++i) combo->addItem(QString::fromLatin1(res_text(kFirstSizeName + i)));
}

void draw_markup_preview(QPainter& dc, int w, int h) {
  // The settings are read afresh at each call, so a repaint is enough to show a change.
  const MarkupSettings& s = markup_settings;
  dc.save();
  draw_sample_background(dc, w, h);
  dc.setRenderHint(QPainter::Antialiasing, false);
  dc.setFont(create_preview_font(dc.device(), 20));
  QRect label;
  draw_sample_text(dc, w, h, QStringLiteral("ABC xyz"), 0.75, s.working.text_pen, s.blank_background,
                   s.working.text_bg, s.border, s.working.text_pen, label);

  const QColor colour = preview_pen_colour(s.working.pen);
  dc.setPen(QPen(colour, 2));
  dc.setBrush(colour);
  dc.drawRect(QRect(QPoint(rounded(0.10 * w), rounded(0.10 * h)), QPoint(rounded(0.45 * w), rounded(0.30 * h))));
  // Takes off the brush of the first box, so that the second one shows the background inside.
  dc.setBrush(Qt::NoBrush);
  dc.drawRect(QRect(QPoint(rounded(0.55 * w), rounded(0.10 * h)), QPoint(rounded(0.90 * w), rounded(0.30 * h))));
  // The rise is taken from the width, so both lines keep 45 degrees whatever the shape of the
  // area. At 260 x 180, y is 101 and rise is 36: 65 pixels up over 65 across.
  const int y = rounded(0.56 * h), rise = rounded(0.56 * h - 0.25 * w);
  dc.drawLine(rounded(0.15 * w), y, rounded(0.40 * w), rise);
  const QPoint head(rounded(0.85 * w), y);
  dc.drawLine(head, QPoint(rounded(0.60 * w), rise));
  // The two strokes mirror each other about the 45 degree shaft. Their length is fixed in pixels
  // and does not grow with the area.
  dc.drawLine(QPoint(head.x() - 20, head.y() - 5), head);
  dc.drawLine(QPoint(head.x() - 5, head.y() - 20), head);
  dc.restore();
}

int32_t markup_settings_dlg(QWidget* owner) {
  std::unique_ptr<QDialog> dialog(create_dialog(kDialog, owner));
  if (!dialog) return 2;
  QDialog* d = dialog.get();
  d->setWindowTitle(QString::fromLatin1(res_text(kDialog)));
  // One number serves as control id and string number here; an id lacking either is passed over.
  for (int32_t id = 5231; id <= 5236; ++id)
    if (dialog_item(d, id) != nullptr && find_res_string(id) != nullptr) dlg_set_text(d, id, res_text(id));
  dlg_set_button_texts(d, 1, 1, 0);
  // These two labels take strings whose numbers differ from their control ids, so the loop above
  // does not reach them.
  dlg_set_text(d, kBorderLabel, res_text(kBorderText));
  dlg_set_text(d, kBackgroundLabel, res_text(kBackgroundText));
  // Taken before any handler is connected, so it holds the values from before the first click.
  const Kept kept;
  MarkupSettings& s = markup_settings;

  auto* sizes = qobject_cast<QComboBox*>(dialog_item(d, kSizeCombo));
  auto* pen = qobject_cast<QComboBox*>(dialog_item(d, kPenPicker));
  auto* text = qobject_cast<QComboBox*>(dialog_item(d, kTextPenPicker));
  auto* background = qobject_cast<QComboBox*>(dialog_item(d, kTextBackgroundPicker));
  // The pickers are used unchecked from here on. Nothing has changed yet, so this return needs no
  // put_back.
  if (!sizes || !pen || !text || !background) return 2;
  QWidget* preview =
      create_sample_preview(d, kPreviewFrame, [](QPainter& dc, int w, int h) { draw_markup_preview(dc, w, h); });
  const auto redraw = [preview] {
    if (preview) preview->update();
  };

  // The check boxes act at once.
  for (auto [id, flag] : {std::pair{kBorder, &s.border}, std::pair{kBackground, &s.blank_background}})
    if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, id))) {
      b->setChecked(*flag != 0);
      // A click flips the stored flag instead of reading the box; the two stay in step because
      // setChecked started them equal. The pointer leads into the global settings, which outlive
      // the dialog.
      QObject::connect(b, &QAbstractButton::clicked, d, [target = flag, redraw] {
        *target = *target != 0 ? 0 : 1;
        redraw();
      });
    }

  if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, s.text_size_auto == 1 ? kAutoSize : kFixedSize)))
    b->setChecked(true);
  show_size_mode(d);
  for (auto [id, automatic] : {std::pair{kAutoSize, 1}, std::pair{kFixedSize, 0}})
    if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, id)))
      QObject::connect(b, &QAbstractButton::clicked, d, [d, size_mode = automatic] {
        // The button's own mode is stored, not flipped, so clicking the radio button already
        // chosen changes nothing.
        markup_settings.text_size_auto = size_mode;
        dlg_clear_text(d, kDialogStatusControl);
        show_size_mode(d);
      });

  fill_pen_combo(pen, false);
  fill_pen_combo(text, false);
  fill_pen_combo(background, true);
  select_picker_colour(pen, s.working.pen);
  select_picker_colour(text, s.working.text_pen);
  select_picker_colour(background, s.working.text_bg);
  fill_auto_size_combo(sizes);
  // A value out of range, such as 7, shows as Medium, in line with the automatic height, which
  // counts an unknown choice as medium.
  sizes->setCurrentIndex(s.text_size_adjust >= 0 && s.text_size_adjust <= 2 ? s.text_size_adjust : 1);
  char size_text[64];
  // Four decimals: 2.5 shows as 2.5000. A stored 0.00002 shows as 0.0000, which read_fixed_size
  // does not take, so OK keeps the stored size.
  std::snprintf(size_text, sizeof size_text, "%0.4lf", s.text_size);
  dlg_set_text(d, kSizeEdit, size_text);

  QObject::connect(pen, &QComboBox::activated, d, [d, pen, redraw] {
    dlg_clear_text(d, kDialogStatusControl);
    markup_settings.working.pen = picker_colour(pen);
    redraw();
  });
  QObject::connect(text, &QComboBox::activated, d, [d, text, redraw] {
    dlg_clear_text(d, kDialogStatusControl);
    MarkupPens& w = markup_settings.working;
    const int32_t t = picker_colour(text);
    // Tested against the background last accepted. With text pen 1 over background 2, choosing
    // colour 2 gives kSameColours and the picker returns to 1.
    if (const int32_t refusal = text_pen_refusal(t, w.text_bg)) {
      refuse(d, text, refusal, w.text_pen);
      return;
    }
    w.text_pen = t;
    redraw();
  });
  QObject::connect(background, &QComboBox::activated, d, [d, background, redraw] {
    dlg_clear_text(d, kDialogStatusControl);
    MarkupPens& w = markup_settings.working;
    const int32_t b = picker_colour(background);
    if (const int32_t refusal = background_refusal(b, w.text_pen)) {
      refuse(d, background, refusal, w.text_bg);
      return;
    }
    w.text_bg = b;
    redraw();
  });

  if (auto* ok = qobject_cast<QAbstractButton*>(dialog_item(d, 1)))
    QObject::connect(ok, &QAbstractButton::clicked, d, [d, sizes, pen, text, background] {
      // The pickers are read, not the working pens, so the pair tested is the one on view, even if
      // it was set without the activated signal.
      const int32_t t = picker_colour(text), b = picker_colour(background);
      // text_pen_refusal would refuse equal colours too, but this test comes first so that the
      // focus goes to the background picker.
      if (t == b) {
        dlg_status_beep(d, res_text(kSameColours));
        background->setFocus();
        return;
      }
      // A refusal returns before anything is stored, so the dialog stays open with the file and
      // the engine's pens untouched.
      if (const int32_t refusal = text_pen_refusal(t, b)) {
        dlg_status_beep(d, res_text(refusal));
        text->setFocus();
        return;
      }
      if (const int32_t refusal = background_refusal(b, t)) {
        dlg_status_beep(d, res_text(refusal));
        background->setFocus();
        return;
      }
      MarkupSettings& m = markup_settings;
      read_fixed_size(d);
      // currentIndex is -1 when nothing is selected; that is stored as 1, Medium.
      m.text_size_adjust = sizes->currentIndex() < 0 ? 1 : sizes->currentIndex();
      m.working.pen = picker_colour(pen);
      m.working.text_pen = t;
      m.working.text_bg = b;
      write_settings();
      // The working pens must become the active ones before the refresh, which gives the active
      // ones to the engine; the other way round it would send the old pens.
      restore_markup_pens();
      refresh_markup_pens();
      d->done(1);
    });
  if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(d, 2)))
    QObject::connect(cancel, &QAbstractButton::clicked, d, [d] { d->done(2); });
  // Whatever is not 1 counts as Cancel, so a dialog ended in some other way than by OK also puts
  // the values back.
  const int32_t result = modal_dialog(*d) == 1 ? 1 : 2;
  if (result == 2) kept.put_back();
  return result;
}

void open_markup_settings() {
  // The flag is up only while the dialog runs. It is lowered whatever the result, which is not
  // used here.
  set_picker_dialog_open(1);
  markup_settings_dlg(frame_window());
  set_picker_dialog_open(0);
}

// QA > QA Settings: the symbol size (automatic Small/Medium/Large or fixed),
// the leader, the pen, the start number and increment, the attribute
// options and export format, and the attribute table of attdef.ini, with a
// preview of a QA symbol. OK writes section "QA" of the user ini (and the
// table chosen to attdef.ini); Cancel puts every value back.
#include "markup/qa_settings_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QRadioButton>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "inquiry/pen_pickers.h"
#include "inquiry/upcalls.h"
#include "markup/attdef_ini.h"
#include "markup/markup_commands.h"
#include "markup/qa_attdef.h"
#include "markup/qa_attributes.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_numbering.h"
#include "markup/qa_numbering_dialogs.h"
#include "markup/qa_settings.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/upcalls.h"

namespace {

// Shows the QA settings in a modal dialog and lets the controls work straight on the global
// qa_settings, so the preview can draw from it at once. Flags, pen and separator change on each
// click, while numbers, sizes and the attribute table are read only when OK is pressed. A copy
// taken before the handlers are connected undoes the live changes unless the dialog ends with 1.
// OK first checks the increment, then stores the numbering, rescales the automatic size, writes
// the ini files and activates the pen.
constexpr int32_t kQaSettingsDialog = 5480, kQaPreviewFrame = 5779;
constexpr int32_t kQaAutoSize = 5482, kQaFixedSize = 5483, kQaSizeCombo = 5239, kQaSizeEdit = 312;
constexpr int32_t kLeader = 500, kLeaderText = 5484, kAlwaysAsk = 5485, kAttach = 5486, kCapture = 5493;
constexpr int32_t kHeader = 5492, kComma = 5499, kSemicolon = 5500, kQaPenPicker = 523, kTableList = 273;
constexpr int32_t kQaFirstSizeName = 1418;

// What Cancel puts back.
struct KeptQaSettings {
  QaSettings s = qa_settings;
  int32_t next = qa_numbering.next;
  // Restores field by field, so a new control that writes to qa_settings on a click needs its line
  // here. The number prefix and the alpha flag are not put back because only the OK handler sets
  // them, on a path that ends in done(1).
  void put_back() const {
    QaSettings& q = qa_settings;
    q.size_auto = s.size_auto;
    q.size_adjust = s.size_adjust;
    q.size = s.size;
    q.leader = s.leader;
    q.capture_dimval = s.capture_dimval;
    q.ask_start = s.ask_start;
    q.attach = s.attach;
    q.separator = s.separator;
    q.working_pen = s.working_pen;
    q.increment = s.increment;
    q.header = s.header;
    qa_numbering.next = next;
  }
};

QString preview_number() { return QStringLiteral("1"); }

// An id that is absent or is no button is passed over. setChecked does not emit clicked, so
// setting the initial state never runs the click handlers.
void set_check(QDialog* d, int32_t id, int32_t on) {
  if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, id))) b->setChecked(on != 0);
}

void enable(QDialog* d, int32_t id, bool on) {
  if (on)
    dlg_enable(d, id);
  else
    dlg_disable(d, id);
}

void show_qa_size_mode(QDialog* d) {
  enable(d, kQaSizeCombo, qa_settings.size_auto != 0);
  enable(d, kQaSizeEdit, qa_settings.size_auto == 0);
}

// A check box that flips a flag, with what else follows a click.
template <class After>
void toggles(QDialog* d, int32_t id, int32_t& flag, After after) {
  // The click flips the flag instead of reading the box, so both must agree from the start: a flag
  // of 3 shows checked and the first click makes it 0. The handler keeps a reference, so the flag
  // must outlive the dialog.
  set_check(d, id, flag);
  if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, id)))
    QObject::connect(b, &QAbstractButton::clicked, d, [&flag, after] {
      flag = flag != 0 ? 0 : 1;
      after();
    });
}

void fill_tables(QDialog* d, bool changeable) {
  auto* list = qobject_cast<QComboBox*>(dialog_item(d, kTableList));
  if (list == nullptr) return;
  select_attdef_table();
  list->clear();
  for (const std::string& name : attdef_table_names()) list->addItem(QString::fromLatin1(name.c_str()));
  // MatchFixedString ignores case. A table name that is not listed gives -1 and falls back to the
  // first entry.
  const int found = list->findText(QString::fromLatin1(qa_attrib_tables.table.c_str()), Qt::MatchFixedString);
  list->setCurrentIndex(found >= 0 ? found : 0);
  list->setEnabled(changeable);
}

void write_qa_settings() {
  const QaSettings& s = qa_settings;
  // File and section are selected anew because the ini calls share one current selection, and
  // use_table leaves it on attdef.ini.
  ini_set_file(user_ini_path().c_str());
  ini_set_section("QA");
  ini_write_int("QASymSizeAuto", s.size_auto);
  ini_write_int("QASymSizeAutoAdjust", s.size_adjust);
  ini_write_double("QASymSize", s.size);
  ini_write_int("QASymLeader", s.leader);
  ini_write_int("CaptureDimval", s.capture_dimval);
  ini_write_int("QASymAskStartNumber", s.ask_start);
  ini_write_int("AttachAttribs", s.attach);
  ini_write_int("Separator", s.separator);
  // The loader takes this key for both the active and the working pen.
  ini_write_int("Pen", s.working_pen);
  ini_write_int("AttribsHeader", s.header);
}

// The table chosen becomes the one in use and its tags are read (an empty
// list chooses nothing).
void use_table(const std::string& table) {
  if (table.empty()) return;
  ini_set_file(attdef_ini_path().c_str());
  ini_set_section("QAAttribs");
  ini_write_string("Table", table.c_str());
  // The old tables are emptied after the new name is written and before the tags are read, so no
  // tags of the previous table remain.
  clear_qa_attrib_tables();
  READ_QA_TAGS_FROM_ATTDEF_INI();
}

// Both limits are exclusive. An entry of 0 or 1000000, or one that can't be read, keeps the
// earlier size and does not stop OK.
void read_qa_fixed_size(QDialog* d) {
  double size = 0.0;
  if (dlg_get_double(d, kQaSizeEdit, size) != 0 && size > 0.00001 && size < 1000000.0) qa_settings.size = size;
}

}  // namespace

// Repeats the text placement of draw_qa_preview, so the two must change together or the number
// leaves its circle. With w 200, h 150 and a text of 12 x 24 the box starts at (47, 60) and the
// centre is (53, 72).
QPoint qa_preview_centre(QPaintDevice* device, int w, int h) {
  const QFontMetrics metrics(create_preview_font(device, 20), device);
  const int width = metrics.horizontalAdvance(preview_number());
  const int x = (w - width) / 4;
  const int y = int(std::lround(0.4 * h));
  return QPoint(x + width / 2, y + metrics.height() / 2);
}

void draw_qa_preview(QPainter& dc, int w, int h) {
  dc.save();
  draw_sample_background(dc, w, h);
  dc.setRenderHint(QPainter::Antialiasing, false);
  const QColor colour = preview_pen_colour(qa_settings.working_pen);
  dc.setFont(create_preview_font(dc.device(), 20));
  const QFontMetrics metrics(dc.font(), dc.device());
  const int width = metrics.horizontalAdvance(preview_number());
  const QRect text_box((w - width) / 4, int(std::lround(0.4 * h)), width, metrics.height());
  dc.setPen(colour);
  dc.drawText(text_box, Qt::AlignLeft | Qt::AlignTop, preview_number());

  const QPoint c = qa_preview_centre(dc.device(), w, h);
  dc.setPen(QPen(colour, 6));
  dc.setBrush(Qt::NoBrush);
  dc.drawEllipse(c, 30, 30);
  dc.setPen(Qt::NoPen);
  dc.setBrush(colour);
  // The head's back corners lie 20 to the right of the centre, inside the circle of radius 30, and
  // its tip at 60. The leader starts at 55, within the head, so no gap shows.
  dc.drawPolygon(QPolygon({QPoint(c.x() + 20, c.y() - 26), QPoint(c.x() + 60, c.y()), QPoint(c.x() + 20, c.y() + 25),
                           QPoint(c.x() + 32, c.y())}));
  if (qa_settings.leader != 0) {
    dc.setPen(QPen(colour, 4));
    dc.drawLine(c.x() + 55, c.y(), c.x() + 130, c.y());
    dc.setPen(QPen(colour, 1));
    dc.drawLine(c.x() + 130, c.y() - 2, c.x() + 132, c.y() - 2);
  }
  dc.restore();
}

int32_t qa_settings_dlg(QWidget* owner) {
  std::unique_ptr<QDialog> dialog(create_dialog(kQaSettingsDialog, owner));
  if (!dialog) return 2;
  QDialog* d = dialog.get();
  d->setWindowTitle(QString::fromLatin1(res_text(kQaSettingsDialog)));
  // Only ids that have both a control and a string get a text. The leader box has id 500, outside
  // this range, and is set separately below.
  for (int32_t id = 5481; id <= 5494; ++id)
    if (dialog_item(d, id) != nullptr && find_res_string(id) != nullptr) dlg_set_text(d, id, res_text(id));
  dlg_set_text(d, kLeader, res_text(kLeaderText));
  dlg_set_button_texts(d, 1, 1, 0);
  // Must stand before the handlers are connected, since it copies the settings as they are at this
  // point.
  const KeptQaSettings kept;
  QaSettings& s = qa_settings;

  auto* sizes = qobject_cast<QComboBox*>(dialog_item(d, kQaSizeCombo));
  auto* pen = qobject_cast<QComboBox*>(dialog_item(d, kQaPenPicker));
  // Leaving here needs no put_back, as nothing has been changed yet.
  if (!sizes || !pen) return 2;
  QWidget* preview = create_sample_preview(d, kQaPreviewFrame, [](QPainter& dc, int w, int h) { draw_qa_preview(dc, w, h); });
  const auto redraw = [preview] {
    if (preview) preview->update();
  };

  set_check(d, s.size_auto != 0 ? kQaAutoSize : kQaFixedSize, 1);
  show_qa_size_mode(d);
  // The value is copied into a named capture because a structured binding can't be captured
  // directly before C++20.
  for (auto [id, automatic] : {std::pair{kQaAutoSize, 1}, std::pair{kQaFixedSize, 0}})
    if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, id)))
      QObject::connect(b, &QAbstractButton::clicked, d, [d, size_auto = automatic, redraw] {
        qa_settings.size_auto = size_auto;
        show_qa_size_mode(d);
        redraw();
      });
  toggles(d, kLeader, s.leader, redraw);
  toggles(d, kAlwaysAsk, s.ask_start, [] {});
  toggles(d, kHeader, s.header, [] {});
  toggles(d, kCapture, s.capture_dimval, [] {});
  // Switching attachment off only disables the capture box; its flag keeps its value.
  toggles(d, kAttach, s.attach, [d] { enable(d, kCapture, qa_settings.attach != 0); });
  enable(d, kCapture, s.attach != 0);
  set_check(d, s.separator == 1 ? kSemicolon : kComma, 1);
  for (auto [id, separator] : {std::pair{kComma, 0}, std::pair{kSemicolon, 1}})
    if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, id)))
      QObject::connect(b, &QAbstractButton::clicked, d, [chosen = separator] { qa_settings.separator = chosen; });

  fill_pen_combo(pen, false);
  select_picker_colour(pen, s.working_pen);
  // activated fires for a choice by the user only, so selecting the stored colour above does not
  // come through here.
  QObject::connect(pen, &QComboBox::activated, d, [pen, redraw] {
    qa_settings.working_pen = picker_colour(pen);
    redraw();
  });

  // The table is locked once the drawing holds QA symbols. OK uses the same answer, so a locked
  // list is not written either.
  const bool table_changeable = INQ_HAS_QA_SYMS() == 0;
  fill_tables(d, table_changeable);
  sizes->clear();
  // List positions 0, 1 and 2 are the size_adjust values themselves, named by strings 1418 to
  // 1420.
  for (int32_t i = 0; i < 3; ++i) sizes->addItem(QString::fromLatin1(res_text(kQaFirstSizeName + i)));
  sizes->setCurrentIndex(qa_size_choice());
  char size_text[64];
  std::snprintf(size_text, sizeof size_text, "%0.4lf", s.size);
  dlg_set_text(d, kQaSizeEdit, size_text);
  dlg_set_text(d, 299, qa_start_field_text());
  fill_increment_list(d, s.increment);

  if (auto* ok = qobject_cast<QAbstractButton*>(dialog_item(d, 1)))
    QObject::connect(ok, &QAbstractButton::clicked, d, [d, sizes, pen, table_changeable] {
      // Read before anything is stored: a negative result keeps the dialog open with the numbering
      // untouched.
      const int32_t increment = read_increment(d);
      if (increment < 0) return;
      QaSettings& q = qa_settings;
      q.increment = increment;
      std::string prefix;
      int32_t alpha = 0;
      // Prefix and alpha are filled in by reference, and all three parts are in place before the
      // numbering is saved.
      qa_numbering.next = parse_start_number(d, prefix, alpha);
      qa_numbering.prefix = prefix;
      q.alpha = alpha;
      save_qa_numbering();
      read_qa_fixed_size(d);
      // No selection counts as medium.
      const int32_t choice = sizes->currentIndex() < 0 ? 1 : sizes->currentIndex();
      // Must run before size_adjust is overwritten, because qa_size_choice still has to give the
      // old choice. Going from medium to large passes 1 and 2.
      if (choice != q.size_adjust) rescale_qa_auto_size(qa_size_choice(), choice);
      q.size_adjust = choice;
      q.working_pen = picker_colour(pen);
      if (table_changeable) use_table(dlg_get_text(d, kTableList));
      write_qa_settings();
      // The working pen has to become the active one first, since apply_qa_pen hands over the
      // active pen.
      restore_qa_pen();
      apply_qa_pen();
      d->done(1);
    });
  if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(d, 2)))
    QObject::connect(cancel, &QAbstractButton::clicked, d, [d] { d->done(2); });
  // Escape or the window's close button makes exec return 0, which is treated as Cancel, so the
  // values are put back then too.
  const int32_t result = d->exec() == 1 ? 1 : 2;
  if (result == 2) kept.put_back();
  return result;
}

void open_qa_settings() {
  set_picker_dialog_open(1);
  const int32_t result = qa_settings_dlg(frame_window());
  set_picker_dialog_open(0);
  // A cancelled dialog leaves the recorded time alone.
  if (result == 1) record_qa_time();
}

// The Multi-Page Grid Layout dialog and the line-weight trackbar.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "print/grid_layout.h"
#include "print/print_settings.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/upcalls.h"

namespace {

// Edits how a print is spread over several sheets, and builds the slider for line weights. Boxes
// and list choices write to the shared print settings at once, while typed page counts are checked
// and stored on OK. A copy taken when the dialog opens lets Cancel undo those writes, and a
// second, file-wide copy does the same for the options dialogs through the same two helper
// functions. Page counts are kept as list positions, one less than the number shown.
constexpr int32_t kOverlapList = 501, kAcrossList = 503, kDownList = 505, kStatusLine = 114;
constexpr int32_t kPlaceholder = 5290, kTrackbar = 1277;

// The nine settings that the dialog edits.
struct GridChoice {
  int32_t overlap, across, down, border, key_page, full_grid, corners, numbers, reverse;
};

// The values are matched to the struct by position. All are of one type, so exchanging two of them
// would still compile and mix up the settings.
GridChoice current_choice() {
  const PrintSettings& s = print_settings();
  return {s.overlap, s.grid_across, s.grid_down, s.grid_border, s.key_page,
          s.full_grid, s.grid_corners, s.sheet_numbers, s.reverse_sheets};
}

void put_choice(const GridChoice& c) {
  PrintSettings& s = print_settings();
  s.overlap = c.overlap, s.grid_across = c.across, s.grid_down = c.down, s.grid_border = c.border;
  s.key_page = c.key_page, s.full_grid = c.full_grid, s.grid_corners = c.corners;
  s.sheet_numbers = c.numbers, s.reverse_sheets = c.reverse;
}

// There is a single slot: each save replaces the one before, and a restore without a save would
// write zeros.
GridChoice g_options_backup{};

// Each box and the setting it toggles.
struct BoxSetting {
  int32_t id;
  // A pointer to the member, so that one handler serves all boxes and finds the setting afresh at
  // each click.
  int32_t PrintSettings::*field;
};
constexpr BoxSetting kBoxes[] = {
    {5307, &PrintSettings::grid_border},   {5310, &PrintSettings::key_page},
    {5306, &PrintSettings::full_grid},     {5305, &PrintSettings::grid_corners},
    {5308, &PrintSettings::sheet_numbers}, {5309, &PrintSettings::reverse_sheets},
};

void set_text(QDialog* d, int32_t id, const char* text) {
  // A missing control, or one that is neither label nor button, fails both casts and is passed
  // over.
  QWidget* w = dialog_item(d, id);
  if (auto* label = qobject_cast<QLabel*>(w))
    label->setText(QString::fromLatin1(text));
  else if (auto* button = qobject_cast<QAbstractButton*>(w))
    button->setText(QString::fromLatin1(text));
}

void clear_status(QDialog* d) { set_text(d, kStatusLine, ""); }

// The page count typed or chosen in list id, read as "%d" reads it (0
// when no number starts it).
int32_t typed_pages(QDialog* d, int32_t id) {
  auto* list = qobject_cast<QComboBox*>(dialog_item(d, id));
  int value = 0;
  // Trailing text is ignored, so "4x" counts as 4, while "many" gives 0, which OK then refuses as
  // out of range.
  if (!list || std::sscanf(list->currentText().toLatin1().constData(), "%d", &value) != 1) return 0;
  return value;
}

void fill_list(QDialog* d, int32_t id, int32_t selected, bool overlap) {
  auto* list = qobject_cast<QComboBox*>(dialog_item(d, id));
  if (!list) return;
  list->clear();
  // Both kinds of list have ten entries at positions 0 to 9; position 2 reads "3" in a page list,
  // but in the overlap list it shows whatever percentage the table gives.
  for (int32_t i = 0; i < 10; ++i) {
    char text[16];
    if (overlap)
      std::snprintf(text, sizeof text, "%d %%", grid_overlap_percent(i));
    else
      std::snprintf(text, sizeof text, "%d", i + 1);
    list->addItem(QString::fromLatin1(text));
  }
  // A setting outside the list shows the first entry without being changed itself.
  list->setCurrentIndex(selected >= 0 && selected <= 9 ? selected : 0);
}

}  // namespace

void get_grid_settings(int32_t& across, int32_t& down, int32_t& reverse, int32_t& key) {
  const PrintSettings& s = print_settings();
  if (s.grid_on == 0) {
    across = 0;
    reverse = 0;
    return;
  }
  // Turns stored positions into sheet counts: 2 across and 1 down are answered as 3 and 2.
  across = s.grid_across + 1;
  down = s.grid_down + 1;
  reverse = s.reverse_sheets;
  key = s.key_page;
}

void save_grid_backup() { g_options_backup = current_choice(); }

void restore_grid_backup() {
  // The border is the options dialog's own box: it stays as it is.
  GridChoice c = g_options_backup;
  c.border = print_settings().grid_border;
  put_choice(c);
}

void grid_layout_dialog_proc(QDialog* d) {
  d->setWindowTitle(QString::fromLatin1(res_text(5300)));
  for (int32_t id = 5301; id <= 5310; ++id)
    if (dialog_item(d, id)) set_text(d, id, res_text(id));
  dlg_set_button_texts(d, 1, 1, 0);
  // Taken before any handler can write, and captured by value, so it holds the settings as they
  // were on opening.
  const GridChoice backup = current_choice();
  PrintSettings& s = print_settings();
  fill_list(d, kOverlapList, s.overlap, true);
  fill_list(d, kAcrossList, s.grid_across, false);
  fill_list(d, kDownList, s.grid_down, false);
  for (const BoxSetting& b : kBoxes) {
    auto* box = qobject_cast<QCheckBox*>(dialog_item(d, b.id));
    if (!box) continue;
    // Setting the state by code does not emit clicked, so filling the boxes toggles no setting.
    box->setChecked(s.*b.field != 0);
    QObject::connect(box, &QCheckBox::clicked, d, [d, b] {
      clear_status(d);
      int32_t& v = print_settings().*b.field;
      // Flips the setting instead of reading the box; both started alike, so they stay in step
      // click by click.
      v = v != 0 ? 0 : 1;
    });
  }
  const struct {
    int32_t id;
    int32_t PrintSettings::*field;
  } kLists[] = {{kOverlapList, &PrintSettings::overlap},
                {kAcrossList, &PrintSettings::grid_across},
                {kDownList, &PrintSettings::grid_down}};
  for (const auto& l : kLists) {
    auto* list = qobject_cast<QComboBox*>(dialog_item(d, l.id));
    if (!list) continue;
    const auto field = l.field;
    QObject::connect(list, &QComboBox::activated, d, [d, field](int index) {
      clear_status(d);
      // The position is stored as it is: choosing "4" in a page list stores 3.
      if (index >= 0 && index <= 9) print_settings().*field = index;
    });
  }
  if (auto* ok = qobject_cast<QPushButton*>(dialog_item(d, 1))) {
    QObject::connect(ok, &QPushButton::clicked, d, [d] {
      clear_status(d);
      // Both fields are read again here, because a number typed into a list need not have come
      // through the activated handler.
      const int32_t across = typed_pages(d, kAcrossList), down = typed_pages(d, kDownList);
      // Across is checked before down, and the first bad one gets the focus. Returning at that
      // point stores neither count and leaves the dialog open.
      for (const auto& [id, pages] : {std::pair{kAcrossList, across}, {kDownList, down}}) {
        if (pages >= 1 && pages <= 10) continue;
        set_text(d, kStatusLine, res_text(1299));
        int32_t type = 0;
        beep(type);
        if (QWidget* field = dialog_item(d, id)) field->setFocus();
        return;
      }
      print_settings().grid_across = across - 1;
      print_settings().grid_down = down - 1;
      d->done(1);
    });
  }
  if (auto* cancel = qobject_cast<QPushButton*>(dialog_item(d, 2))) {
    QObject::connect(cancel, &QPushButton::clicked, d, [d, backup] {
      clear_status(d);
      // The button has to restore the settings itself, since done(2) does not emit rejected.
      put_choice(backup);
      d->done(2);
    });
  }
  // Closing the window is Cancel too.
  QObject::connect(d, &QDialog::rejected, d, [backup] { put_choice(backup); });
}

int32_t grid_layout_dialog() {
  std::unique_ptr<QDialog> dialog(create_dialog(5300, frame_window()));
  if (!dialog) return 2;
  grid_layout_dialog_proc(dialog.get());
  // Passes the raw result on, so closing the window gives 0 where the Cancel button gives 2.
  return dialog->exec();
}

QSlider* create_lineweight_trackbar(QDialog* dialog, int32_t minimum, int32_t maximum, int32_t position) {
  QWidget* holder = dialog ? dialog_item(dialog, kPlaceholder) : nullptr;
  if (!holder) return nullptr;
  // The trackbar lives inside the placeholder, so that it stands wherever
  // the dialog's layout puts the placeholder (beside the labels of its
  // ends) rather than where the placeholder was before the layout ran.
  auto* bar = new QSlider(Qt::Vertical, holder);
  // Gives the new slider a control number, so that dialog_item can find it like the controls of
  // the dialog itself.
  set_dialog_item_id(bar, kTrackbar);
  bar->setObjectName("Trackbar Control");
  int32_t w = 0, h = 0;
  dlg_units_to_pixels(18, 56, w, h);
  bar->setFixedSize(w, h);
  // A placeholder laid out in cells (the labels of the values) gets the
  // trackbar in its first column, over all its rows.
  if (auto* cells = qobject_cast<QGridLayout*>(holder->layout())) {
    // Spans at least one row, as a row span of 0 would not be a valid cell range.
    cells->addWidget(bar, 0, 0, std::max(1, cells->rowCount()), 1);
  } else {
    if (!holder->layout()) {
      auto* fit = new QVBoxLayout(holder);
      // Without margins the slider starts exactly at the placeholder's corner.
      fit->setContentsMargins(0, 0, 0, 0);
    }
    holder->layout()->addWidget(bar);
  }
  // Only ever enlarges the minimum, side by side: a placeholder already wider than the slider
  // keeps its width.
  holder->setMinimumSize(holder->minimumSize().expandedTo(QSize(w, h)));
  bar->setTickPosition(QSlider::TicksBothSides);
  bar->setTickInterval(1);
  // The range comes before the position, because a slider clamps its value to the range in force,
  // which starts as 0 to 99.
  bar->setRange(minimum, maximum);
  bar->setPageStep(1);
  bar->setValue(position);
  bar->show();
  bar->setFocus();
  return bar;
}

// The layouts of the settings dialogs: Preferences (5150), Advanced Settings
// (5000), Drawing Units (5430), the administrator password (5830) and
// Administrator Settings (5900). The dialogs set their texts from the string
// table; the texts given here are the layouts' own.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "resources/dialog_layouts.h"
#include "resources/dialogs.h"

namespace {

// A group box holding the controls one under the other.
QGroupBox* group(QWidget* parent, int32_t id, const char* title, std::initializer_list<QWidget*> controls) {
  // The controls already exist here, made as children of the dialog while the argument list was
  // evaluated.
  auto* box = dialog_control<QGroupBox>(parent, id, title);
  auto* column = new QVBoxLayout(box);
  for (QWidget* c : controls) {
    // Radio buttons exclude each other among siblings of one parent. Moving them into the box
    // makes each group an independent choice; left on the dialog, all groups would share a single
    // selection.
    c->setParent(box);
    column->addWidget(c);
  }
  return box;
}

// Wrapping lets a long message grow downwards instead of widening the dialog.
QLabel* status_line(QWidget* parent) {
  QLabel* status = plain_label(parent, 114);
  status->setWordWrap(true);
  return status;
}

// A label with its control beside it.
QHBoxLayout* labelled(QWidget* parent, int32_t label_id, const char* text, QWidget* control) {
  // The row has no parent yet, so the caller must add it to a layout.
  auto* row = new QHBoxLayout;
  row->addWidget(dialog_control<QLabel>(parent, label_id, text));
  // The stretch of 1 against the label's 0 gives all spare width to the control.
  row->addWidget(control, 1);
  return row;
}

}  // namespace

QDialog* build_dialog_5830(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setWindowTitle("Enter Administrator Password");
  auto* column = new QVBoxLayout(dialog);
  column->addWidget(dialog_control<QLabel>(dialog, 5831, "Enter Password"));
  QLineEdit* password = dialog_control<QLineEdit>(dialog, 331);
  // Masks the display only; text() still returns what was typed.
  password->setEchoMode(QLineEdit::Password);
  column->addWidget(password);
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}

QDialog* build_dialog_5900(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setWindowTitle("Administrator Settings");
  auto* column = new QVBoxLayout(dialog);
  column->addWidget(dialog_control<QLabel>(dialog, 5903, "User permissions:"));
  column->addWidget(dialog_control<QCheckBox>(dialog, 5901, "Print"));
  column->addWidget(dialog_control<QCheckBox>(dialog, 5902, "Save / Copy to Clipboard"));
  column->addWidget(dialog_control<QCheckBox>(dialog, 5904, "Apply settings to all users of this PC"));
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}

// A two-column grid whose rows 0 to 3 pair unrelated blocks, with OK and Cancel across row 4.
// Controls sit at different depths, some in group boxes and some in plain containers, which the
// recursive search of dialog_item allows for.
QDialog* build_dialog_5150(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setWindowTitle("Preferences");
  auto* grid = new QGridLayout(dialog);

  grid->addWidget(group(dialog, 5151, "Initial View (DXF/DWG)",
                        {dialog_control<QRadioButton>(dialog, 5152, "&Zoom Drawing to Fit"),
                         dialog_control<QRadioButton>(dialog, 5153, "Z&oom Drawing Limits"),
                         dialog_control<QRadioButton>(dialog, 5154, "&Last Saved")}),
                  0, 0);
  grid->addWidget(group(dialog, 5155, "Initial View (Raster)",
                        {dialog_control<QRadioButton>(dialog, 5156, "Zoom Image to &Fit"),
                         dialog_control<QRadioButton>(dialog, 5157, "Display &1:1")}),
                  1, 0);
  // A plain container without a control id: it only groups the heading and combos so that they
  // fill one cell of the outer grid.
  auto* rotation = new QWidget(dialog);
  auto* rotation_grid = new QGridLayout(rotation);
  // Drops the inner margins, so the block is not indented further than the outer grid already
  // does.
  rotation_grid->setContentsMargins(0, 0, 0, 0);
  rotation_grid->addWidget(dialog_control<QLabel>(rotation, 5178, "Initial Rotation: (degrees)"), 0, 0, 1, 4);
  const struct {
    int32_t label;
    const char* text;
    int32_t combo;
  } rotations[] = {{5182, "BMP:", 5186}, {5183, "CAL:", 5188}, {5184, "Jpeg, JPG:", 5180}, {5185, "Tiff, TIF:", 5181}};
  // Counts label and combo pairs, two to a row below the heading in row 0. Pair 0 takes row 1,
  // columns 0 and 1; pair 1 takes row 1, columns 2 and 3; pair 2 starts row 2 at column 0.
  int32_t at = 0;
  for (const auto& r : rotations) {
    rotation_grid->addWidget(dialog_control<QLabel>(rotation, r.label, r.text), 1 + at / 2, (at % 2) * 2);
    rotation_grid->addWidget(dialog_control<QComboBox>(rotation, r.combo), 1 + at / 2, (at % 2) * 2 + 1);
    ++at;
  }
  // Row 3 is the first one free after four pairs and soaks up the surplus height. A fifth pair
  // would land in it, so the stretch row would have to move down.
  rotation_grid->setRowStretch(3, 1);  // the combos stay under their heading
  grid->addWidget(rotation, 2, 0);
  auto* checks = new QWidget(dialog);
  auto* check_column = new QVBoxLayout(checks);
  check_column->setContentsMargins(0, 0, 0, 0);
  check_column->addWidget(dialog_control<QCheckBox>(checks, 5160, "Coordinates Tracking"));
  check_column->addWidget(dialog_control<QCheckBox>(checks, 5161, "Draw A&xes "));
  check_column->addWidget(dialog_control<QCheckBox>(checks, 5162, "Confirm Quit"));
  check_column->addWidget(dialog_control<QCheckBox>(checks, 5163, "&Menus"));
  grid->addWidget(checks, 3, 0);

  grid->addWidget(group(dialog, 5168, "Printer Initial Page Orientation",
                        {dialog_control<QRadioButton>(dialog, 5169, "Printer Default"),
                         dialog_control<QRadioButton>(dialog, 5170, "Portrait"),
                         dialog_control<QRadioButton>(dialog, 5171, "Landscape"),
                         dialog_control<QRadioButton>(dialog, 5187, "Auto Rotate for best fit")}),
                  0, 1);
  grid->addWidget(group(dialog, 5164, "Raster Images in Drawings",
                        {dialog_control<QRadioButton>(dialog, 5165, "Ignore if not found"),
                         dialog_control<QRadioButton>(dialog, 5166, "Browse if not found"),
                         dialog_control<QRadioButton>(dialog, 5167, "Ignore always"),
                         dialog_control<QPushButton>(dialog, 5159, "Clea&r Search Paths")}),
                  1, 1);
  // The check box and the button share the box with the radio pair but stay outside its exclusive
  // choice, as check boxes and push buttons are not exclusive by default.
  grid->addWidget(group(dialog, 5173, "Xrefs in Drawings",
                        {dialog_control<QRadioButton>(dialog, 5174, "Ignore if not found"),
                         dialog_control<QRadioButton>(dialog, 5175, "Browse if not found"),
                         dialog_control<QCheckBox>(dialog, 5176, "Xrefs cache enabled"),
                         dialog_control<QPushButton>(dialog, 5158, "&Clear cache")}),
                  2, 1);
  auto* more = new QHBoxLayout;
  more->addWidget(dialog_control<QPushButton>(dialog, 5177, "&Units"));
  more->addWidget(dialog_control<QPushButton>(dialog, 5172, "&Advanced"));
  more->addWidget(dialog_control<QPushButton>(dialog, 5179, "Administrator Settings"));
  grid->addLayout(more, 3, 1);
  grid->addLayout(ok_cancel_row(dialog), 4, 0, 1, 2);
  return dialog;
}

// One column filled from top to bottom: the helpers below append to its end, so the order of the
// calls is the order on screen.
QDialog* build_dialog_5000(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setWindowTitle("Advanced Settings");
  auto* column = new QVBoxLayout(dialog);
  auto heading = [&](int32_t id) {
    QLabel* h = dialog_control<QLabel>(dialog, id);
    // Works on a copy, because font() gives read-only access; only the weight changes and the
    // inherited family and size stay.
    QFont bold = h->font();
    bold.setBold(true);
    h->setFont(bold);
    column->addWidget(h);
  };
  // Makes a check box without a caption; its id is all that tells it apart until a text is set.
  auto check = [&](int32_t id) { column->addWidget(dialog_control<QCheckBox>(dialog, id)); };
  heading(5011);
  // The ids are listed in display order, not by number, so sorting them would rearrange the
  // dialog.
  for (int32_t id : {5004, 5002, 5020, 5005}) check(id);
  heading(5012);
  for (int32_t id : {5006, 5007, 5008, 5001, 5016}) check(id);
  // Puts two label and control pairs side by side on one line; each pair is a nested row of its
  // own.
  auto* plot = new QHBoxLayout;
  plot->addLayout(labelled(dialog, 5018, "Scale Factor:", dialog_control<QLineEdit>(dialog, 4997)));
  plot->addLayout(labelled(dialog, 5014, "Units:", dialog_control<QComboBox>(dialog, 4998)));
  column->addLayout(plot);
  // Stands apart from the loops because it belongs between the scale row and the rotation combo.
  check(5017);
  column->addLayout(labelled(dialog, 5019, "Initial Rotation (degrees)", dialog_control<QComboBox>(dialog, 4999)));
  heading(5013);
  for (int32_t id : {5009, 5010, 5015}) check(id);
  column->addLayout(labelled(dialog, 5021, "Number of recent files on File Menu (0-10) :",
                             dialog_control<QLineEdit>(dialog, 4996)));
  // Placed after the settings and just above the buttons, where it spans the full width for
  // wrapped messages.
  column->addWidget(status_line(dialog));
  column->addLayout(ok_cancel_row(dialog));
  return dialog;
}

// Labels go in column 0 and combos in column 1, so the two combos line up whatever the length of
// their labels.
QDialog* build_dialog_5430(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setWindowTitle("Drawing Units");
  auto* grid = new QGridLayout(dialog);
  grid->addWidget(dialog_control<QLabel>(dialog, 5431, "Type:"), 0, 0);
  grid->addWidget(dialog_control<QComboBox>(dialog, 431), 0, 1);
  grid->addWidget(dialog_control<QLabel>(dialog, 5432, "Precision:"), 1, 0);
  grid->addWidget(dialog_control<QComboBox>(dialog, 433), 1, 1);
  auto* arch = dialog_control<QCheckBox>(dialog, 5433, "Also display coordinates using Architectural units");
  // Spans both columns, so that this long caption does not stretch the label column alone and push
  // the combos to the right.
  grid->addWidget(arch, 2, 0, 1, 2);
  grid->addLayout(ok_cancel_row(dialog), 3, 0, 1, 2);
  return dialog;
}

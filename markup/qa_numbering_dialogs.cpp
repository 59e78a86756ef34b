// The Number Sequence dialogs: the start number and increment of a run of
// numbered QA symbols, and the start, increment and method of renumbering
// a drawing's QA numbers.
#include "markup/qa_numbering_dialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "documents/layout_selection.h"
#include "markup/qa_attdef.h"
#include "markup/qa_numbering.h"
#include "markup/qa_settings.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/upcalls.h"
#include "markup/qa_texts.h"

namespace {

// Runs the two number dialogs and writes their answers into the shared numbering state and
// settings. Both use the same start field and increment list: the fields are filled first, the OK
// handler reads the increment, stays open if it is refused, and then splits the start text into
// prefix and number. The start dialog saves the sequence itself, while the renumbering dialog
// leaves start, increment and flags in qa_renumbering for renumber_qa_list.
constexpr int32_t kStartDialog = 5244, kRenumberDialog = 5790;
constexpr int32_t kStartField = 299, kIncrementList = 5247;
constexpr int32_t kSequential = 5791, kDotLevel = 5792;
constexpr int32_t kWrongIncrement = 1204;

void set_texts(QDialog* d, int32_t caption, int32_t first, int32_t last) {
  d->setWindowTitle(QString::fromLatin1(res_text(caption)));
  // Controls and their strings share ids, and an id lacking either is skipped. A range of 0 to -1
  // sets none of them.
  for (int32_t id = first; id <= last; ++id)
    if (dialog_item(d, id) != nullptr && find_res_string(id) != nullptr) dlg_set_text(d, id, res_text(id));
  dlg_set_text(d, 5245, res_text(5245));
  dlg_set_text(d, 5246, res_text(5246));
  dlg_set_button_texts(d, 1, 1, 0);
}

// Connects OK and Cancel to the handlers (OK may keep the dialog open).
template <class Ok, class Cancel>
void on_buttons(QDialog* d, Ok ok, Cancel cancel) {
  // The handlers must call done() themselves; this is what lets OK refuse an entry and leave the
  // dialog open.
  if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, 1))) QObject::connect(b, &QAbstractButton::clicked, d, ok);
  if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, 2)))
    QObject::connect(b, &QAbstractButton::clicked, d, cancel);
}

}  // namespace

void fill_increment_list(QWidget* dialog, int32_t increment) {
  auto* list = qobject_cast<QComboBox*>(dialog_item(dialog, kIncrementList));
  if (list == nullptr) return;
  const int32_t current = increment <= 0 ? 1 : increment;
  std::vector<int32_t> values = {1, 5, 10};
  // An increment outside the standard ones is put in at its sorted place, so 7 gives 1, 5, 7, 10.
  // Without it findData would find nothing to select.
  if (std::find(values.begin(), values.end(), current) == values.end())
    values.insert(std::upper_bound(values.begin(), values.end(), current), current);
  list->clear();
  for (int32_t v : values) list->addItem(QString::number(v), v);
  list->setCurrentIndex(list->findData(current));
}

int32_t read_increment(QWidget* dialog) {
  const std::string text = trim_qa_text(dlg_get_text(dialog, kIncrementList).substr(0, 255));
  int value = 0;
  // Accepts 1 to 1000; otherwise the user gets a message, the list gets the focus and the caller
  // gets -1, which must not be stored.
  if (std::sscanf(text.c_str(), "%d", &value) == 1 && value >= 1 && value <= 1000) return value;
  dlg_status_beep(dialog, res_text(kWrongIncrement));
  if (QWidget* list = dialog_item(dialog, kIncrementList)) list->setFocus();
  return -1;
}

int32_t parse_start_number(QWidget* dialog, std::string& prefix, int32_t& alpha) {
  return parse_start_text(dlg_get_text(dialog, kStartField), prefix, alpha);
}

void ask_qa_start_number(int32_t& force, int32_t& result) {
  // Without a dialog the sequence simply goes on, reported as accepted. The dialog comes up when
  // the setting asks for it, the caller forces it or the QA time has expired.
  if (qa_settings.ask_start == 0 && force == 0 && qa_time_expired() == 0) {
    result = 1;
    return;
  }
  result = 0;
  std::unique_ptr<QDialog> dialog(create_dialog(kStartDialog, frame_window()));
  if (!dialog) return;
  QDialog* d = dialog.get();
  place_dialog_corner(d);
  set_texts(d, kStartDialog, 0, -1);
  const int32_t next = qa_numbering.next, increment = qa_settings.increment;
  dlg_set_text(d, kStartField, qa_start_field_text());
  fill_increment_list(d, qa_settings.increment);
  on_buttons(
      d,
      [d] {
        // Read before anything is stored, so a refused increment leaves the numbering untouched.
        const int32_t increment = read_increment(d);
        if (increment < 0) return;
        qa_settings.increment = increment;
        std::string prefix;
        int32_t alpha = 0;
        qa_numbering.next = parse_start_number(d, prefix, alpha);
        qa_numbering.prefix = prefix;
        qa_settings.alpha = alpha;
        // Must follow the assignments above, because it writes the numbering state as it stands.
        save_qa_numbering();
        d->done(1);
      },
      [d] { d->done(0); });
  result = d->exec() == 1 ? 1 : 0;
  if (result == 0) {
    qa_numbering.next = next;
    qa_settings.increment = increment;
  }
}

void ask_renumber_sequence(int32_t& result) {
  QaRenumbering& r = qa_renumbering;
  // Needs the number list already filled. The answer picks the dialog, and renumber_qa_list later
  // reads it to decide whether subitems are kept.
  r.subitems = qa_list_has_subitems();
  const int32_t id = r.subitems != 0 ? kRenumberDialog : kStartDialog;
  // 2 stands for given up and is also the answer when the dialog cannot be created.
  result = 2;
  std::unique_ptr<QDialog> dialog(create_dialog(id, frame_window()));
  if (!dialog) return;
  QDialog* d = dialog.get();
  place_dialog_corner(d);
  r.switched_to_plain = 0;
  const int32_t kept_method = qa_settings.renum_method;
  if (r.subitems != 0) {
    set_texts(d, kRenumberDialog, 5791, 5795);
    auto* chosen = qobject_cast<QRadioButton*>(dialog_item(d, qa_settings.renum_method == 1 ? kDotLevel : kSequential));
    // setChecked does not emit clicked, so preselecting a button leaves the stored method alone.
    if (chosen) chosen->setChecked(true);
    for (auto [button, method] : {std::pair{kSequential, 0}, std::pair{kDotLevel, 1}})
      if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, button)))
        QObject::connect(b, &QAbstractButton::clicked, d, [m = method] { qa_settings.renum_method = m; });
  } else {
    set_texts(d, kStartDialog, 0, -1);
  }
  r.start = 1;
  r.increment = 1;
  qa_numbering.prefix.clear();
  dlg_set_text(d, kStartField, qa_settings.alpha == 1 ? qa_settings.alpha_start : std::string("1"));
  fill_increment_list(d, 1);
  on_buttons(
      d,
      [d, &r] {
        const int32_t increment = read_increment(d);
        if (increment < 0) return;
        r.increment = increment;
        std::string prefix;
        int32_t alpha = 0;
        r.start = parse_start_number(d, prefix, alpha);
        qa_numbering.prefix = prefix;
        // Compares the old setting with the new entry, so it must come before qa_settings.alpha is
        // overwritten. Entering 5 over alphanumeric numbers sets the flag, and the drawing is then
        // numbered 5, 6, 7 without a prefix for an increment of 1.
        if (qa_settings.alpha == 1 && alpha == 0) {
          r.switched_to_plain = 1;
          qa_numbering.prefix.clear();
        }
        qa_settings.alpha = alpha;
        ini_set_file(user_ini_path().c_str());
        ini_set_section("QA");
        ini_write_int("RenumMethod", qa_settings.renum_method);
        d->done(1);
      },
      [d, kept_method] {
        qa_settings.renum_method = kept_method;
        d->done(2);
      });
  result = d->exec() == 1 ? 1 : 2;
  // The radio buttons change the method as soon as they are clicked. Closing the window bypasses
  // the Cancel handler and ends exec() with 0, so the old method is put back here too.
  if (result == 2) qa_settings.renum_method = kept_method;
}

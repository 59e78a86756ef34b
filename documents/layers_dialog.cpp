// The Layers Manager (dialog 5320): switches layers singly, in groups or all
// at once, applies a named layer state or the layout's "Default".
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "database/layer_states.h"
#include "database/upcalls.h"
#include "documents/layer_state_files.h"
#include "documents/modal_dialog.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

// Lets the user edit a private copy of the layers' on flags and hands it back on OK. LayerRows
// fills the list and keeps each row's text and flag in step, and the button, double-click and
// state handlers all change rows through it. Choosing a state loads the flag sets if needed and
// lays that state over the rows. The caller's flags are written only after OK; otherwise result
// stays -1.
constexpr int32_t kLayersDialog = 5320, kList = 301, kStates = 306, kStatesLabel = 5321;
constexpr int32_t kOn = 305, kOff = 303, kInvert = 304, kAllOn = 307, kAllOff = 308, kInvertAll = 309;
constexpr const char* kOffMark = "(-)";

// The dialog's rows: the list, each row's on flag and its engine layer.
class LayerRows {
 public:
  // Engine positions run from 1 and rows from 0. RETRIEVE_LAYER leaves the row's text in string
  // slot 1, so it is fetched before the next call.
  LayerRows(QListWidget* list, int32_t count) : list_(list), flags_(size_t(count), 0) {
    for (int32_t pos = 1; pos <= count; ++pos) {
      int32_t on = 0;
      RETRIEVE_LAYER(pos, on);
      flags_[size_t(pos - 1)] = on;
      list_->addItem(QString::fromLatin1(get_cstring(1).c_str()));
    }
  }
  int32_t count() const { return int32_t(flags_.size()); }
  int32_t flag(int32_t row) const { return flags_[size_t(row)]; }
  // The engine layer shown in a row.
  int32_t layer(int32_t row) const {
    const int32_t* index = XJLAY0.sorted_entry(row + 1);
    return index ? *index : 0;
  }
  // An unchanged flag returns early, which keeps a second "(-)" from being put before a row that
  // is already off. The 3 characters removed are the length of that mark.
  void set(int32_t row, int32_t on) {
    if (flags_[size_t(row)] == on) return;
    flags_[size_t(row)] = on;
    QListWidgetItem* item = list_->item(row);
    QString text = item->text();
    if (on) {
      if (text.startsWith(kOffMark)) text.remove(0, 3);
    } else {
      text.prepend(kOffMark);
    }
    item->setText(text);
  }
  void toggle(int32_t row) { set(row, flags_[size_t(row)] ? 0 : 1); }
  const std::vector<int32_t>& flags() const { return flags_; }

 private:
  QListWidget* list_;
  std::vector<int32_t> flags_;
};

}  // namespace

// flags must have room for count entries.
void layers_dialog(int32_t* flags, int32_t& count, int32_t& chosen, int32_t& result) {
  result = -1;
  ctrace_printf("layers_dialog: %d layers\n", count);
  std::unique_ptr<QDialog> dialog(create_dialog(kLayersDialog, frame_window()));
  QDialog* d = dialog.get();
  auto* list = d ? qobject_cast<QListWidget*>(dialog_item(d, kList)) : nullptr;
  auto* states = d ? qobject_cast<QComboBox*>(dialog_item(d, kStates)) : nullptr;
  if (list == nullptr || states == nullptr) return;
  d->setWindowTitle(QString::fromLatin1(res_text(kLayersDialog)));
  if (auto* label = qobject_cast<QLabel*>(dialog_item(d, kStatesLabel)))
    label->setText(QString::fromLatin1(res_text(kStatesLabel)));

  const int32_t layers = XJLAY0.layer_count;
  // A negative count would become a huge vector size, so it is raised to 0.
  LayerRows rows(list, std::max(count, 0));
  list->setMinimumWidth(std::max(list->minimumWidth(), 260));
  // "Default" takes index 0, so the named states start at 1; chosen and layer_flag use the same
  // numbering.
  states->addItem("Default");
  for (const std::string& name : layer_state_names()) states->addItem(QString::fromLatin1(name.c_str()));
  // An index that no longer exists, such as 4 in a list of 3, shows no state as chosen.
  states->setCurrentIndex(chosen >= 0 && chosen < states->count() ? chosen : -1);

  auto selected_rows = [list] {
    std::vector<int32_t> rows_chosen;
    for (QListWidgetItem* item : list->selectedItems()) rows_chosen.push_back(list->row(item));
    return rows_chosen;
  };
  // After a change by hand the rows need no longer match the state, so none is shown as chosen.
  auto forget_state = [states, &chosen] {
    states->setCurrentIndex(-1);
    chosen = -1;
  };
  auto on_selected = [&](int32_t how) {  // 1 on, 0 off, -1 inverted
    for (int32_t row : selected_rows()) {
      if (how < 0) rows.toggle(row);
      else rows.set(row, how);
      // Keeps the row selected, so that several buttons can be used on the same selection.
      list->item(row)->setSelected(true);
    }
    forget_state();
  };
  auto on_all = [&rows](int32_t how) {
    for (int32_t row = 0; row < rows.count(); ++row) {
      if (how < 0) rows.toggle(row);
      else rows.set(row, how);
    }
  };
  // A button missing from the dialog is passed over. The handlers refer to locals of
  // layers_dialog, which works because the dialog runs and ends within that call.
  auto connect_button = [d](int32_t id, std::function<void()> act) {
    if (auto* b = qobject_cast<QPushButton*>(dialog_item(d, id))) QObject::connect(b, &QPushButton::clicked, d, act);
  };
  connect_button(kOn, [&] { on_selected(1); });
  connect_button(kOff, [&] { on_selected(0); });
  connect_button(kInvert, [&] { on_selected(-1); });
  connect_button(kAllOn, [&] { on_all(1); });
  connect_button(kAllOff, [&] { on_all(0); });
  connect_button(kInvertAll, [&] { on_all(-1); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, d, [&](QListWidgetItem* item) {
    const int32_t row = list->row(item);
    rows.toggle(row);
    item->setSelected(true);
    forget_state();
  });
  // activated is sent only for a choice by the user, so the setCurrentIndex calls in this function
  // do not trigger it.
  QObject::connect(states, qOverload<int>(&QComboBox::activated), d, [&](int index) {
    if (index < 0) return;
    // The sets are loaded at the first choice, before any row is changed by it, and reused for
    // later choices.
    if (!layer_flag_sets_loaded()) {
      int32_t busy = 1, done = 0;
      HOURGLASS(busy);
      load_layer_flag_sets(layers, true);
      HOURGLASS(done);
    }
    chosen = index;
    for (int32_t row = 0; row < rows.count(); ++row) {
      const int32_t flag = layer_flag(index, rows.layer(row));
      // A negative flag means the state says nothing for this layer, and the row stays as it is.
      if (flag >= 0 && flag != rows.flag(row)) rows.set(row, flag);
    }
  });
  connect_button(1, [&] {
    // The layout's "Default" is recorded before its first change.
    if (!layer_flag_sets_loaded()) {
      std::string path;
      // Called for the file it records; the path itself is not used.
      layout_vtd_path(path);
    }
    d->done(1);
  });
  connect_button(2, [d] { d->done(0); });

  // Only button 1 ends with 1. Cancel or closing the window leaves the caller's flags untouched.
  if (modal_dialog(*d) != 1) return;
  for (int32_t row = 0; row < rows.count(); ++row) flags[row] = rows.flag(row);
  result = 0;
}

// The Symbol Attributes dialog: one row per user tag of the attribute table,
// eight rows a page with Previous and Next, each an edit box or, for a tag
// with a values list, a fixed or editable list; a "*" marks a row whose text
// differs from what the symbol had when the dialog opened. OK takes the
// values (and, when asked, makes them the tags' defaults); Cancel stores
// nothing.
#include "markup/qa_attribs_dialog.h"

#include <strings.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "markup/qa_attdef.h"
#include "markup/qa_attributes.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"
#include "markup/qa_texts.h"

namespace {

// The rows' controls are numbered in runs, so row i uses the first number of a run plus i. Row 2
// has label 723, edit box 713, lists 752 and 852, and mark 733.
constexpr int32_t kQaAttribsDialog = 5700, kRows = 8;
constexpr int32_t kNumberEdit = 741, kNumberMark = 740;
constexpr int32_t kFirstLabel = 721, kFirstEdit = 711, kFirstEditable = 750, kFirstFixed = 850, kFirstMark = 731;
constexpr int32_t kPrevious = 5702, kNext = 5703, kUseAsDefault = 5704;
enum RowKind { kEditRow = 0, kEditableList = 1, kFixedList = 2 };

// The state of one tag. The eight rows of controls are reused by all pages, so text and mark are
// kept here while another page is shown.
struct Tag {
  RowKind kind = kEditRow;
  std::vector<std::string> values;  // of a values list
  std::string text;                 // what the row holds
  bool marked = false;              // the row's change mark is shown
};

// Moves values between the engine, the tags and the controls of the visible page. The connected
// handlers hold a pointer to this object, so it must stay alive while the dialog runs.
class AttributesDialog {
 public:
  AttributesDialog(QDialog* d, int32_t flags) : d_(d) {
    QaAttribTables& t = qa_attrib_tables;
    // The limit keeps k inside the arrays of QaAttribTables, which have kQaAttribEntries places.
    const int32_t n = std::clamp(IGET_NUM_USER_TAGS(), 0, kQaAttribEntries);
    tags_.resize(size_t(n));
    for (int32_t k = 0; k < n; ++k) {
      int32_t position = k + kFirstUserPosition;
      GET_USER_TAG(position);
      // GET_USER_TAG answers in string slot 1, which opening_value() uses again below, so the name
      // is copied out at once.
      t.names[k] = trim_qa_text(get_cstring(1));
      Tag& tag = tags_[size_t(k)];
      bool fixed = true;
      if (read_values_list(t.names[k], tag.values, fixed)) tag.kind = fixed ? kFixedList : kEditableList;
      tag.text = opening_value(k, flags);
      // A value the symbol did not have is marked, but for a captured
      // dimension value alone.
      tag.marked = flags != 1 && !tag.text.empty() && !(k == t.dimension && flags == 2);
    }
  }

  // Pages count from 0. With 20 tags, page 2 shows tags 16 to 19 in rows 0 to 3 and hides rows 4
  // to 7. Next is off once (page + 1) * 8 reaches the tag count, so 16 tags end at page 1.
  void show_page(int32_t page) {
    page_ = page;
    const int32_t n = int32_t(tags_.size());
    for (int32_t i = 0; i < kRows; ++i) {
      const int32_t k = page * kRows + i;
      const bool used = k < n;
      // The page before may have used another kind of control in this row, so all three are hidden
      // before the right one is shown.
      for (int32_t id : {kFirstEdit + i, kFirstEditable + i, kFirstFixed + i}) dlg_hide(d_, id);
      if (!used) {
        dlg_hide(d_, kFirstLabel + i);
        dlg_hide(d_, kFirstMark + i);
        continue;
      }
      dlg_show(d_, kFirstLabel + i);
      dlg_show(d_, kFirstMark + i);
      dlg_set_text(d_, kFirstLabel + i, qa_attrib_tables.names[k]);
      const Tag& tag = tags_[size_t(k)];
      // Filling a control sends the same signals as typing. The flag keeps changed() from working
      // out the mark anew over the one stored in the tag.
      loading_ = true;
      if (tag.kind == kEditRow) {
        dlg_show(d_, kFirstEdit + i);
        dlg_set_text(d_, kFirstEdit + i, tag.text);
      } else {
        fill_list(i, tag);
      }
      loading_ = false;
      dlg_set_text(d_, kFirstMark + i, tag.marked ? "*" : "");
    }
    if (page > 0)
      dlg_enable(d_, kPrevious);
    else
      dlg_disable(d_, kPrevious);
    if ((page + 1) * kRows < n)
      dlg_enable(d_, kNext);
    else
      dlg_disable(d_, kNext);
  }

  // The rows' texts back into the tags before the page changes or OK.
  void keep_page() {
    for (int32_t i = 0; i < kRows; ++i) {
      const int32_t k = page_ * kRows + i;
      if (k < int32_t(tags_.size())) tags_[size_t(k)].text = row_text(i);
    }
  }

  void connect_rows() {
    for (int32_t i = 0; i < kRows; ++i) {
      if (auto* e = qobject_cast<QLineEdit*>(dialog_item(d_, kFirstEdit + i)))
        QObject::connect(e, &QLineEdit::textChanged, d_, [this, i] { changed(i); });
      // A list reports a choice by its index and typed text by its edit text, so both signals are
      // needed. A control the dialog lacks is skipped by the cast.
      for (int32_t id : {kFirstEditable + i, kFirstFixed + i})
        if (auto* c = qobject_cast<QComboBox*>(dialog_item(d_, id))) {
          QObject::connect(c, &QComboBox::currentIndexChanged, d_, [this, i] { changed(i); });
          QObject::connect(c, &QComboBox::editTextChanged, d_, [this, i] { changed(i); });
        }
    }
    if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d_, kPrevious)))
      QObject::connect(b, &QAbstractButton::clicked, d_, [this] {
        // The texts must be saved first: show_page() changes page_ and overwrites the controls.
        keep_page();
        if (page_ > 0) show_page(page_ - 1);
      });
    if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d_, kNext)))
      QObject::connect(b, &QAbstractButton::clicked, d_, [this] {
        keep_page();
        if ((page_ + 1) * kRows < int32_t(tags_.size())) show_page(page_ + 1);
      });
  }

  // The values taken on OK: 1 when one differs from its opening value.
  int32_t take(bool use_as_default) {
    // The visible page's latest texts exist in the controls alone until this call; other pages
    // were saved when they were left.
    keep_page();
    QaAttribTables& t = qa_attrib_tables;
    int32_t changed = 0;
    for (size_t k = 0; k < tags_.size(); ++k) {
      t.current[k] = trim_qa_text(tags_[k].text.substr(0, 254));
      if (use_as_default) {
        t.defaults[k] = t.current[k];
        // SET_USER_DEFVAL takes its text from string slot 1.
        put_cstring(1, t.current[k].c_str());
        int32_t position = int32_t(k) + kFirstUserPosition;
        SET_USER_DEFVAL(position);
      }
      // Rows opened with a default or captured value have an empty opening value, so such a value
      // counts as a change even when the user leaves it alone.
      if (t.current[k] != t.opening[k]) changed = 1;
    }
    return changed;
  }

 private:
  // The value a row opens with: the symbol's stored one, a captured
  // dimension value or the tag's default.
  std::string opening_value(int32_t k, int32_t flags) {
    QaAttribTables& t = qa_attrib_tables;
    // Stays empty unless the stored value of an existing symbol is read below.
    t.opening[k].clear();
    if (flags == 1) {
      // IGET_ATTRIB_VAL counts user tags from 1, whereas GET_USER_DEFVAL further down takes the
      // position, which includes the reserved ones.
      int32_t tag = k + 1;
      const std::string value = IGET_ATTRIB_VAL(tag) == 1 ? trim_qa_text(get_cstring(1)) : std::string();
      t.opening[k] = value;
      return value;
    }
    // Flag bits 2, 4 and 8 announce a captured dimension, plus and minus tolerance. With flags 6,
    // the dimension and plus rows take captured values and the others their defaults. A role
    // without a tag is -1 and matches no row.
    int32_t which = -1;
    if (k == t.dimension && (flags & 2) != 0) which = 0;
    if (k == t.plus_tol && (flags & 4) != 0) which = 1;
    if (k == t.minus_tol && (flags & 8) != 0) which = 2;
    if (which >= 0) {
      GET_DIMVAL(which);
    } else {
      int32_t position = k + kFirstUserPosition;
      GET_USER_DEFVAL(position);
    }
    // Both calls above answer in slot 1. A captured value therefore also becomes the row's entry
    // in defaults.
    t.defaults[k] = trim_qa_text(get_cstring(1));
    return t.defaults[k];
  }

  void fill_list(int32_t i, const Tag& tag) {
    const int32_t id = tag.kind == kFixedList ? kFirstFixed + i : kFirstEditable + i;
    auto* list = qobject_cast<QComboBox*>(dialog_item(d_, id));
    if (list == nullptr) return;
    dlg_show(d_, id);
    list->clear();
    for (const std::string& v : tag.values) list->addItem(QString::fromLatin1(v.c_str()));
    if (tag.text.empty()) {
      // Adding items to an empty list selects the first one, so the selection is removed to show
      // that the row has no value.
      list->setCurrentIndex(-1);
      if (list->isEditable()) list->setEditText(QString());
      return;
    }
    // The case of the text is ignored. A text outside the values is added on top of an editable
    // list; a fixed list cannot hold it and shows its first value.
    const auto found = std::find_if(tag.values.begin(), tag.values.end(),
                                    [&](const std::string& v) { return same_qa_text(v, tag.text); });
    if (found != tag.values.end()) {
      list->setCurrentIndex(int(found - tag.values.begin()));
    } else if (tag.kind == kEditableList) {
      list->insertItem(0, QString::fromLatin1(tag.text.c_str()));
      list->setCurrentIndex(0);
    } else {
      list->setCurrentIndex(0);
    }
  }

  // Row i must have a tag on the current page; keep_page() and mark() check this before they call.
  std::string row_text(int32_t i) const {
    const int32_t k = page_ * kRows + i;
    const Tag& tag = tags_[size_t(k)];
    const int32_t id = tag.kind == kEditRow ? kFirstEdit + i : tag.kind == kFixedList ? kFirstFixed + i : kFirstEditable + i;
    return dlg_get_text(d_, id).substr(0, 254);
  }

  void mark(int32_t i) {
    const int32_t k = page_ * kRows + i;
    if (k >= int32_t(tags_.size())) return;
    Tag& tag = tags_[size_t(k)];
    // Compares with the opening value and not with the last text, so typing the old value again
    // removes the mark.
    tag.marked = trim_qa_text(row_text(i)) != qa_attrib_tables.opening[k];
    dlg_set_text(d_, kFirstMark + i, tag.marked ? "*" : "");
  }

  void changed(int32_t i) {
    if (!loading_) mark(i);
  }

  QDialog* d_;
  std::vector<Tag> tags_;
  int32_t page_ = 0;
  bool loading_ = false;
};

}  // namespace

// Returns 1 when a value or the number changed, 0 when OK changed nothing, and -1 when the dialog
// was not made or not closed with OK. After OK the number text is in string slot 1.
int32_t edit_qa_attributes(int32_t& qa_number, int32_t& flags) {
  std::string number = " ";
  if (qa_number > 0) {
    GET_QANUM_STRING(qa_number);
    // Copied now, because building the rows below reuses slot 1.
    number = get_cstring(1);
  }
  std::unique_ptr<QDialog> dialog(create_dialog(kQaAttribsDialog, frame_window()));
  if (!dialog) return -1;
  QDialog* d = dialog.get();
  d->setWindowTitle(QString::fromLatin1(res_text(kQaAttribsDialog)));
  for (int32_t id = 5701; id <= 5704; ++id)
    if (dialog_item(d, id) != nullptr && find_res_string(id) != nullptr) dlg_set_text(d, id, res_text(id));
  dlg_set_button_texts(d, 1, 1, 0);
  if (auto* box = qobject_cast<QCheckBox*>(dialog_item(d, kUseAsDefault))) box->setChecked(false);
  dlg_set_text(d, kNumberEdit, number);

  AttributesDialog rows(d, flags);
  rows.show_page(0);
  // Connected after the first page is filled, so its marks stay as the constructor set them.
  rows.connect_rows();
  // Rows without a tag take no room.
  if (QLayout* layout = d->layout()) layout->activate();
  d->adjustSize();
  d->resize(d->sizeHint());

  if (auto* edit = qobject_cast<QLineEdit*>(dialog_item(d, kNumberEdit)))
    QObject::connect(edit, &QLineEdit::textChanged, d, [d, number](const QString& text) {
      dlg_set_text(d, kNumberMark, text.toStdString() != number ? "*" : "");
    });
  int32_t result = 0;
  // The handler refers to local variables of this function, which is sound because exec() returns
  // before they go away.
  if (auto* ok = qobject_cast<QAbstractButton*>(dialog_item(d, 1)))
    QObject::connect(ok, &QAbstractButton::clicked, d, [d, &rows, &result, &number] {
      auto* box = qobject_cast<QCheckBox*>(dialog_item(d, kUseAsDefault));
      result = rows.take(box != nullptr && box->isChecked());
      const std::string typed = dlg_get_text(d, kNumberEdit).substr(0, 255);
      if (typed != number) {
        number = typed;
        result = 1;
      }
      // Must come after take(), which writes defaults through the same slot when the box is
      // checked.
      put_cstring(1, number.c_str());
      d->done(1);
    });
  if (auto* cancel = qobject_cast<QAbstractButton*>(dialog_item(d, 2)))
    QObject::connect(cancel, &QAbstractButton::clicked, d, [d] { d->done(2); });
  if (d->exec() != 1) return -1;
  return result;
}

QaDialogExclusion qa_dialog_exclusion;

// Keeps the five values as passed, without ordering or checking them.
void store_dialog_exclude_rect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom, int32_t& corner) {
  qa_dialog_exclusion = QaDialogExclusion{left, top, right, bottom, corner};
}

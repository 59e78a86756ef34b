// The Drawings Print Selection dialog (5100).
#include "print/drawings_selection_dialog.h"

#include <strings.h>

#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "documents/session_list.h"
#include "print/drawings_list.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/upcalls.h"

namespace {

constexpr int32_t kSelectionList = 1000, kSelectionStatus = 114;
constexpr int kNameColumn = 0, kNumberColumn = 1, kPrintColumn = 2;

// Set whenever the dialog fills its list, even if Cancel follows, and already limited to
// kMaxListedDrawings.
int32_t g_drawings_at_last_selection = 0;

// One row: the drawing's name and number texts, its place in the working
// list, whether it prints and its page (1, 2 ... for the printing rows in the
// order shown, 0 for the others).
struct SelectionRow {
  std::string name, number;
  // Counted from 1 and positive here: the minus sign of a switched-off entry has moved into on.
  int32_t drawing = 0;
  // Set once at filling and left alone by swaps and sorts, so it still tells two rows of a
  // repeated drawing apart.
  int32_t position = 0;
  bool on = false;
  int32_t page = 0;
};

// Entry i belongs to tree item i. The items never move: a new order changes only the records, and
// show_rows writes them into the items again.
struct SelectionState {
  std::vector<SelectionRow> rows;  // in the order shown
};

// The 16 x 16 printer of the "Print" column: dark with a green light when
// the drawing prints, grey with a red bar when it does not.
QIcon printer_icon(bool on) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  const QColor body = on ? QColor(40, 40, 40) : QColor(160, 160, 160);
  p.fillRect(4, 1, 8, 5, Qt::white);
  p.setPen(body);
  // The one-pixel outline of drawRect reaches one pixel past its width and height, so 7 x 4 here
  // edges the 8 x 5 sheet.
  p.drawRect(4, 1, 7, 4);
  p.fillRect(1, 6, 14, 6, body);
  p.fillRect(4, 12, 8, 3, Qt::white);
  p.drawRect(4, 12, 7, 2);
  if (on)
    p.fillRect(11, 8, 2, 2, QColor(0, 200, 0));
  else
    p.fillRect(0, 7, 16, 2, QColor(220, 0, 0));
  return QIcon(pixmap);
}

// Rows on, off, on get pages 1, 0, 2. The numbers hold only until the next swap, sort or switch,
// which is why show_rows starts here.
void renumber_pages(SelectionState& state) {
  int32_t page = 0;
  for (SelectionRow& r : state.rows) r.page = r.on ? ++page : 0;
}

QTreeWidget* selection_list(QDialog* d) { return qobject_cast<QTreeWidget*>(dialog_item(d, kSelectionList)); }

// Shows every row's texts and icon as the records hold them.
void show_rows(QDialog* d, SelectionState& state) {
  renumber_pages(state);
  QTreeWidget* list = selection_list(d);
  if (!list) return;
  // Built at the first call and kept, since a QPixmap needs the application object to exist.
  static const QIcon on = printer_icon(true), off = printer_icon(false);
  for (int i = 0; i < list->topLevelItemCount() && i < static_cast<int>(state.rows.size()); ++i) {
    const SelectionRow& r = state.rows[static_cast<size_t>(i)];
    QTreeWidgetItem* item = list->topLevelItem(i);
    item->setText(kNameColumn, QString::fromLocal8Bit(r.name.c_str()));
    item->setText(kNumberColumn, QString::fromLatin1(r.number.c_str()));
    // Starts empty so that a row just switched off loses its old page text.
    char page[32] = "";
    if (r.on) std::snprintf(page, sizeof page, "Page %d", r.page);
    item->setText(kPrintColumn, QString::fromLatin1(page));
    item->setIcon(kPrintColumn, r.on ? on : off);
  }
}

// The rows sorted by a column's text, case ignored (numbers as text too),
// equal texts in their working-list order.
void sort_rows(SelectionState& state, int column) {
  std::vector<SelectionRow>& rows = state.rows;
  // std::sort does not keep equal elements in order, so position decides ties. Numbers compare as
  // text: "10" comes before "2". Earlier Ctrl+Up or Ctrl+Down moves are lost, as they leave
  // position unchanged.
  std::sort(rows.begin(), rows.end(), [column](const SelectionRow& a, const SelectionRow& b) {
    const std::string& x = column == kNameColumn ? a.name : a.number;
    const std::string& y = column == kNameColumn ? b.name : b.number;
    const int order = strcasecmp(x.c_str(), y.c_str());
    return order != 0 ? order < 0 : a.position < b.position;
  });
}

void set_selection_status(QDialog* d, const char* text) {
  if (auto* l = qobject_cast<QLabel*>(dialog_item(d, kSelectionStatus))) l->setText(QString::fromLatin1(text));
}

// Ctrl+Up and Ctrl+Down exchange the focused row's drawing with the one
// above or below; the focus stays on the row's place.
class RowOrderKeys : public QObject {
 public:
  // The dialog is the parent and so deletes the filter; the shared state lives as long as any
  // holder.
  RowOrderKeys(QDialog* dialog, std::shared_ptr<SelectionState> state)
      : QObject(dialog), dialog_(dialog), state_(std::move(state)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::ControlModifier) || (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down))
      return QObject::eventFilter(watched, event);
    QTreeWidget* list = selection_list(dialog_);
    const int row = list ? list->currentIndex().row() : -1;
    const int other = key->key() == Qt::Key_Up ? row - 1 : row + 1;
    const int count = static_cast<int>(state_->rows.size());
    if (row >= 0 && other >= 0 && row < count && other < count) {
      // Whole records change places, so on and position travel with the drawing; show_rows then
      // numbers the pages anew.
      std::swap(state_->rows[static_cast<size_t>(row)], state_->rows[static_cast<size_t>(other)]);
      show_rows(dialog_, *state_);
    }
    // Taken even when the row is already at an end, so the tree does not act on the key itself.
    return true;
  }

 private:
  QDialog* dialog_;
  std::shared_ptr<SelectionState> state_;
};

}  // namespace

// The sign carries the switch, which works because numbers start at 1. With 4 open, {3, 1} gives
// {3, 1, -2, -4}; with 3 open, {2, 2} gives {2, 2, -1} and leaves 3 out. Numbers outside 1..n are
// passed over.
std::vector<int32_t> make_working_list(const std::vector<int32_t>& list, int32_t open_drawings) {
  const int32_t n = std::clamp(open_drawings, 0, kMaxListedDrawings);
  std::vector<int32_t> working;
  for (int32_t d : list)
    if (d >= 1 && d <= n && static_cast<int32_t>(working.size()) < n) working.push_back(d);
  for (int32_t d = 1; d <= n && static_cast<int32_t>(working.size()) < n; ++d)
    if (std::find(list.begin(), list.end(), d) == list.end()) working.push_back(-d);
  return working;
}

int32_t drawings_at_last_selection() { return g_drawings_at_last_selection; }
void forget_last_selection() { g_drawings_at_last_selection = 0; }

// Builds the rows, connects the controls and returns before the user does anything. The OK handler
// writes through list and text later, so both must outlive the dialog's run.
void drawings_selection_dialog_proc(QDialog* d, std::vector<int32_t>& list, std::string& text) {
  d->setWindowTitle(res_text(5100));
  for (int32_t id : {5101, 5102})
    if (auto* l = qobject_cast<QLabel*>(dialog_item(d, id))) l->setText(QString::fromLatin1(res_text(id)));
  auto state = std::make_shared<SelectionState>();
  const int32_t open = std::clamp(session_list.hist_count, 0, kMaxListedDrawings);
  const std::vector<int32_t> working = make_working_list(list, open);
  for (size_t k = 0; k < working.size(); ++k) {
    SelectionRow r;
    r.drawing = std::abs(working[k]);
    retrieve_drawing_name(r.drawing, r.name);
    r.number = std::to_string(r.drawing);
    r.position = static_cast<int32_t>(k);
    r.on = working[k] > 0;
    state->rows.push_back(r);
  }
  g_drawings_at_last_selection = open;
  QTreeWidget* tree = selection_list(d);
  if (tree) {
    tree->setHeaderLabels({res_text(1290), res_text(1291), res_text(1292)});
    // The viewport may not have its final size before the dialog shows, so at least 300 is taken:
    // columns of 82, 60 and 60 pixels.
    const int width = std::max(tree->viewport()->width(), 300);
    tree->setColumnWidth(kNameColumn, width * 275 / 1000);
    tree->setColumnWidth(kNumberColumn, width / 5);
    tree->setColumnWidth(kPrintColumn, width / 5);
    // A selected row shows black on light grey.
    QPalette colours = tree->palette();
    // Inactive applies while another window has the focus; setting it too keeps the selection's
    // colours the same then.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      colours.setColor(group, QPalette::Highlight, QColor(224, 224, 224));
      colours.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    tree->setPalette(colours);
    for (size_t k = 0; k < state->rows.size(); ++k) tree->addTopLevelItem(new QTreeWidgetItem);
    if (tree->topLevelItemCount() > 0) tree->setCurrentItem(tree->topLevelItem(0));
    tree->installEventFilter(new RowOrderKeys(d, state));
    // A click on a row's printer gives every selected row the opposite of
    // the focused row's state.
    QObject::connect(tree, &QTreeWidget::itemClicked, d, [d, tree, state](QTreeWidgetItem*, int column) {
      if (column != kPrintColumn) return;
      const int focused = tree->currentIndex().row();
      if (focused < 0 || focused >= static_cast<int>(state->rows.size())) return;
      // Read once before the loop: the focused row can be among the selected ones, and its own
      // change must not alter the value for the rows after it.
      const bool on = !state->rows[static_cast<size_t>(focused)].on;
      for (QTreeWidgetItem* item : tree->selectedItems()) {
        const int row = tree->indexOfTopLevelItem(item);
        if (row >= 0 && row < static_cast<int>(state->rows.size())) state->rows[static_cast<size_t>(row)].on = on;
      }
      show_rows(d, *state);
    });
    QObject::connect(tree->header(), &QHeaderView::sectionClicked, d, [d, state](int column) {
      if (column != kNameColumn && column != kNumberColumn) return;
      sort_rows(*state, column);
      show_rows(d, *state);
    });
  }
  show_rows(d, *state);
  if (auto* ok = qobject_cast<QPushButton*>(dialog_item(d, 1))) {
    QObject::connect(ok, &QPushButton::clicked, d, [d, state, &list, &text] {
      // Collected apart so that a refused empty choice leaves list as it was.
      std::vector<int32_t> chosen;
      for (const SelectionRow& r : state->rows)
        if (r.on) chosen.push_back(r.drawing);
      if (chosen.empty()) {
        set_selection_status(d, res_text(1298));
        int32_t type = 0;
        beep(type);
        return;
      }
      // The list comes first, as the text is made from it: drawings 1, 3, 4, 5 give "1,3-5".
      list = chosen;
      text = format_drawings_list(list);
      d->done(1);
    });
  }
  if (auto* cancel = qobject_cast<QPushButton*>(dialog_item(d, 2)))
    QObject::connect(cancel, &QPushButton::clicked, d, [d] { d->done(2); });
}

int32_t drawings_selection_dialog(QWidget* parent, std::vector<int32_t>& list, std::string& text) {
  // Owned here, so the dialog is deleted on return rather than staying with parent until that
  // goes.
  std::unique_ptr<QDialog> dialog(create_dialog(5100, parent));
  if (!dialog) return 0;
  drawings_selection_dialog_proc(dialog.get(), list, text);
  // Cancel ends with 2 and Escape with QDialog's 0; both become 0.
  return dialog->exec() == 1 ? 1 : 0;
}

// The Go To Page dialog (5570): the page typed into its field, checked
// against the document's page count before the dialog closes.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "display/upcalls.h"
#include "documents/frame_queries.h"
#include "documents/layouts_pages.h"
#include "documents/upcalls.h"
#include "graphics/upcalls.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/upcalls.h"

namespace {

// Asks for a page of the current document and goes there. go_to_page_dialog fills the dialog with
// the current page and the page count; its OK button hands the typed text to page_from_text and
// closes the dialog only on an accepted page. The result waits in g_chosen, which outlives the
// dialog so that it can be read through go_to_page_chosen.
constexpr int32_t kGoDialog = 5570, kPageField = 331, kCountText = 5572, kStatusLine = 114, kPageLabel = 5571;
int32_t g_chosen = 0;

void go_set_text(QDialog* dialog, int32_t id, const std::string& text) {
  QWidget* item = dialog_item(dialog, id);
  if (auto* label = qobject_cast<QLabel*>(item)) label->setText(QString::fromLatin1(text.c_str()));
  else if (auto* edit = qobject_cast<QLineEdit*>(item)) edit->setText(QString::fromLatin1(text.c_str()));
  else if (auto* button = qobject_cast<QPushButton*>(item)) button->setText(QString::fromLatin1(text.c_str()));
}

}  // namespace

// strtol must consume the whole text apart from surrounding spaces, and errno catches numbers too
// large for a long. With count 12, " 7 " gives 7, while "7a", "13" and an empty text give 0 and
// fill status with the allowed range. 0 can mean refusal because pages start at 1.
int32_t page_from_text(const std::string& text, int32_t count, std::string& status) {
  status.clear();
  const char* start = text.c_str();
  while (*start == ' ') ++start;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(start, &end, 10);
  while (end != nullptr && *end == ' ') ++end;
  const bool number = end != start && end != nullptr && *end == '\0' && errno == 0;
  if (number && value >= 1 && value <= count) return int32_t(value);
  status = std::string(res_text(1261)) + " (1 - " + std::to_string(count) + ")";
  return 0;
}

int32_t go_to_page_chosen() { return g_chosen; }

int32_t go_to_page_dialog(int32_t mode) {
  std::unique_ptr<QDialog> dialog(create_dialog(kGoDialog, frame_window()));
  if (!dialog) return 0;
  QDialog* d = dialog.get();
  d->setWindowTitle(QString::fromLatin1(res_text(kGoDialog)));
  go_set_text(d, kPageLabel, res_text(kPageLabel));
  go_set_text(d, 1, res_text(4990));
  go_set_text(d, 2, res_text(4991));
  int32_t page = 1, layouts = 0;
  const int32_t count = INQ_CUR_DRWG_PAGES(page, layouts);
  go_set_text(d, kPageField, std::to_string(page));
  go_set_text(d, kCountText, " / " + std::to_string(count));
  // Preset to the current page, so Cancel leaves g_chosen at the page already shown.
  g_chosen = page;
  auto* field = qobject_cast<QLineEdit*>(dialog_item(d, kPageField));
  if (auto* ok = qobject_cast<QPushButton*>(dialog_item(d, 1))) {
    QObject::connect(ok, &QPushButton::clicked, d, [d, field, count] {
      std::string status;
      const int32_t typed = page_from_text(field ? field->text().toStdString() : "", count, status);
      if (typed == 0) {
        go_set_text(d, kStatusLine, status);
        int32_t type = 0;
        beep(type);
        if (field) field->setFocus();
        // Returning without done() keeps the dialog open for another try.
        return;
      }
      g_chosen = typed;
      d->done(1);
    });
  }
  if (auto* cancel = qobject_cast<QPushButton*>(dialog_item(d, 2)))
    QObject::connect(cancel, &QPushButton::clicked, d, [d] { d->done(0); });
  if (dialog->exec() != 1) return 0;
  // OK on the unchanged page still counts as success, but skips the page change.
  if (g_chosen == page) return 1;
  // A plot file's sheet is chosen by the caller.
  if (mode == 1) return 1;
  // The first matching kind decides; when none matches, no page changes and 1 is still returned.
  if (IS_PDF_DOCUMENT() != 0) set_pdf_page(g_chosen);
  else if (IS_RASTER_DOCUMENT() != 0) goto_bitmap_page(g_chosen);
  else if (layouts != 0) goto_layout_page(g_chosen);
  return 1;
}

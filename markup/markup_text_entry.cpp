// The Enter Markup Text dialog and the hand-over of a mark-up text between
// the dialog and the engine: a new text starts from the lines remembered in
// section "LastText" of the user ini, an edited one from the lines the engine
// read from its block; the confirmed lines travel joined by "\P" through the
// multi-line text buffer to the text block builder.
#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <memory>
#include <string>

#include "documents/layout_selection.h"
#include "documents/modal_dialog.h"
#include "dwgread/multiline_text.h"
#include "dwgread/text_codes.h"
#include "dwgread/upcalls.h"
#include "files/upcalls.h"
#include "markup/markup_settings.h"
#include "markup/markup_text_entry.h"
#include "markup/markup_tools.h"
#include "platform/message_box.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {

constexpr int32_t kTextBox = 201, kNewLine = 202, kEntryBorder = 5472, kEntryBackground = 5473;
constexpr int kLongestLine = 239;
constexpr int kLongestRemembered = 256;
constexpr int32_t kConfirmed = 0;
constexpr int32_t kTextTooLong = 5474;

struct TextEntry {
  int32_t editing = 0;
  double edited_height = 1.0;
  int32_t edited_flags = 0;
  int32_t new_text = 0;
  int32_t pass = 0;
  int32_t moved = 0;
};
TextEntry entry;

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The lines of the last new text, joined by line ends.
std::string remembered_text() {
  const std::string ini = user_ini_path();
  const int lines = profile_read_int(ini, "LastText", "num", 0);
  std::string text;
  for (int i = 0; i < lines; ++i) {
    std::string line = profile_read(ini, "LastText", std::to_string(i)).value_or("");
    if (line.size() > size_t(kLongestRemembered)) line.resize(size_t(kLongestRemembered));
    if (i > 0) text += "\r\n";
    text += line;
  }
  return text;
}

QString engine_qstring(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// Line i of the dialog, cut at 239 characters.
std::string dialog_line(QPlainTextEdit* box, int i) {
  std::string line = box->document()->findBlockByNumber(i).text().toLatin1().toStdString();
  if (line.size() > size_t(kLongestLine)) line.resize(size_t(kLongestLine));
  return line;
}

// The dialog's lines joined by "\P", with the percent codes decoded.
std::string joined_lines(QPlainTextEdit* box) {
  std::string joined;
  for (int i = 0; i < box->document()->blockCount(); ++i) {
    if (i > 0) joined += "\\P";
    joined += dialog_line(box, i);
  }
  decode_percent_specials(joined);
  decode_percent_numbers(joined);
  return joined;
}

// Confirms the dialog: the lines into the text buffer, a new text's lines
// remembered, the box settings written for a plain mark-up text. A text
// that does not fit the text buffer is refused with a message, nothing
// taken or written: false, and the dialog stays open.
bool take_lines(QDialog* dialog, QPlainTextEdit* box) {
  const std::string joined = joined_lines(box);
  if (joined.size() >= kMtextBufferSize) {
    show_message_box(dialog, res_text(kTextTooLong), res_text(5470), kMbOk | kMbIconExclamation);
    box->setFocus();
    return false;
  }
  const std::string ini = user_ini_path();
  const int lines = box->document()->blockCount();
  if (entry.new_text != 0) {
    profile_write(ini, "LastText", "num", std::to_string(lines).c_str());
    for (int i = 0; i < lines; ++i)
      profile_write(ini, "LastText", std::to_string(i).c_str(), dialog_line(box, i).c_str());
  }
  free_mtext_buffers();
  alloc_mtext_buffers();
  mtext.text = joined;
  if (entry.pass == 0) {
    profile_write(ini, "Markup", "Border", std::to_string(get_markup_border()).c_str());
    profile_write(ini, "Markup", "BlankBackground", std::to_string(get_markup_blank_bg()).c_str());
  }
  return true;
}

// Dialog 5470: 1 when confirmed, 0 when cancelled.
int32_t run_text_dialog() {
  std::unique_ptr<QDialog> dialog(create_dialog(5470, frame_window()));
  auto* box = dialog ? qobject_cast<QPlainTextEdit*>(dialog_item(dialog.get(), kTextBox)) : nullptr;
  auto* border = dialog ? qobject_cast<QCheckBox*>(dialog_item(dialog.get(), kEntryBorder)) : nullptr;
  auto* background = dialog ? qobject_cast<QCheckBox*>(dialog_item(dialog.get(), kEntryBackground)) : nullptr;
  if (box == nullptr || border == nullptr || background == nullptr) return 0;
  place_dialog_corner(dialog.get());
  dialog->setWindowTitle(QString::fromLatin1(res_text(5470)));
  border->setText(QString::fromLatin1(res_text(kEntryBorder)));
  background->setText(QString::fromLatin1(res_text(kEntryBackground)));
  // Enter adds a line wherever the focus is; it never closes the dialog.
  for (int32_t id : {1, 2})
    if (auto* b = qobject_cast<QPushButton*>(dialog_item(dialog.get(), id))) {
      b->setDefault(false);
      b->setAutoDefault(false);
    }
  if (auto* enter = qobject_cast<QPushButton*>(dialog_item(dialog.get(), kNewLine))) {
    QObject::connect(enter, &QPushButton::clicked, box, [box] {
      box->insertPlainText(QStringLiteral("\n"));
      box->setFocus();
    });
  }

  std::string initial;
  if (mtext.allocated) {
    initial = entry.editing != 0 ? mtext.text : replace_all(mtext.text, "\\P", "\r\n");
  } else {
    alloc_mtext_buffers();
    initial = remembered_text();
  }
  if (!initial.empty()) {
    box->setPlainText(engine_qstring(replace_all(initial, "\r\n", "\n")));
    if (entry.editing == 0) box->selectAll();
  }
  const int32_t kept_border = get_markup_border(), kept_blank = get_markup_blank_bg();
  border->setChecked(kept_border != 0);
  background->setChecked(kept_blank != 0);
  QObject::connect(border, &QCheckBox::toggled, [](bool on) { set_markup_border(on ? 1 : 0); });
  QObject::connect(background, &QCheckBox::toggled, [](bool on) { set_markup_blank_bg(on ? 1 : 0); });
  box->setFocus();
  entry.moved = 0;
  const QPoint opened = dialog->pos();

  if (auto* ok = qobject_cast<QPushButton*>(dialog_item(dialog.get(), 1)))
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), [&dialog, box] {
      if (take_lines(dialog.get(), box)) dialog->done(1);
    });
  if (auto* cancel = qobject_cast<QPushButton*>(dialog_item(dialog.get(), 2)))
    QObject::connect(cancel, &QPushButton::clicked, dialog.get(), [&dialog] { dialog->done(0); });
  const int32_t result = modal_dialog(*dialog);
  if (result != 1) {
    set_markup_border(kept_border);
    set_markup_blank_bg(kept_blank);
  }
  entry.moved = dialog->pos() != opened ? 1 : 0;
  return result == 1 ? 1 : 0;
}

}  // namespace

int32_t enter_markup_text(int32_t flags, int32_t pass) {
  entry.pass = pass;
  entry.new_text = flags < 0 ? 1 : 0;
  const int32_t kept_border = get_markup_border(), kept_blank = get_markup_blank_bg();
  if (flags >= 0) {
    set_markup_border(flags & 1);
    set_markup_blank_bg((flags >> 1) & 1);
  }
  int32_t result = kMarkupTextCancelled;
  if (run_text_dialog() == 1) {
    result = kConfirmed;
    if (!mtext.text.empty()) {
      const double height = entry.editing != 0 ? entry.edited_height : get_markup_text_height();
      const double origin[3] = {0, 0, 0};
      int32_t editing = entry.editing, pass_value = entry.pass;
      place_markup_text(editing, origin, 0.0, 0.0, height, entry.edited_flags, pass_value);
    }
  }
  free_mtext_buffers();
  if (flags >= 0) {
    set_markup_border(kept_border);
    set_markup_blank_bg(kept_blank);
  }
  entry.editing = 0;
  entry.pass = 0;
  return result;
}

int32_t take_text_dialog_moved() {
  const int32_t moved = entry.moved;
  entry.moved = 0;
  return moved;
}

void begin_text_edit() {
  entry.editing = 1;
  entry.edited_height = 1.0;
  entry.edited_flags = 0;
  if (!mtext.allocated) alloc_mtext_buffers();
  mtext.text.clear();
}

void set_text_edit_source(double& height, int32_t& flags) {
  entry.edited_height = height;
  entry.edited_flags = flags;
  if (!mtext.text.empty()) mtext.text += "\r\n";
  mtext.text += get_cstring(4);
}

void end_text_edit() {
  entry.editing = 0;
  free_mtext_buffers();
}

int32_t markup_text_editing() { return entry.editing; }
double edited_text_height() { return entry.edited_height; }

// Find Text: the modeless dialog (template "fttemp1"), the comparison the
// engine asks for each text, and the counter and stepping over the matches.
#include "app/find_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "app/window_table.h"
#include "documents/upcalls.h"
#include "graphics/device.h"
#include "platform/qt_text.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"
#include "views/text_search.h"
#include "views/upcalls.h"

FindTextState find_text;

// Clears the counter and the stepping state; the search text and the options stay.
void reset_find_text_search() {
  find_text.count = 0;
  find_text.current = 0;
  find_text.started = 0;
  find_text.last_step = 0;
}

namespace {
constexpr int32_t kHebrew = 0x40D;
constexpr int32_t kSteps[] = {119, 118, 117, 113, 116};
// A QPointer turns null by itself when the dialog is destroyed, so the null tests here also hold
// if its parent window deletes it.
QPointer<QDialog> g_dialog;
int32_t g_language = 0;

std::string res(int32_t id) {
  const char* text = find_res_string(id);
  return text ? text : "";
}

QAbstractButton* button(int32_t id) { return qobject_cast<QAbstractButton*>(dialog_item(g_dialog, id)); }
bool checked(int32_t id) {
  QAbstractButton* b = button(id);
  return b && b->isChecked();
}

void enable_find_steps(bool enable) {
  for (int32_t id : kSteps)
    if (QWidget* w = dialog_item(g_dialog, id)) w->setEnabled(enable);
}

void show_counter() { dlg_set_text(g_dialog, 120, std::to_string(find_text.current) + " / " + std::to_string(find_text.count)); }

// Any change of the text or the options asks for a new search.
void options_changed() {
  // The two word and case options are not copied here; they reach find_text when run_text_search
  // runs. Clearing started below makes the next click on button 1 search again instead of
  // stepping.
  find_text.screen_only = checked(610);
  find_text.autozoom = checked(110);
  if (QAbstractButton* ok = button(1)) {
    ok->setEnabled(true);
    ok->setText(from_cp1252(res(3217)));
  }
  find_text.started = 0;
  dlg_set_text(g_dialog, 120, "");
  enable_find_steps(false);
}

// The edit box's text as 8-bit text; in the Hebrew layout its letters as
// code page 1255 bytes, for the conversion to the keys' Latin letters.
std::string typed_text() {
  auto* edit = qobject_cast<QLineEdit*>(dialog_item(g_dialog, 1152));
  const QString text = edit ? edit->text().left(256) : QString();
  if (keyboard_language() != kHebrew) return to_cp1252(text);
  std::string out;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // The 27 letters from U+05D0 to U+05EA map in order onto 224 to 250; U+05D2, for example,
    // becomes 226.
    if (u >= 0x05D0 && u <= 0x05EA) out += static_cast<char>(224 + (u - 0x05D0));
    else out += to_cp1252(QString(c));
  }
  return hebrew_keys_to_latin(out);
}

void find_first() {
  FindTextState& f = find_text;
  f.search = typed_text();
  f.count = run_text_search(f.search, checked(110), checked(1041), checked(1040), checked(610));
  if (f.count == 0) {
    f.current = 0;
    int32_t kind = 0;
    beep(kind);
    show_counter();
    enable_find_steps(false);
    return;
  }
  f.current = 1;
  enable_find_steps(true);
  show_counter();
  QAbstractButton* ok = button(1);
  ok->setText(from_cp1252(res(3218)));
  f.started = 1;
  if (f.count == 1) ok->setEnabled(false);
  // SET_CUR_SYM takes 0 for the first match here and 1 for the last in step_find_match.
  int32_t first = 0;
  SET_CUR_SYM(first);
}

// Moves the engine to match last_step, which step must set beforehand. Direction 0 goes forward
// and 1 back; 117 shows the current match again without moving.
void step_find_match() {
  int32_t position = 0, direction = 0, which = 0;
  switch (find_text.last_step) {
    case 1:
    case 113: GET_NEXT_TEXT_STRING(position, direction); break;
    case 118:
      direction = 1;
      GET_NEXT_TEXT_STRING(position, direction);
      break;
    case 116:
      which = 1;
      SET_CUR_SYM(which);
      break;
    case 119: SET_CUR_SYM(which); break;
    case 117: DISPLAY_SYM(); break;
    default: break;
  }
}

// Keeps the counter within 1 to count while the engine moves alongside: at 3 of 3, Next gives
// min(4, 3) = 3. Button 1 is disabled on the last match and enabled again once a step leads away
// from it.
void step(int32_t command) {
  FindTextState& f = find_text;
  f.last_step = command;
  switch (command) {
    case 1:
    case 113: f.current = std::min(f.current + 1, f.count); break;
    case 116: f.current = f.count; break;
    case 118: f.current = std::max(f.current - 1, 1); break;
    case 119: f.current = 1; break;
    default: break;
  }
  show_counter();
  step_find_match();
  if (QAbstractButton* ok = button(1)) ok->setEnabled(f.current != f.count);
}

// Must run while g_dialog is still set, since it reads the controls. The text is saved as typed,
// before any Hebrew key conversion, so reopening shows what the user entered.
void save_find_settings() {
  auto* edit = qobject_cast<QLineEdit*>(dialog_item(g_dialog, 1152));
  ini_set_file(user_ini_path().c_str());
  ini_set_section("miscellaneous");
  ini_write_string("LastSearch", edit ? to_cp1252(edit->text().left(260)).c_str() : "");
  // One bit per option: screen only 1, match case 2, whole word 4, autozoom 8. Whole word with
  // autozoom is stored as 12, and init_find_dialog tests the same bits.
  ini_write_int("SearchFlags", 4 * checked(1040) + checked(610) + 8 * checked(110) + 2 * checked(1041));
}

void init_find_dialog() {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("miscellaneous");
  char last[261] = {};
  ini_get_string("LastSearch", "", last, sizeof last);
  const int flags = ini_get_int("SearchFlags", 0);

  QDialog* d = create_dialog_template("fttemp1", window_widget(1));
  g_dialog = d;
  d->setModal(false);
  d->setWindowTitle(from_cp1252(res(5360)));
  const int32_t texts[][2] = {{101, 5361}, {1040, 5362}, {1041, 5363}, {610, 5364}, {2, 5365}, {110, 5372}, {1, 3217}};
  for (const auto& t : texts) dlg_set_text(d, t[0], res(t[1]));
  dlg_set_text(d, 1152, last);
  // The boxes are set before their toggled signals are connected, so restoring the settings does
  // not run options_changed.
  button(610)->setChecked(flags & 1);
  button(1041)->setChecked(flags & 2);
  button(1040)->setChecked(flags & 4);
  button(110)->setChecked(flags & 8);
  find_text = FindTextState{};
  find_text.screen_only = flags & 1;
  find_text.autozoom = (flags & 8) != 0;
  dlg_set_text(d, 120, "");
  enable_find_steps(false);

  for (int32_t id : {110, 610, 1040, 1041})
    QObject::connect(button(id), &QAbstractButton::toggled, d, [] { options_changed(); });
  QObject::connect(qobject_cast<QLineEdit*>(dialog_item(d, 1152)), &QLineEdit::textEdited, d,
                   [] { options_changed(); });
  // Button 1 has two roles: it searches while started is 0, then acts as Next until an option or
  // the text changes.
  QObject::connect(button(1), &QAbstractButton::clicked, d, [] {
    if (find_text.started) step(1);
    else find_first();
  });
  for (int32_t id : {113, 116, 117, 118, 119})
    QObject::connect(button(id), &QAbstractButton::clicked, d, [id] { step(id); });
  QObject::connect(button(2), &QAbstractButton::clicked, d, [d] { d->close(); });
  // The Cancel button and the window's close box both end in finished, so the settings are saved
  // on either way out.
  QObject::connect(d, &QDialog::finished, d, [] { close_find_dialog(); });
  d->adjustSize();
  d->show();
}
}  // namespace

void set_keyboard_language(int32_t language) { g_language = language; }

// A language set by set_keyboard_language wins; with 0 the input method's locale decides, and
// anything but Hebrew gives 0.
int32_t keyboard_language() {
  if (g_language != 0) return g_language;
  QInputMethod* im = QGuiApplication::inputMethod();
  return im && im->locale().language() == QLocale::Hebrew ? kHebrew : 0;
}

std::string hebrew_keys_to_latin(const std::string& text) {
  static constexpr char kKeys[] = "tcdsvuzjyhlfkonibxg;p.mera,";  // 224 .. 250
  std::string out = text;
  for (char& c : out) {
    // The unsigned cast is needed because char may be signed, which would make 226 negative and
    // miss the range. Here 226 - 224 = 2 picks 'd'.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 224 && u <= 250) c = kKeys[u - 224];
    else if (c == '/') c = 'q';
    else if (c == '\'') c = 'w';
  }
  return out;
}

int32_t match_text(const std::string& text, const std::string& search, int32_t match_case, int32_t whole_word) {
  // An empty search must be refused here, because indexOf would report it as found at offset 0.
  if (search.empty() || text.size() < search.size()) return -1;
  // One 8-bit character is one character of the Unicode form, so offsets agree.
  QString t = from_cp1252(text), s = from_cp1252(search);
  if (!match_case) {
    t = t.toLower();
    s = s.toLower();
  }
  const qsizetype at = t.indexOf(s);
  if (at < 0) return -1;
  if (whole_word) {
    const qsizetype after = at + s.size();
    if ((at > 0 && t[at - 1].isLetterOrNumber()) || (after < t.size() && t[after].isLetterOrNumber())) return -1;
  }
  return static_cast<int32_t>(at);
}

// The engine's callback during a search: it reads the candidate from string slot 1 and leaves the
// offset, or -1, in position.
void match_search_text(int32_t& position) {
  position = match_text(get_cstring(1), find_text.search, find_text.match_case, find_text.whole_word);
}

void get_find_autozoom(int32_t& flag) { flag = find_text.autozoom; }

void show_find_dialog(int32_t& flag) {
  if (!g_dialog) return;
  g_dialog->setVisible(flag != 0);
}

int32_t run_text_search(const std::string& text, int32_t autozoom, int32_t match_case, int32_t whole_word,
                        int32_t screen_only) {
  FindTextState& f = find_text;
  f.autozoom = autozoom;
  f.match_case = match_case;
  f.whole_word = whole_word;
  int32_t screen = screen_only, from_end = autozoom ? 0 : 1, was_active = 0;
  INIT_TEXT_SEARCH(screen, from_end, was_active);
  // text may be find_text.search itself, as find_first passes it; substr builds a separate string
  // first. This must precede DO_SEARCH_DRAWING, since match_search_text compares against the
  // stored search.
  f.search = text.substr(0, 256);
  const int32_t previous = set_busy_cursor(1);
  int32_t count = 0;
  DO_SEARCH_DRAWING(count);
  set_busy_cursor(previous);
  return count;
}

QDialog* find_dialog() { return g_dialog; }

void open_find_dialog() {
  if (g_dialog) return;
  set_bg_repaint_c(1);
  init_find_dialog();
}

// Clearing g_dialog before hiding makes a nested call return at once. deleteLater is used because
// this can run inside the dialog's own finished signal, where deleting it directly would destroy
// the sender. The background repaint switch set on opening is turned back here.
void close_find_dialog() {
  if (!g_dialog) return;
  save_find_settings();
  QDialog* d = g_dialog;
  g_dialog = nullptr;
  set_bg_repaint_c(0);
  d->hide();
  d->deleteLater();
}

#include "runtime/engine_messages.h"

#include <string>

#include "runtime/engine_paths.h"
#include "runtime/fortran_format.h"
#include "runtime/number_text.h"
#include "runtime/res_strings.h"
#include "runtime/text_length.h"
#include "runtime/upcalls.h"

XjMenuBlock XJMENU;
XjCpstBlock XJCPST;
XjTmp1Block XJTMP1;
DialogBlock DIALOG;

namespace {
// Names shorter than this go on a line of their own as they are; longer ones
// are shortened first.
constexpr int32_t kFullNameLength = 65;
int32_t g_saved_popup_state = 0;

int32_t strip(TextRef text, int32_t n) { return strip_length(text, n); }

void print(TextRef line) { CPRINT256(line); }

// Copies text(1:n) into line from position first, only at positions below limit.
void place(TextRef line, int32_t first, TextRef text, int32_t n, int32_t limit) {
  for (int32_t i = 1; i <= n && i <= text.size(); ++i) {
    int32_t pos = first + i - 1;
    if (pos >= limit) break;
    line.at(pos) = text.at(i);
  }
}

void place(TextRef line, int32_t first, const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    int32_t pos = first + static_cast<int32_t>(i);
    if (pos > line.size()) break;
    line.at(pos) = s[i];
  }
}

// A name on a line of its own behind a prefix: as it is when short, else
// shortened for messages.
void place_name(TextRef line, int32_t first, TextRef name, int32_t length) {
  if (length < kFullNameLength) {
    place(line, first, name, length, line.size() + 1);
    return;
  }
  FixedText<64> shortened;
  FILE_NAME_CHECK(name, shortened);
  place(line, first, shortened, shortened.size(), line.size() + 1);
}

void beep_with_quiet_cleared() {
  int32_t& quiet = engine_quiet_flag();
  int32_t saved = quiet;
  quiet = 0;
  CPBEL4();
  quiet = saved;
}

void ring(int32_t bell) {
  if (bell == 1) CPBEL4();
  else if (bell == -1) beep_with_quiet_cleared();
}

// Runs without a user show no error: the popup is only reset.
bool silenced() {
  if (no_error_msgs_flag() != 1) return false;
  RPOPTX();
  return true;
}

// The work line, blanked, with the error prefix "*** ".
TextRef error_line() {
  TextRef w = XJCPST.line;
  w.fill_blank();
  place(w, 1, "*** ");
  return w;
}

void show_collection() {
  int32_t mode = 0;
  DISPLAY_INFO(mode);
}
}  // namespace

void C_PRNTZ(int32_t& n) {
  TextRef w = XJCPST.line;
  LOAD_CSTR(n, w);
  print(w);
}

void C_PRT1S(int32_t& n, TextRef text) {
  TextRef w = XJCPST.line;
  LOAD_CSTR(n, w);
  int32_t l1 = strip(w, 72);
  int32_t l2 = strip(text, kMessageLine);
  if (l1 + l2 < 79) {
    place(w, l1 + 2, text, l2, kMessageLine);
    print(w);
    return;
  }
  print(w);
  w.fill_blank();
  place_name(w, 1, text.sub(1, l2), l2);
  print(w);
}

void C_PRT1I(int32_t& n, int32_t& i) {
  TextRef w = XJCPST.line;
  LOAD_CSTR(n, w);
  int32_t l = strip(w, 71);
  place(w, l + 2, int_field(i, 8));
  print(w);
}

void C_PRT3R(int32_t& n, double& x, double& y, double& z) {
  TextRef w = XJCPST.line;
  LOAD_CSTR(n, w);
  bool two = z == -1e19;
  int32_t l = strip(w, two ? 53 : 43);
  std::string values = fixed_field(x, 14, 3) + fixed_field(y, 14, 3);
  if (!two) values += fixed_field(z, 14, 3);
  place(w, l + 2, values);
  print(w);
}

void CBELL1(int32_t& n, TextRef chars, int32_t& m) {
  TextRef w = XJCPST.line;
  LOAD_CSTR(n, w);
  w.sub(73, kMessageLine).fill_blank();
  int32_t l = strip(w, 72);
  place(w, l + 2, chars, m, kMessageLine);
  print(w);
}

void CPRNT0() {
  TextRef w = XJCPST.line;
  w.fill_blank();
  print(w);
}

void CPBEL4() {
  if (engine_quiet_flag() == 1) return;
  int32_t type = 0;
  beep(type);
}

void XJERR(TextRef text, int32_t& m) {
  if (silenced()) return;
  CPBEL4();
  TextRef w = error_line();
  place(w, 5, text, m < 76 ? m : 76, kMessageLine + 1);
  print(w);
}

void CERRZ(int32_t& n) {
  TextRef e = XJTMP1.error_text;
  LOAD_CSTR(n, e);
  int32_t m = 72;
  XJERR(e, m);
  if (XJMENU.popup_state != 0) CPRNT0();
}

void CERR2(int32_t& n, TextRef text, int32_t& m) {
  TextRef e = XJTMP1.error_text;
  LOAD_CSTR(n, e);
  int32_t l1 = strip(e, 72);
  int32_t l2 = strip(text, m);
  // One line of 72 characters when the message, two blanks and the whole
  // value fit in it; a value is never cut short (a path missing its last
  // characters names another file).
  if (l1 + 2 + l2 <= 72) {
    place(e, l1 + 3, text, l2, 73);
    int32_t width = 72;
    XJERR(e, width);
    return;
  }
  // Too long for one line: the message and the value each on a line of their
  // own. Runs without a user show nothing here either.
  if (silenced()) return;
  CPBEL4();
  TextRef w = error_line();
  place(w, 5, e, kMessageLine - 4, kMessageLine + 1);
  print(w);
  w = error_line();
  place_name(w.sub(5, kMessageLine - 4), 1, text.sub(1, l2), l2);
  print(w);
}

void CERRV(int32_t& n, int32_t& i) {
  int32_t l = 0;
  INTSTR(i, XJTMP1.number, l);
  CERR2(n, XJTMP1.number, l);
}

void CERRD(int32_t& n, double& x) {
  int32_t l = 0;
  REASTR(x, XJTMP1.number, l);
  CERR2(n, XJTMP1.number, l);
}

void POPTXS() { XJMENU.popup_state = 1; }

void DPOPTX() {
  if (XJMENU.popup_state != 1) return;
  for (int32_t k = 1; k <= XJMENU.line_count; ++k) {
    TextRef line = XJMENU.line(k);
    int32_t l = strip(line, kMessageLine);
    if (l > kMessageLine - 1) l = kMessageLine - 1;
    line.at(l + 1) = '\0';
  }
  XJMENU.popup_state = 2;
}

void RPOPTX() {
  if (XJMENU.popup_state == 0) return;
  XJMENU.popup_state = 0;
  XJMENU.line_count = 0;
  XJMENU.popup_window = 0;
  int32_t view_window = 1;
  SELVP(view_window);
}

void RPOPTX_0(int32_t& flag) {
  if (flag == 1) {
    XJMENU.popup_state = g_saved_popup_state;
    return;
  }
  g_saved_popup_state = XJMENU.popup_state;
  XJMENU.popup_state = 0;
}

void popup_collect_line(TextRef line) {
  if (XJMENU.popup_state != 1 || XJMENU.line_count >= kPopupMaxLines) return;
  ++XJMENU.line_count;
  XJMENU.line(XJMENU.line_count).assign(line.view());
}

void C_MSG(int32_t& count, int32_t& first, int32_t& bell) {
  if (silenced()) return;
  POPTXS();
  ring(bell);
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = first + i;
    C_PRNTZ(id);
  }
  show_collection();
}

void C_MSG_FN(int32_t& count, int32_t& first, int32_t& bell, TextRef name, int32_t& m) {
  if (silenced()) return;
  POPTXS();
  if (XJPAWD.quiet_open == 1) return;  // the scratch file is being opened
  if (bell != 0) CPBEL4();
  C_PRT1S(m, name);
  if (count < 1) {
    // first is an I/O status; the runtime's own codes have a text.
    if (first >= 6413 && first <= 6422) {
      int32_t id = first - 2500;
      C_PRNTZ(id);
    }
    int32_t code_id = 1149;
    C_PRT1I(code_id, first);
  } else {
    for (int32_t i = 0; i < count; ++i) {
      int32_t id = first + i;
      C_PRNTZ(id);
    }
  }
  show_collection();
}

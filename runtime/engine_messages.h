#pragma once
// The engine's messages. Every message is a string-table id, optionally
// followed by a value or a name; these routines compose it into a
// 256-character line and print it on the message line (CPRINT256), or, while
// the popup collects, gather the lines for the message dialog. Error lines
// begin with "*** " and sound the message beep unless the engine is quiet.
// The work line, the error text and the collection are shared: a message run
// finishes (DISPLAY_INFO) before the next one starts.
#include <cstdint>

#include "runtime/fixed_text.h"

inline constexpr int32_t kPopupMaxLines = 120;
inline constexpr int32_t kMessageLine = 256;

// The popup collection of the message line.
struct XjMenuBlock {
  int32_t popup_window = 0;  // popup-window flag (LPOPIN)
  int32_t popup_state = 0;   // 0 off, 1 collecting, 2 prepared for display
  int32_t line_count = 0;    // collected lines, 0..120
  char lines[kPopupMaxLines][kMessageLine];

  // Collected line k (1..120), 256 characters.
  TextRef line(int32_t k) { return TextRef(lines[k - 1], kMessageLine); }
};
extern XjMenuBlock XJMENU;

// The work line in which the message routines compose a line.
struct XjCpstBlock {
  FixedText<kMessageLine> line;
};
extern XjCpstBlock XJCPST;

// Work fields of the messages and number conversions.
struct XjTmp1Block {
  FixedText<kMessageLine> error_text;  // CERRZ, CERR2
  FixedText<20> number;                // CERRV, CERRD
};
extern XjTmp1Block XJTMP1;

// The message dialog's text field and the run-time dialog it creates.
struct DialogBlock {
  FixedText<128> text;
  int32_t dialog = 0;
};
extern DialogBlock DIALOG;

// Message line.
void C_PRNTZ(int32_t& n);
void C_PRT1S(int32_t& n, TextRef text);
void C_PRT1I(int32_t& n, int32_t& i);
void C_PRT3R(int32_t& n, double& x, double& y, double& z);
void CBELL1(int32_t& n, TextRef chars, int32_t& m);
void CPRNT0();
void CPBEL4();

// Errors.
void XJERR(TextRef text, int32_t& m);
void CERRZ(int32_t& n);
void CERR2(int32_t& n, TextRef text, int32_t& m);
void CERRV(int32_t& n, int32_t& i);
void CERRD(int32_t& n, double& x);

// Popup collection.
void POPTXS();
void DPOPTX();
void RPOPTX();
void RPOPTX_0(int32_t& flag);
// Collects a printed line while the popup collects (state 1) and fewer than
// 120 lines are held; later lines are dropped. Used by the message-line printer.
void popup_collect_line(TextRef line);

// Message runs: count ids from first shown together in the message dialog;
// bell 0 none, 1 unless quiet, -1 always.
void C_MSG(int32_t& count, int32_t& first, int32_t& bell);
// A file error: the name after message m, then the ids (count >= 1) or the I/O
// status first (count < 1) with its text and code.
void C_MSG_FN(int32_t& count, int32_t& first, int32_t& bell, TextRef name, int32_t& m);

// The message dialog: shows the collected lines (mode 1 OK and Cancel, 2 wide,
// else OK only). Returns the widget that closed it (1000 OK, 1001 Cancel), 0
// when there was nothing to show.
int32_t DB_INTRF0(int32_t& mode);
int32_t IGET_DLG_WIDTH(int32_t& mode);
int32_t IGET_DLG_HEIGHT(int32_t& row_height, int32_t& list_flag);
void DB_SETTEXT(TextRef chars, int32_t& n);

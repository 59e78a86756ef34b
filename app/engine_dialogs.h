#pragma once
// The engine's dialogs through the run-time dialog toolkit. Two layers:
// engine routines (upper-case names, Qt-free) that hand their blank-padded
// text to the Windows layer through string slot 6, and the engine-callable
// functions of the Windows layer (rtdlg_*_f and the *_c functions) that read
// the slot and call the toolkit. Text returned to the engine goes into slot 6
// (continued in slot 7 past 128 characters). The declarations the runtime
// folder calls sit in runtime/upcalls.h; the others are here.
#include <cstdint>

#include "documents/upcalls.h"  // sbmessage_c
#include "runtime/fixed_text.h"

// The string slots of the dialogs' text and of the symbol being edited.
inline constexpr int32_t kTextSlot = 6;
inline constexpr int32_t kEditSymbolSlot = 1;

// --- Engine routines ---
void DLG_ADDEDITCONTROL(int32_t& dialog, TextRef text, int32_t& type, int32_t& widget, int32_t& x, int32_t& y,
                        int32_t& width, int32_t& height);
// The name is not used: the icon shown is the icon resource numbered by the widget id.
void DLG_ADDICON(int32_t& dialog, TextRef name, int32_t& widget, int32_t& x, int32_t& y, int32_t& width,
                 int32_t& height);
void DLG_SETLISTTEXT(int32_t& dialog, int32_t& widget, TextRef text);
// The edit box's text (at most 256 characters) into text, blank-padded.
void DLG_GETEDITTEXT(int32_t& dialog, int32_t& widget, TextRef text);
// The width of text in the dialog's font (dialog -1: the system font, -2:
// the dialog font), in layout units.
void DLG_STRLEN(int32_t& dialog, TextRef text, int32_t& width);
// The text touch-up's edit step: the Edit Text dialog on text (256
// characters) with its size and width factor. On OK: ok 1, the edited text in
// out (256 characters) with its length, size and factor as the dialog left
// them, code 1 when the text holds an underline, overline or strike-through
// code ("%%U", "%%O", "%%K" in either case). On Cancel everything stays and the flags are 0.
void DB_EDITSYMBOL(TextRef text, TextRef out, int32_t& length, double& size, double& factor, int32_t& ok,
                   int32_t& code);

// --- Engine-callable functions of the Windows layer ---
void rtdlg_add_text_f(int32_t& dialog, int32_t& align, int32_t& widget, int32_t& x, int32_t& y, int32_t& width,
                      int32_t& height);
void rtdlg_add_edit_f(int32_t& dialog, int32_t& type, int32_t& widget, int32_t& x, int32_t& y, int32_t& width,
                      int32_t& height);
void rtdlg_add_icon_f(int32_t& dialog, int32_t& widget, int32_t& x, int32_t& y, int32_t& width, int32_t& height);
void rtdlg_add_list_text_f(int32_t& dialog, int32_t& widget);
void rtdlg_close_f(int32_t& dialog);
// The edit box's text (at most maximum, at most 256 characters) into slot 6.
void rtdlg_get_edit_text_f(int32_t& dialog, int32_t& widget, int32_t& maximum);
// The width of the slot-6 text, also into width; negative toolkit results
// for an unknown dialog.
int32_t rtdlg_text_width_f(int32_t& dialog, int32_t& width);
int32_t rtdlg_fixed_text_width_f(int32_t& width);

// The Edit Text dialog (resource dialog 5590) on the text of slot 1 with
// size and factor; 1 on OK (the edited text in slot 1, size and factor
// updated), 0 on Cancel. The view is repainted from the background picture
// afterwards, which OK then holds.
int32_t run_edit_text_dialog(double& size, double& factor);

// Status-bar messages: the next message is dropped after
// suppress_next_status_message (dwgread/upcalls.h); take_status_suppression
// returns the mark (2, or 0) and clears it.
int32_t take_status_suppression();
// sbmessage_c (documents/upcalls.h): the slot-6 text to the status bar.

// The confirmation and choice boxes (run_dialog_paper_area, run_choice_dialog)
// are declared with the graphics layer's upcalls, which calls them.

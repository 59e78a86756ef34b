#pragma once
// The Print dialog: Qt's print dialog on the job's printer with a Drawings
// tab that chooses which open drawings print, in which order (all, the
// current one, or a list typed as "1,3-5" or picked in the Drawings Print
// Selection dialog), "All Layouts / Pages" and "Auto-Rotate for best fit";
// the printer choice kept in section "Print" of the print ini; the list of
// drawings the print run walks.
#include <cstdint>
#include <string>

class QPrinter;
class QPrintDialog;

struct PrintChoice {
  int32_t page_orient = 3;        // "initPageOrient": 0 printer's own, 1 portrait, 2 landscape, 3 automatic
  int32_t kept_orient = -1;       // the orientation of the last confirmed dialog, -1 none
  int32_t print_rotate = 0;       // "Rotate": the quarter turn given to each loaded drawing
  int32_t print_all_sel = 0;      // "PrintAllSel": the last print covered all drawings
  int32_t print_all_layouts = 0;  // "PrintAllLayouts": 0 off, 1 every layout or page, 2 passed on as mode 2
  int32_t print_list_pos = 0;     // the next entry of the print list handed out
  int32_t current_drawing = 0;    // the current session position when the dialog closed
  int32_t first_drawing = 1, last_drawing = 1;  // the range of "&All" and "C&urrent Drawing"
  int32_t list_mode = 0;          // "&Drawings list:" is chosen
  int32_t all_chosen = 0;         // "&All" is chosen
  std::string list_text;          // the drawings list as typed, kept while the open drawings stay as many
  int32_t unattended_default_once = 1;  // the first unattended print after start-up shows the dialog
};
PrintChoice& print_choice();

// Reads "PrintAllSel", "PrintAllLayouts", "Rotate", "LastPrinter",
// "LastPDFPrinter" and (unless "/pr=" named a printer) "Printer" of the
// print ini, and "AltDefPrinter"; the user ini is current afterwards.
void load_printer_choice();
// Writes "PrintAllSel", "PrintAllLayouts" and the printer chosen into the
// user ini (nothing while the print runs with the command settings).
void save_printer_choice();
// The print list after a confirmed dialog: the current drawing when no
// dialog was shown or "C&urrent Drawing" was chosen, every open drawing for
// "&All", the drawings list as parsed for "&Drawings list:".
void build_print_list(int32_t dialog_shown);

// Qt's print dialog on printer with the Drawings tab: 1 on OK, 0 on Cancel.
// pdf_save: the print is a Save as PDF (caption "Save as PDF").
int32_t exec_print_dialog(QPrinter& printer, int32_t pdf_save);
// Shows the Print dialog unless the print runs on a stored setup without
// one; status 0 when a setup exists (the dialog was confirmed or not
// needed), 1 failed, 2 cancelled.
void show_print_dialog(int32_t unattended, int32_t& status);
// The settings step of a print before its options: the Print dialog, the
// print list, the printer made. multi 0 only when the list holds exactly
// the current drawing; layouts_mode 0, 1 or 2; status 0 ready, 1 failed or
// refused, 2 cancelled; new_print the "NewPrint" setting.
void run_print_dialog(int32_t unattended, int32_t& multi, int32_t& layouts_mode, int32_t& status,
                      int32_t& new_print);
// The next drawing of the print list, 0 at the end; a command-line print
// always gets the first entry.
int32_t next_print_drawing();
// "Rotate" of the print ini.
int32_t get_print_rotation();

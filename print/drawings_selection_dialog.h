#pragma once
// The Drawings Print Selection dialog: every open drawing in a list with a
// printer icon that switches its printing on or off, Ctrl+Up/Down to change
// the order and the name and number columns to sort by.
#include <cstdint>
#include <string>
#include <vector>

class QDialog;
class QWidget;

// One entry per open drawing: the listed drawings in their order, then each
// open drawing missing from the list as its negated number (switched off).
// Only as many entries as drawings are open: a repeat in the list pushes the
// last switched-off drawing out.
std::vector<int32_t> make_working_list(const std::vector<int32_t>& list, int32_t open_drawings);

// Fills dialog 5100 from the working list and connects its controls. OK
// puts the drawings switched on, in the order shown, into list and its
// short form into text; an empty choice is refused in the status line and
// the dialog stays. Cancel leaves both alone.
void drawings_selection_dialog_proc(QDialog* dialog, std::vector<int32_t>& list, std::string& text);
// Runs the dialog on the list (owned by parent): 1 on OK, else 0.
int32_t drawings_selection_dialog(QWidget* parent, std::vector<int32_t>& list, std::string& text);
// The number of open drawings when the dialog last filled its list (0
// before the first).
int32_t drawings_at_last_selection();
// Forgets that count, as at the program's start.
void forget_last_selection();

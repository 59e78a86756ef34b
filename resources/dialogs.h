#pragma once
// The program's dialog layouts, built by hand and found by their numeric ids;
// every control carries its control id, by which the dialog procedures
// address it (control 1 is OK, 2 Cancel).
#include <cstdint>

class QDialog;
class QWidget;

// A new dialog of the given layout id owned by parent, or null when no
// layout has that id.
QDialog* create_dialog(int32_t id, QWidget* parent);

// A new dialog of a layout known by name (the Find Text template
// "fttemp1"), or null.
QDialog* create_dialog_template(const char* name, QWidget* parent);

// The control of the dialog with the given id, or null.
QWidget* dialog_item(QWidget* dialog, int32_t id);
// Gives a control its id.
void set_dialog_item_id(QWidget* control, int32_t id);

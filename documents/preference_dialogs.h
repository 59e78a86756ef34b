#pragma once
// The settings dialogs of Edit > Preferences (show_preferences_dialog is
// declared with the menu commands): each returns 1 after OK, 2 after Cancel
// (with every value it may have changed put back).
#include <cstdint>

class QComboBox;
class QWidget;

int32_t preferences_dialog(QWidget* owner);
int32_t advanced_settings_dialog(QWidget* owner);
int32_t units_dialog(QWidget* owner);
// The units-type items ("Architectural", "Decimal") and the precision
// samples of a type: architectural 0'-0" and the fractions 1/2 .. 1/256,
// decimal 0 to 12 decimals (any type but 0 is decimal).
void fill_units_type_combo(QComboBox* combo);
void fill_precision_combo(QComboBox* combo, int32_t type);
// The units systems "Imperial" (entry 0) and "Metric" (entry 1).
void fill_units_system_combo(QComboBox* combo);

#pragma once
// Small helpers that fill and read the controls of a dialog, addressed by
// their control ids (see resources/dialogs.h).
#include <cstdint>
#include <string>

class QWidget;

// The status line of a dialog is control 114.
inline constexpr int32_t kDialogStatusControl = 114;

void dlg_status_text(QWidget* dialog, const std::string& text);
// The same, then the default beep.
void dlg_status_beep(QWidget* dialog, const std::string& text);
void dlg_clear_text(QWidget* dialog, int32_t control);
void dlg_enable(QWidget* dialog, int32_t control);
void dlg_disable(QWidget* dialog, int32_t control);
void dlg_show(QWidget* dialog, int32_t control);
void dlg_hide(QWidget* dialog, int32_t control);
// Sets or reads a control's text (labels, buttons, line edits, combo boxes,
// text boxes, group box titles).
void dlg_set_text(QWidget* dialog, int32_t control, const std::string& text);
std::string dlg_get_text(QWidget* dialog, int32_t control);
// Reads the text (at most 255 characters) as a number: 1 and the value, or 0
// with value unchanged.
int dlg_get_double(QWidget* dialog, int32_t control, double& value);
// As dlg_get_double, blanks at both ends removed, the number cut toward zero;
// an empty text gives 0.
int dlg_get_int(QWidget* dialog, int32_t control, int32_t& value);
// Control 1 gets "OK", 2 "Cancel", 5113 "Help", for each flag set whose
// control exists.
void dlg_set_button_texts(QWidget* dialog, int ok, int cancel, int help);
// Centres the window on its parent (size unchanged).
void center_on_parent(QWidget* window);
// Dialog units to pixels with the dialog toolkit's base units.
void dlg_units_to_pixels(int32_t x, int32_t y, int32_t& px, int32_t& py);

class QPainter;
class QRect;
// Converts one point from device to logical coordinates of the painter.
void dp_to_lp(QPainter* dc, int32_t& x, int32_t& y);
// Fills the rectangle with the palette entry given by the low 16 bits of
// pen_index (owner-drawn pen-colour lists).
void fill_rect_pen(QPainter* dc, const QRect& rect, int32_t pen_index);

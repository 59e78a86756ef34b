#pragma once
// Markup > Markup Settings (dialog 5230): the mark-up text size (automatic
// Small/Medium/Large or fixed), the mark-up, text and text background pens,
// the border and blank background of mark-up texts, with a preview;
// open_markup_settings, which runs it from the Markup menu, is declared with
// the menu commands.
#include <cstdint>

class QComboBox;
class QPainter;
class QWidget;

// Runs the dialog over owner: 1 OK, 2 Cancel.
int32_t markup_settings_dlg(QWidget* owner);
// The preview in a w x h area: the sample text "ABC xyz" in the working text
// pens with the border and background chosen, then a filled box, an empty
// box, a line and an arrow in the working mark-up pen.
void draw_markup_preview(QPainter& dc, int w, int h);
// Empties the combo box and fills it with Small, Medium and Large.
void fill_auto_size_combo(QComboBox* combo);

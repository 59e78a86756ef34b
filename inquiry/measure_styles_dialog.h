#pragma once
// The Measurement Styles / Pens dialog (5770); measure_styles_dialog, which
// runs it from the Measure menu, is declared with the menu commands.
#include <cstdint>

class QPainter;
class QWidget;

// Runs the dialog over owner: 1 after OK, 2 after Cancel.
int32_t measure_styles_dlg(QWidget* owner);
// The preview of the current styles and working pens in a w x h area.
void measure_styles_preview(QPainter& dc, int w, int h);

#pragma once
// The text-list dialog (resource dialog 200) in which the engine's longer
// reports show: a read-only box sized from the text, placed next to the
// pointer, with OK and, for inquiry reports, "Export Vertices".
#include <QFont>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <string>

class QDialog;

struct TextListRequest {
  std::string text;               // lines ending in CR LF (Windows-1252)
  int32_t width = 0, height = 0;  // dialog units of the dialog toolkit
  int32_t scroll = 0;             // 1: the text is wider than the box (a horizontal scroll bar)
  int32_t vertices = 0;           // not 0: the "Export Vertices" button is shown
  QFont font;                     // the fixed font of the text
};

// The thickness of a dialog window's frame and the height of its caption, in
// pixels, as the window manager draws them (all 0 without one).
struct WindowFrame {
  int32_t frame_x = 0, frame_y = 0, caption = 0;
};
WindowFrame window_frame();

// The dialog's outer size in pixels from the text's size in dialog units
// and the base units bx, by.
void text_list_dialog_size(const TextListRequest& request, const WindowFrame& frame, int32_t bx, int32_t by,
                           int32_t& width, int32_t& height);
// The OK and export buttons' sizes in pixels.
void text_list_button_size(int32_t& width, int32_t& height, int32_t& second_width, int32_t bx, int32_t by);
// Where a dialog of the outer size w × h opens: centred on the pointer
// horizontally and above it, kept 10 pixels inside the screen.
QPoint text_list_dialog_position(int32_t w, int32_t h, const QRect& screen, const QPoint& pointer,
                                 const WindowFrame& frame, int32_t by);

// Fills dialog 200 from the request, places it and its controls and wires
// its buttons: OK ends with 1, Enter adds a line break to the text, Export
// Vertices writes the last inquiry's vertices to "vertices.txt" in the work
// folder and opens the file with the desktop's handler.
void text_list_dialog_proc(QDialog* dialog, const TextListRequest& request);

// Writes the vertices of the last inquiry, one "x,y,z" line each with the
// units precision, to path; false when the file cannot be written.
bool write_vertex_list(const std::string& path, int32_t decimals);

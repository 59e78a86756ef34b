#pragma once
// QA > QA Settings (dialog 5480): symbol size, leader, pen, numbering,
// attribute options, export format and the attribute table, with a preview.
#include <QPoint>
#include <cstdint>

class QPainter;
class QPaintDevice;
class QWidget;

// Runs the dialog over owner: 1 OK, 2 Cancel.
int32_t qa_settings_dlg(QWidget* owner);
// The preview: the number "1" in its circle, with the arrow head and, with
// the leader on, the leader, in the working QA pen's colour; the centre of
// the circle in a preview of w x h.
void draw_qa_preview(QPainter& dc, int w, int h);
QPoint qa_preview_centre(QPaintDevice* device, int w, int h);

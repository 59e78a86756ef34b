/*
 * Lays out and wires a text list dialog whose size comes in layout units. The main window's frame
 * is measured first, because the size and position functions work with outer sizes, frame and
 * caption included, while Qt sizes and places controls by the inside. The dialog procedure
 * therefore takes the frame off again before it sets the dialog's size and the places of buttons
 * and text. With vertices requested, a further button writes the current vertex list to a file in
 * the work folder and opens it.
 */
#include "documents/text_list_dialog.h"

#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QTextCursor>
#include <algorithm>

#include "documents/upcalls.h"
#include "documents/value_format.h"
#include "platform/qt_text.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/folders.h"
#include "runtime/message_box.h"
#include "runtime/replace_file.h"
#include "runtime/upcalls.h"

namespace {
constexpr int32_t kOk = 1, kText = 201, kEnterHolder = 202, kExport = 1498;
constexpr int32_t kScreenMargin = 10;
}  // namespace

// Takes the borders from the visible main window; without one the default WindowFrame is returned.
// The top border is assumed as thick as the bottom one, and the rest above the inside counts as
// caption: 31 pixels above and 8 below give frame_y 8 and caption 23.
WindowFrame window_frame() {
  WindowFrame frame;
  QWidget* top = frame_window();
  if (top == nullptr || !top->isVisible()) return frame;
  const QRect outer = top->frameGeometry(), inner = top->geometry();
  frame.frame_x = std::max(0, (outer.width() - inner.width()) / 2);
  frame.frame_y = std::max(0, outer.bottom() - inner.bottom());
  frame.caption = std::max(0, inner.top() - outer.top() - frame.frame_y);
  return frame;
}

// Gives the outer size. Width 200 with bx 8 and frame_x 8 gives 400 + 16 = 416; height 100 with by
// 16, caption 23 and frame_y 8 gives 200 + 23 + 16 = 239.
void text_list_dialog_size(const TextListRequest& request, const WindowFrame& frame, int32_t bx, int32_t by,
                           int32_t& width, int32_t& height) {
  width = request.width * bx / 4 + 2 * frame.frame_x;
  height = request.height * by / 8 + frame.caption + 2 * frame.frame_y;
}

void text_list_button_size(int32_t& width, int32_t& height, int32_t& second_width, int32_t bx, int32_t by) {
  width = 40 * bx / 4;
  height = 14 * by / 8;
  second_width = 60 * bx / 4;
}

// Centres the dialog across the pointer and puts it above, with a gap of g. On a 1920 by 1080
// screen at the origin, a 416 by 239 dialog with the pointer at (100, 900), by 16 and frame_y 8
// has g = 34 and lands at (10, 627): x is held at the margin, y is 900 - 239 - 34.
QPoint text_list_dialog_position(int32_t w, int32_t h, const QRect& screen, const QPoint& pointer,
                                 const WindowFrame& frame, int32_t by) {
  const int32_t W = screen.width(), H = screen.height();
  const int32_t px = pointer.x() - screen.left(), py = pointer.y() - screen.top();
  int32_t x = px < W / 2 ? std::max(px - w / 2, kScreenMargin) : std::min(W - w - kScreenMargin, px - w / 2);
  const int32_t g = by * 13 / 8 + frame.frame_y;
  int32_t y = py < H / 2 ? std::max(py - h - g, kScreenMargin) : std::min(H - h - kScreenMargin, py - h - g);
  // For a dialog larger than the screen the right and bottom limits turn negative; the top left
  // corner then wins.
  x = std::max(x, kScreenMargin);
  y = std::max(y, kScreenMargin);
  return {screen.left() + x, screen.top() + y};
}

namespace {
// Enter in the dialog or its text box clicks the given button (the text box
// is read-only and would pass Enter on to the dialog, which would close).
class EnterPressesButton : public QObject {
 public:
  EnterPressesButton(QPushButton* button, QObject* parent) : QObject(parent), button_(button) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        button_->click();
        // Returning true consumes the key, so neither the text box nor the dialog handles it.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // Not owned; the button has to live as long as the filter can receive events.
  QPushButton* button_;
};
}  // namespace

// Vertices are numbered from 1, one line each. With none, an empty text still goes to
// replace_file, whose result is returned.
bool write_vertex_list(const std::string& path, int32_t decimals) {
  std::string text;
  const int32_t count = INQ_NLIST_VERTS();
  for (int32_t i = 1; i <= count; ++i) {
    double x = 0, y = 0, z = 0;
    GET_XYZTEM(i, x, y, z);
    text += format_point(x, y, z, 1, decimals) + "\n";
  }
  return replace_file(path, text);
}

void text_list_dialog_proc(QDialog* dialog, const TextListRequest& request) {
  int32_t bx = 0, by = 0;
  dialog_base_units(bx, by);
  const WindowFrame frame = window_frame();
  int32_t w = 0, h = 0, bw = 0, bh = 0, bw2 = 0;
  text_list_dialog_size(request, frame, bx, by, w, h);
  text_list_button_size(bw, bh, bw2, bx, by);

  const QPoint pointer = QCursor::pos();
  QScreen* screen = QGuiApplication::screenAt(pointer);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // Qt sizes the inside of a window and moves its outer corner.
  const int32_t inner_w = std::max(w - 2 * frame.frame_x, 1), inner_h = std::max(h - 2 * frame.frame_y - frame.caption, 1);
  dialog->setFixedSize(inner_w, inner_h);
  dialog->move(text_list_dialog_position(w, h, area, pointer, frame, by));

  // Measured from the top of the inside, leaving half a button height below: an inside height of
  // 200 and bh 28 give 158, so the button ends at 186.
  const int32_t button_y = h - frame.frame_y - frame.caption - bh * 3 / 2;
  if (QWidget* ok = dialog_item(dialog, kOk)) {
    // Centred in the outer width, then moved by the left border into inside coordinates.
    ok->setGeometry((w - bw) / 2 - frame.frame_x, button_y, bw, bh);
    if (auto* b = qobject_cast<QPushButton*>(ok))
      QObject::connect(b, &QPushButton::clicked, dialog, [dialog] { dialog->done(1); });
  }
  if (auto* exporter = qobject_cast<QPushButton*>(dialog_item(dialog, kExport))) {
    exporter->setVisible(request.vertices != 0);
    if (request.vertices != 0) {
      exporter->setText(QString::fromLatin1(res_text(kExport)));
      exporter->setGeometry(w - bw2 - bh - frame.frame_x, button_y, bw2, bh);
      // The vertices and the precision are read at the click, not when the dialog opens. The file
      // name is appended directly, so the folder text has to end with a separator.
      QObject::connect(exporter, &QPushButton::clicked, dialog, [] {
        char work[kMaxPath] = {};
        get_work_dir(work);
        const std::string path = std::string(work) + "vertices.txt";
        write_vertex_list(path, units_preference().precision);
        launch_program(nullptr, path, "", 0);
      });
    }
  }
  auto* text = qobject_cast<QPlainTextEdit*>(dialog_item(dialog, kText));
  if (text) {
    // Two button heights are kept free below the text so it ends above the buttons.
    text->setGeometry(2, 2, std::max(inner_w - 4, 1), std::max(h - 2 * frame.frame_y - frame.caption - 2 * bh - 4, 1));
    text->setFont(request.font);
    QString shown = from_cp1252(request.text);
    shown.replace("\r\n", "\n");
    if (shown.endsWith('\n')) shown.chop(1);
    text->setPlainText(shown);
    text->setHorizontalScrollBarPolicy(request.scroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }
  // Enter presses the hidden holder button, which adds a line break at the
  // caret instead of closing the dialog.
  if (auto* holder = qobject_cast<QPushButton*>(dialog_item(dialog, kEnterHolder))) {
    QObject::connect(holder, &QPushButton::clicked, dialog, [text] {
      if (text == nullptr) return;
      // Editing through a cursor changes the document even when the widget is read-only to the
      // user.
      text->textCursor().insertText("\n");
      text->setFocus();
    });
    auto* enter = new EnterPressesButton(holder, dialog);
    // The filter sits on both objects: the text box gets its keys before the dialog does, and the
    // dialog's own filter catches Enter passed up from other controls.
    dialog->installEventFilter(enter);
    if (text) text->installEventFilter(enter);
  }
}

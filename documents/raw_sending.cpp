// PELTAN's raw sending: the session's plot files go byte for byte to a
// printer port, with a modeless progress dialog (5200) whose Cancel asks
// whether to stop at once, after the current file, or not at all. The run
// stays on the program's one thread: while it waits for its pacing timer
// (1777, 100 ms) after each percent of a file, it pumps the window messages.
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <memory>
#include <vector>

#include "documents/editions.h"
#include "documents/printer_port.h"
#include "documents/session_list.h"
#include "graphics/kernel_services.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/message_box.h"
#include "runtime/text_format.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

constexpr int32_t kDialog = 5200, kPortText = 5202, kFileText = 5204, kPercentText = 5206;
constexpr int32_t kTimerId = 1777, kTimerMs = 100;
constexpr int64_t kLargestWrite = 65536;

// The sending state: the dialog, its timer's and Cancel button's flags (set
// by their handlers, read by the loop), the stop flag and the user's choice.
struct Sending {
  QPointer<QDialog> dialog;
  int32_t timer_fired = 0;
  int32_t cancel_pressed = 0;
  int32_t stop = 0;
  int32_t stop_now = 0;
};
Sending g_sending;

void set_item_text(int32_t id, const std::string& text) {
  if (!g_sending.dialog) return;
  if (auto* label = qobject_cast<QLabel*>(dialog_item(g_sending.dialog, id)))
    label->setText(QString::fromLocal8Bit(text.c_str()));
}

QDialog* open_progress_dialog(const std::string& port) {
  QDialog* dialog = create_dialog(kDialog, view_window());
  if (!dialog) return nullptr;
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  dialog->setWindowTitle(QString::fromLatin1(res_text(kDialog)));
  dialog->setObjectName(QStringLiteral("vt_dialog_%1").arg(kDialog));
  for (int32_t id : {5201, 5203, 5205})
    if (auto* label = qobject_cast<QLabel*>(dialog_item(dialog, id))) label->setText(QString::fromLatin1(res_text(id)));
  if (auto* cancel = qobject_cast<QPushButton*>(dialog_item(dialog, 2))) {
    cancel->setText(QString::fromLatin1(res_text(1550)));
    QObject::connect(cancel, &QPushButton::clicked, dialog, [] { g_sending.cancel_pressed = 1; });
  }
  // Closing the box from the window manager is a press of Cancel.
  QObject::connect(dialog, &QDialog::rejected, dialog, [] { g_sending.cancel_pressed = 1; });
  auto* timer = new QTimer(dialog);
  timer->setObjectName(QStringLiteral("vt_timer_%1").arg(kTimerId));
  timer->setInterval(kTimerMs);
  QObject::connect(timer, &QTimer::timeout, dialog, [] { g_sending.timer_fired = 1; });
  timer->start();
  g_sending.dialog = dialog;
  set_item_text(kPortText, port);
  dialog->show();
  return dialog;
}

void close_progress_dialog() {
  if (!g_sending.dialog) return;
  QDialog* dialog = g_sending.dialog;
  g_sending.dialog = nullptr;
  dialog->hide();
  delete dialog;
}

// Asks what a press of Cancel means: Yes stops now, No after this file,
// Cancel goes on.
void confirm_cancel() {
  g_sending.cancel_pressed = 0;
  const int32_t answer = show_message_box(view_window(), res_text(1503), res_text(1504),
                                          kMbYesNoCancel | kMbIconQuestion);
  if (answer == kIdYes) {
    close_progress_dialog();
    g_sending.stop = 1;
    g_sending.stop_now = 1;
  } else if (answer == kIdNo) {
    g_sending.stop = 1;
  }
}

// Waits for the next tick of the pacing timer or a press of Cancel, pumping
// the window messages meanwhile.
void wait_for_tick() {
  g_sending.timer_fired = 0;
  while (g_sending.dialog && !g_sending.timer_fired && !g_sending.cancel_pressed) pump_one_message(1);
  if (g_sending.cancel_pressed) confirm_cancel();
}

// Sends one file; 0 when sent (or stopped at once), -2 when it cannot be
// read, -3 when the user gave up after a failed write.
int32_t send_one_file(PrinterPort& port, const std::string& port_name, const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    msg_box(view_window(), str_printf(res_text(1501), path.c_str()), "Error", kMbOk);
    return -2;
  }
  const int64_t size = in.tellg();
  in.seekg(0);
  int32_t busy = 1;
  hourglass_c(busy);
  std::vector<char> buffer;
  int64_t sent = 0;
  int32_t shown = 0, result = 0;
  while (sent < size && !g_sending.stop_now) {
    // Up to the byte that makes the percentage grow, so the pacing wait
    // follows every percent as when the file is sent byte by byte.
    int64_t next = (int64_t(shown) + 1) * size / 100;
    while (next * 100 / size <= shown) ++next;
    const int64_t count = std::min(std::max<int64_t>(next - sent, 1), kLargestWrite);
    buffer.resize(size_t(count));
    if (!in.read(buffer.data(), count)) {
      msg_box(view_window(), str_printf(res_text(1501), path.c_str()), "Error", kMbOk);
      result = -2;
      break;
    }
    int64_t done = 0;
    while (done < count) {
      std::string error;
      const int64_t n = port.write(buffer.data() + done, count - done, error);
      if (n >= 0) {
        done += n;  // a write of nothing is simply made again
        continue;
      }
      const std::string text = str_printf(res_text(1505), port_name.c_str(), error.c_str());
      if (msg_box(view_window(), text, "Error", kMbRetryCancel) != kIdRetry) {
        result = -3;
        break;
      }
    }
    if (result != 0) break;
    sent += count;
    const int32_t percent = int32_t(sent * 100 / size);
    if (percent > shown) {
      shown = percent;
      set_item_text(kPercentText, str_printf("%d %%", percent));
      wait_for_tick();
    }
  }
  busy = 0;
  hourglass_c(busy);
  return result;
}

}  // namespace

int32_t send_print_files(const std::string& port_name) {
  if (port_name.empty()) ctrace_printf("NO PRINTER DEFINED\n");
  int32_t drawings = 0;
  DRAWINGS_COUNT(drawings);
  if (drawings < 1 || session_list.hist_current < 1) return 0;
  bool all = false;
  if (drawings > 1) {
    const int32_t answer =
        show_message_box(view_window(), res_text(1502), "Print", kMbYesNoCancel | kMbIconQuestion);
    if (answer == kIdCancel) return 0;
    all = answer == kIdYes;
  }
  PrinterPort port;
  std::string error;
  if (!port.open(port_name, error)) {
    ctrace_printf("CreateFile Failed:\n");
    msg_box(view_window(), str_printf(res_text(1500), port_name.c_str(), error.c_str()), "Error",
            kMbIconInformation);
    return -1;
  }
  // Every drawing once in history order: the later sheets of a plot file
  // are the same file as its first.
  std::vector<std::string> files;
  const int32_t first = all ? 1 : session_list.hist_current;
  const int32_t last = all ? session_list.hist_count : session_list.hist_current;
  for (int32_t position = first; position <= last; ++position) {
    const int32_t slot = slot_at(position);
    if (slot < 1 || (all && session_list.group_member[slot] > 1)) continue;
    files.push_back(stored_path(slot));
  }
  g_sending = Sending{};
  open_progress_dialog(port_name);
  for (const std::string& path : files) {
    if (g_sending.stop) break;
    set_item_text(kFileText, path);
    set_item_text(kPercentText, "0 %");
    send_one_file(port, port_name, path);
  }
  if (!port.close(g_sending.stop_now != 0, error))
    msg_box(view_window(), str_printf(res_text(1505), port_name.c_str(), error.c_str()), "Error", kMbIconInformation);
  close_progress_dialog();
  int32_t off = 0;
  hourglass_c(off);
  return 0;
}

#include "app/app_start.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "app/frame_events.h"
#include "app/command_line.h"
#include "app/frame_menu.h"
#include "app/frame_windows.h"
#include "app/main_loop.h"
#include "app/open_queue.h"
#include "app/single_instance.h"
#include "app/window_table.h"
#include "app/window_timers.h"
#include "documents/frame_services.h"
#include "dwgread/read_ahead.h"
#include "views/toggle_settings.h"
#include "graphics/input_events.h"
#include "platform/message_box.h"
#include "print/print_job.h"
#include "runtime/folders.h"
#include "runtime/testing/exit_capture.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"
#include "runtime/upcalls.h"

namespace {

// A first start in a private home: user folders, runtime folder and settings
// live in a temporary folder.
class AppStartTest : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
      const char* old = std::getenv(v);
      saved_.emplace_back(v, old ? old : "");
    }
    ::setenv("HOME", tmp_.file("home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", tmp_.file("home/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", tmp_.file("home/.local/share").c_str(), 1);
    reset_folder_state();
    init_app_dir();
    set_main_ini_path(std::string(get_program_dir()) + "vistrane.ini");
    check_user_path(0);
    set_confirm_quit_pref(0);
    command_line = CommandLineState{};
    clear_open_queue();
    free_batch_list();
    kept_print_job_ = print_job;
  }
  void TearDown() override {
    // Each run is a program start of its own: what its switches set (the
    // boxes and engine messages "/ne" silences, the batch and print requests
    // and the printer "/pdf" or "/p" chose) must not reach the next case,
    // whose queued opens would otherwise go to the batch list.
    command_line = CommandLineState{};
    int32_t off = 0;
    SET_NO_ERROR_MSGS(off);
    clear_open_queue();
    free_batch_list();
    print_job = kept_print_job_;
    set_busy_cursor(0);
    clear_frame_events();
    destroy_frame_windows();
    set_hidden_mode(0);
    // A hidden run's start-up delay fires within the run.
    reset_startup_done();
    stop_handover_server();
    reset_folder_state();
    for (auto& [name, value] : saved_) {
      if (value.empty()) ::unsetenv(name.c_str());
      else ::setenv(name.c_str(), value.c_str(), 1);
    }
  }

  // Runs the program with the arguments; once its main loop waits, looks at
  // the running program and then closes the frame. Returns the exit code.
  int run(ArgList list, std::function<void()> look) {
    QTimer::singleShot(30, [look] {
      look();
      record_frame_event(window_widget(1), -15, 0, 0);
    });
    return exit_code_of([&] { app_start(list); });
  }

  TempDir tmp_;
  std::vector<std::pair<std::string, std::string>> saved_;
  PrintJob kept_print_job_;
};

int32_t view_timer(int32_t id) { return window_timer_period(view_window_index(), id); }

TEST_F(AppStartTest, NoArgumentsStartsTheFrameAndTheStartUpDelay) {
  bool looked = false;
  ScopedTraceCapture trace;
  int code = run(ArgList{"main.exe"}, [&] {
    looked = true;
    EXPECT_EQ(windows_created(), 1);
    EXPECT_TRUE(window_widget(1)->isVisible());
    EXPECT_GE(view_window_index(), 2);
    EXPECT_TRUE(window_widget(view_window_index())->isVisible());
    EXPECT_EQ(toolbars_created(), 1);
    EXPECT_EQ(view_timer(3336), 500);
    EXPECT_EQ(view_timer(3335), 0);
  });
  EXPECT_TRUE(looked);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(windows_created(), 0);  // the frame went with the exit
  EXPECT_EQ(window_table.count, 0);
  // exit_program's steps, in their order.
  const std::string lines = trace.take();
  size_t at = lines.find("trace_version():");
  for (const char* step : {"free_runtime_dialogs"}) {
    size_t next = lines.find(step, at == std::string::npos ? 0 : at);
    EXPECT_NE(next, std::string::npos) << step;
    at = next;
  }
}

TEST_F(AppStartTest, SwitchesOnlyAndFilesSetTheirTimers) {
  EXPECT_EQ(run(ArgList{"main.exe", "/ne"}, [] {
              EXPECT_EQ(view_timer(3336), 360);
              EXPECT_EQ(view_timer(3335), 0);
            }),
            0);
  const std::string file = tmp_.write("plan.dwg");
  EXPECT_EQ(run(ArgList{"main.exe", file}, [&] {
              EXPECT_EQ(view_timer(3336), 300);
              EXPECT_EQ(view_timer(3335), 200);
            }),
            0);
  // A hidden run has no window to let paint: its files open without waiting.
  EXPECT_EQ(run(ArgList{"main.exe", "/h", file}, [&] {
              EXPECT_EQ(view_timer(3336), 5);
              EXPECT_EQ(view_timer(3335), 5);
            }),
            0);
}

TEST_F(AppStartTest, QueuedFilesOpenOnePerTickOnlyAfterTheStartUpDelay) {
  const std::string a = tmp_.write("a.dwg"), b = tmp_.write("b.dwg"), c = tmp_.write("c.dwg");
  auto opens = [](const std::string& lines) {
    std::vector<std::string> paths;
    for (size_t at = 0; (at = lines.find("open_document_file: ", at)) != std::string::npos;) {
      at += std::strlen("open_document_file: ");
      paths.push_back(lines.substr(at, lines.find('\n', at) - at));
    }
    return paths;
  };
  bool looked = false;
  ScopedTraceCapture trace;
  // "/ne": the empty files are no drawings, and their messages stay in the trace.
  EXPECT_EQ(run(ArgList{"main.exe", "/ne", a, b, c}, [&] {
              looked = true;
              const int32_t view = view_window_index();
              trace.take();
              EXPECT_EQ(startup_done(), 0);
              for (int i = 0; i < 3; ++i) on_startup_timer(view, 3335, 0);
              EXPECT_TRUE(opens(trace.take()).empty());  // the start-up delay has not fired
              EXPECT_EQ(open_queue.count, 3);
              on_startup_timer(view, 3336, 0);
              EXPECT_EQ(startup_done(), 1);
              EXPECT_EQ(view_timer(3336), 0);  // fires once
              EXPECT_TRUE(opens(trace.take()).empty());
              for (const std::string& path : {a, b, c}) {
                on_startup_timer(view, 3335, 0);
                EXPECT_EQ(opens(trace.take()), std::vector<std::string>{path});
              }
              on_startup_timer(view, 3335, 0);  // the queue is empty
              EXPECT_TRUE(opens(trace.take()).empty());
            }),
            0);
  EXPECT_TRUE(looked);
}

TEST_F(AppStartTest, HiddenModeShowsNoWindow) {
  EXPECT_EQ(run(ArgList{"main.exe", "/h"}, [] {
              EXPECT_EQ(window_table.entries[1].shown, 1);
              EXPECT_FALSE(window_widget(1)->isVisible());
            }),
            0);
}

TEST_F(AppStartTest, XrunAsAWholeArgumentEndsBeforeAnyWindow) {
  const std::string xrun_path = tmp_.write("XRUN/plan.dwg");  // a path containing XRUN is a file
  EXPECT_EQ(run(ArgList{"main.exe", xrun_path}, [] {}), 0);
  int code = exit_code_of([] { app_start(ArgList{"main.exe", "/XRUN"}); });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(windows_created(), 0);
  EXPECT_EQ(window_widget(1), nullptr);
}

TEST_F(AppStartTest, StartUpErrorsWriteTheirNumberAndEndWithOne) {
  command_line.quit_on_error = 1;  // the box becomes a trace line
  ScopedTraceCapture trace;
  for (int32_t n : {3, 4, 5}) {
    EXPECT_EQ(exit_code_of([n] { fatal_start_error(n); }), 1);
    EXPECT_EQ(trace.take(), "errPrint> buffer = Error: " + std::to_string(n) +
                                "\nAn error has occurred.\r\nAbout to exit.,Exiting Vistrane\n");
  }
  command_line.quit_on_error = 0;
}

TEST_F(AppStartTest, HandedOverQuitShutsTheCopyDown) {
  // A later start sends "/QUIT" over the socket; the running copy serves it
  // from its pump and ends.
  ::setenv("XDG_RUNTIME_DIR", tmp_.file("").c_str(), 1);
  ::chmod(tmp_.path().c_str(), 0700);
  const std::string name = "quit" + std::to_string(::getpid());
  ASSERT_TRUE(start_handover_server(name));
  std::thread later;
  QTimer::singleShot(30, [&] {
    later = std::thread([name] { send_handover(name, 333, "/", ArgList{"main.exe", "/QUIT"}); });
  });
  int code = exit_code_of([&] { app_start(ArgList{"main.exe"}); });
  later.join();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(windows_created(), 0);
}

TEST_F(AppStartTest, AHandOverWithoutEffectRestoresAMinimizedFrame) {
  bool restored = false;
  run(ArgList{"main.exe"}, [&] {
    window_widget(1)->showMinimized();
    ASSERT_EQ(is_frame_minimized(), 1);
    ArgList list{"main.exe", "/ne"};
    run_remote_arguments(list, "/");
    restored = is_frame_minimized() == 0;
  });
  EXPECT_TRUE(restored);
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(AppStartTest, MenuCommandsRunOnceAndEnterRepeatsTheLast) {
  ScopedTraceCapture trace;
  QWidget* frame = nullptr;
  // Markup > Settings opens its dialog (every dialog is closed here as it
  // comes): each time, the number of Zoom All runs so far.
  std::vector<size_t> zooms_before_settings;
  std::string lines;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    lines += trace.take();
    if (d->windowTitle() == "Markup Settings") zooms_before_settings.push_back(count_of(lines, "ZOOM_ALL\n"));
    d->reject();
  });
  closer.start(10);
  EXPECT_EQ(run(ArgList{"main.exe"}, [&] {
              frame = window_widget(1);
              record_frame_event(frame, -17, 272, 0);  // Enter before any command: nothing
              on_frame_command(frame, 138);            // View > Zoom All
              record_frame_event(frame, -17, 272, 0);  // Enter repeats it
              on_frame_command(frame, 223);            // no menu item
              record_frame_event(frame, -17, 'a', 0);  // a key makes no command
              on_frame_command(frame, 184);            // Markup > Settings
            }),
            0);
  lines += trace.take();
  EXPECT_EQ(count_of(lines, "ZOOM_ALL\n"), 2u);
  EXPECT_EQ(zooms_before_settings, std::vector<size_t>{2u}) << "the settings once, after both Zoom All";
  // The key went to the keyboard pause, which took it from the key ring.
  EXPECT_EQ(key_waiting(), 0);
  // Each command ends with the prompt.
  EXPECT_GE(count_of(lines, "Select an Option"), 3u);
}

TEST_F(AppStartTest, TheRunningFrameHasItsMenuPrepared) {
  std::vector<int32_t> ids;
  int32_t doubled_separators = 0;
  EXPECT_EQ(run(ArgList{"main.exe"}, [&] {
              ASSERT_NE(main_menu(), nullptr);
              for (QMenu* m : main_menu()->findChildren<QMenu*>()) {
                const QList<QAction*> items = m->actions();
                for (qsizetype i = 0; i < items.size(); ++i) {
                  if (!items[i]->isSeparator()) ids.push_back(items[i]->data().toInt());
                  else if (i > 0 && items[i - 1]->isSeparator()) ++doubled_separators;
                }
              }
            }),
            0);
  for (int32_t gone : {113, 122, 153, 154, 220, 221}) EXPECT_EQ(std::count(ids.begin(), ids.end(), gone), 0) << gone;
  for (int32_t kept : {100, 112, 123, 152, 155, 217, 222}) EXPECT_EQ(std::count(ids.begin(), ids.end(), kept), 1) << kept;
  EXPECT_EQ(doubled_separators, 0);
}

int32_t g_app_boxes = 0;
MessageBoxRequest g_box;
int32_t cancel_then_ok(const MessageBoxRequest& r) {
  g_box = r;
  return ++g_app_boxes == 1 ? kIdCancel : kIdOk;
}

TEST_F(AppStartTest, CloseAsksBeforeQuittingWhenConfirmQuitIsSet) {
  g_app_boxes = 0;
  MessageBoxHook old = set_message_box_hook(cancel_then_ok);
  set_confirm_quit_pref(1);
  int code = run(ArgList{"main.exe"}, [] {
    // The first close is cancelled; a second close a moment later is confirmed.
    QTimer::singleShot(50, [] { record_frame_event(window_widget(1), -15, 0, 0); });
  });
  set_message_box_hook(old);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(g_app_boxes, 2);
  EXPECT_EQ(g_box.text, "About to quit the Vistrane");
  EXPECT_EQ(g_box.caption, "Vistrane");
  EXPECT_EQ(g_box.style, kMbOkCancel | kMbIconInformation);
}

TEST_F(AppStartTest, NoquitKeepsTheProgramAndConfirmQuitZeroQuitsAtOnce) {
  g_app_boxes = 0;
  MessageBoxHook old = set_message_box_hook(cancel_then_ok);
  int code = run(ArgList{"main.exe"}, [] {
    frame_placement.noquit = 1;
    record_frame_event(window_widget(1), -15, 0, 0);
    QTimer::singleShot(50, [] {
      EXPECT_EQ(request_quit(0), 0);  // still running
      frame_placement.noquit = 0;
      record_frame_event(window_widget(1), -15, 0, 0);
    });
  });
  set_message_box_hook(old);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(g_app_boxes, 0);  // "ConfirmQuit" 0: no question
}

// Closed while the first drawing is still being read: the read is stopped
// and its thread ended with the program; a hidden run reads nothing ahead.
TEST_F(AppStartTest, ClosingDuringTheDelayEndsTheReadAhead) {
  std::string dxf = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 40000; ++i)
    dxf += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + ".5\n20\n2.25\n30\n0.0\n11\n" + std::to_string(i) +
           ".75\n21\n3.5\n31\n0.0\n";
  const std::string path = tmp_.write("large.dxf", dxf + "0\nENDSEC\n0\nEOF\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  bool held = false;
  EXPECT_EQ(run(ArgList{"main.exe", "/ne", path}, [&] { held = read_ahead_held(); }), 0);
  EXPECT_TRUE(held);
  EXPECT_FALSE(read_ahead_held());
  EXPECT_EQ(run(ArgList{"main.exe", "/h", "/ne", path}, [&] { held = read_ahead_held(); }), 0);
  EXPECT_FALSE(held);
}

}  // namespace

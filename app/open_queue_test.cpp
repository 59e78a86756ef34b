/*
 * Drives the queue of files waiting to open, and the batch list beside it, from filling to
 * opening, printing and ending the program. Paths enter through add_to_open_queue, the Open dialog
 * or the recent files, and open_next_queued_file takes one out and returns how many still wait.
 * run_next_batch_file instead opens, prints and closes one file of the batch list. The queue, the
 * batch list and the command-line switches are globals that the fixture empties around a test, so
 * a test sets its switches before it opens anything. Results are read from the queue itself, from
 * filtered trace lines and from exit codes.
 */
#include "app/open_queue.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <chrono>
#include <thread>
#include <tuple>

#include "app/command_line.h"
#include "app/open_queue_test_fixture.h"
#include "documents/frame_services.h"
#include "documents/menu_commands.h"
#include "documents/session_list.h"
#include "documents/window_title.h"
#include "print/command_line_printer.h"
#include "runtime/ini.h"
#include "runtime/testing/exit_capture.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"

namespace {

using OpenQueueTest = OpenQueueReadFixture;

TEST_F(OpenQueueTest, TheQueueHolds240Paths) {
  const std::string file = tmp_.write("plan.dwg");
  // The same path goes in each time, so duplicates count as separate entries.
  for (int32_t i = 0; i < kOpenQueueSlots; ++i) ASSERT_EQ(add_to_open_queue(file, 0), 0) << i;
  EXPECT_EQ(add_to_open_queue(file, 0), -1);
  EXPECT_EQ(open_queue.count, 240);
  EXPECT_EQ(rewind_open_queue(5), 0);  // full: nothing reserved
  clear_open_queue();
  EXPECT_EQ(add_to_open_queue("ab", 0), -1);  // too short a name
  EXPECT_EQ(open_queue.count, 0);
}

TEST_F(OpenQueueTest, AFileThatAppearsLateIsFound) {
  ScopedTraceCapture trace;
  const std::string path = tmp_.file("late.dwg");
  // The file is created 700 ms later on another thread, while add_to_open_queue is still waiting
  // for it on this one.
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    tmp_.write("late.dwg");
  });
  EXPECT_EQ(add_to_open_queue(path, 0), 0);
  // Destroying an unjoined std::thread ends the process, so the check before the join is an
  // EXPECT, which does not leave the test early.
  writer.join();
  EXPECT_EQ(trace.take(), "? Exists after 2 SECS!: " + path + "\n");
  EXPECT_EQ(queued_files(), std::vector<std::string>{path});
}

TEST_F(OpenQueueTest, NamesAreTriedWithBlanksAndWithoutAnAddedExtension) {
  const std::string blank = tmp_.write("site plan.dxf");
  // The disk has a blank where the argument has %20; the name found on disk is the one queued.
  EXPECT_EQ(add_to_open_queue(tmp_.file("site%20plan.dxf"), 0), 0);
  const std::string bare = tmp_.write("drawing");
  EXPECT_EQ(add_to_open_queue(tmp_.file("drawing.dwg"), 0), 0);
  const std::string missing = tmp_.file("missing.dwg");
  EXPECT_EQ(add_to_open_queue(missing, 0), 0);  // queued as given; the open reports it
  EXPECT_EQ(queued_files(), (std::vector<std::string>{blank, bare, missing}));
}

TEST_F(OpenQueueTest, TheRecoverFlagMarksDrawings) {
  const std::string dwg = tmp_.write("PLAN.DWG");
  const std::string dxb = tmp_.write("a.Dxb");
  const std::string pdf = tmp_.write("doc.pdf");
  // With the flag at 1 a drawing's entry gains a trailing "A", so PLAN.DWG is held as PLAN.DWGA.
  // The extension matches in either case, and a PDF stays unmarked.
  add_to_open_queue(dwg, 1);
  add_to_open_queue(dxb, 1);
  add_to_open_queue(pdf, 1);
  add_to_open_queue(dwg, 0);
  EXPECT_EQ(queued_files(), (std::vector<std::string>{dwg + "A", dxb + "A", pdf, dwg}));
}

TEST_F(OpenQueueTest, RefilledPathsOpenFirst) {
  ScopedTraceCapture trace;
  const std::string a = tmp_.write("a.dwg"), b = tmp_.write("b.dwg");
  const std::string c = tmp_.write("c.dwg"), d = tmp_.write("d.dwg");
  add_to_open_queue(a, 0);
  add_to_open_queue(b, 0);
  open_next_queued_file();  // a opens; b waits
  // Two places are granted in front of b although only a has left the queue. The refills fill them
  // in call order, giving c, d, b.
  EXPECT_EQ(rewind_open_queue(2), 2);
  refill_open_queue(c);
  refill_open_queue(d);
  EXPECT_EQ(queued_files(), (std::vector<std::string>{c, d, b}));
  EXPECT_EQ(open_next_queued_file(), 2);
  EXPECT_EQ(open_next_queued_file(), 1);
  EXPECT_EQ(open_next_queued_file(), 0);
  EXPECT_EQ(open_next_queued_file(), 0);  // empty: nothing happens
  EXPECT_EQ(document_calls(trace.take()), "open_document_file: " + a + "\nopen_document_file: " + c + "\nopen_document_file: " + d +
                              "\nopen_document_file: " + b + "\n");

  // On an empty queue the refilled paths are counted too.
  EXPECT_EQ(rewind_open_queue(2), 2);
  refill_open_queue(d);
  refill_open_queue(c);
  EXPECT_EQ(queued_files(), (std::vector<std::string>{d, c}));
  add_to_open_queue(a, 0);
  EXPECT_EQ(queued_files(), (std::vector<std::string>{d, c, a}));
  open_queue.count = 3;
  sort_open_queue();  // sorts the paths from 0 (a queue filled from empty)
}

TEST_F(OpenQueueTest, SortIgnoresCase) {
  // A plain byte comparison would put "B" before "a"; the expected order a, B, c shows that case
  // is ignored.
  for (const char* n : {"c.dwg", "B.dwg", "a.dwg"}) add_to_open_queue(tmp_.write(n), 0);
  sort_open_queue();
  EXPECT_EQ(queued_files(), (std::vector<std::string>{tmp_.file("a.dwg"), tmp_.file("B.dwg"), tmp_.file("c.dwg")}));
}

// Three drawings chosen together in File > Open open in name order, one per
// tick of the queue, and the last one stays on screen.
TEST_F(OpenQueueTest, FilesChosenTogetherInTheOpenDialogOpenInNameOrder) {
  const std::string a = env_.drawing("a.dxf"), b = env_.drawing("B.dwg"), c = env_.drawing("c.dxf");
  const std::string folder = tmp_.file("drawings");
  // The answer is registered first because file_open_command does not return until the dialog has
  // closed.
  when_modal_shown([folder](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    d->setDirectory(QString::fromStdString(folder));
    // The names are typed in reverse, so the name order checked below cannot come from the order
    // of typing.
    d->findChild<QLineEdit*>("fileNameEdit")->setText("\"c.dxf\" \"B.dwg\" \"a.dxf\"");
    // accept() is protected in QFileDialog, so it is called by name; the direct connection runs it
    // before this callback returns.
    QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
  });
  ASSERT_EQ(file_open_command(0), 0);
  EXPECT_EQ(queued_files(), (std::vector<std::string>{a, b, c}));
  ScopedTraceCapture trace;
  for (int32_t left = 2; left >= 0; --left) EXPECT_EQ(open_next_queued_file(), left);
  EXPECT_EQ(document_calls(trace.take()),
            "open_document_file: " + a + "\nopen_document_file: " + b + "\nopen_document_file: " + c + "\n");
  EXPECT_EQ(session_list.hist_count, 3);
  EXPECT_EQ(session_list.hist_current, 3);
  std::string current;
  EXPECT_EQ(retrieve_current_drawing_name(current), 3);
  EXPECT_EQ(current, c);
}

// File > recently used files 0 to 9: a file not open yet is queued and
// opened; one already open is brought up again.
TEST_F(OpenQueueTest, RecentlyUsedFilesOpen) {
  const std::string first = env_.drawing("first.dxf"), last = env_.drawing("last.dxf");
  // File and section are selected before the writes, which go to the current selection.
  ini_set_file(user_ini_path().c_str());
  ini_set_section("RecentlyUsed");
  ini_write_string("0", first.c_str());
  ini_write_string("9", last.c_str());
  std::string current;
  // The count also serves as the position of the current drawing, since a newly opened one goes
  // last: entry 0 gives 1, entry 9 gives 2.
  for (const auto& [index, path, count] : {std::tuple{0, first, 1}, {9, last, 2}}) {
    goto_recent_file(index);
    EXPECT_EQ(queued_files(), std::vector<std::string>{path}) << index;
    EXPECT_EQ(open_next_queued_file(), 0);
    EXPECT_EQ(session_list.hist_count, count);
    EXPECT_EQ(retrieve_current_drawing_name(current), count);
    EXPECT_EQ(current, path);
  }
  // Opening moved last.dxf to the top of the list and first.dxf to entry 1.
  goto_recent_file(1);
  EXPECT_TRUE(queued_files().empty()) << "open already";
  EXPECT_EQ(retrieve_current_drawing_name(current), 1);
  EXPECT_EQ(current, first);
}

TEST_F(OpenQueueTest, ABatchOpensPrintsAndClosesEachThenEnds) {
  ScopedTraceCapture trace;
  command_line.batch = 1;
  command_line.print_request = 39;  // print, end when done
  command_line.paper_bin = 1;
  // A printer no print queue has: the test never reaches a real printer.
  set_cmdline_printer("No Such Printer Of The Tests", 0);
  std::vector<std::string> files;
  for (const char* n : {"one.dxf", "two.dxf", "three.dxf"}) {
    files.push_back(env_.drawing(n));
    ASSERT_EQ(add_to_batch_list(files.back()), 0);
  }
  EXPECT_EQ(batch_list.count, 3);
  EXPECT_EQ(batch_list.capacity, 10);
  EXPECT_EQ(run_next_batch_file(), 0);
  EXPECT_EQ(run_next_batch_file(), 0);
  std::string expected;
  // Only the first two files are checked here; the third ends the program and is run separately
  // under exit_code_of.
  for (size_t i = 0; i < 2; ++i)
    expected += "open_document_file: " + files[i] + "\nrun_print: 39 1\nclose_drawing: 0 0\n";
  EXPECT_EQ(document_calls(trace.take()), expected);
  int code = exit_code_of([] { run_next_batch_file(); });
  // The program ends after the third, saying that the prints failed (the
  // printer cannot be had).
  EXPECT_EQ(code, 1);
  const std::string last = document_calls(trace.take());
  // rfind from position 0 tests for a prefix, so further lines may follow the third file's close.
  EXPECT_EQ(last.rfind("open_document_file: " + files[2] + "\nrun_print: 39 1\nclose_drawing: 0 0\n", 0), 0u);
  EXPECT_EQ(batch_list.count, 0);
  EXPECT_EQ(command_line.batch, 0);
  // The fixture's reset makes no printer call, so the printer is set again by hand.
  set_cmdline_printer("", 0);
}

TEST_F(OpenQueueTest, AFileThatCannotBeReadIsNotPrintedAndTheRunEndsWithAFailure) {
  ScopedTraceCapture trace;
  command_line.print_request = 39;
  // The file exists, so it is queued normally and the failure comes only when it is opened.
  add_to_open_queue(tmp_.write("broken.dxf", "not a drawing"), 0);
  EXPECT_EQ(exit_code_of([] { open_next_queued_file(); }), 1);
  EXPECT_EQ(document_calls(trace.take()).find("run_print"), std::string::npos);
}

TEST_F(OpenQueueTest, ABatchWithoutTheEndBitStaysOpen) {
  ScopedTraceCapture trace;
  command_line.batch = 1;
  // 7 is 39 without 32, the bit that makes the batch above end the program.
  command_line.print_request = 7;
  add_to_batch_list(tmp_.write("one.dwg"));
  // -1000 is the result expected when the call returns without ending the program.
  EXPECT_EQ(exit_code_of([] { run_next_batch_file(); }), -1000);
  EXPECT_EQ(command_line.print_request, 0);
  // Eleven entries exceed the first capacity of 10, which grows to 20.
  for (int32_t i = 0; i < 11; ++i) add_to_batch_list(tmp_.write("one.dwg"));
  EXPECT_EQ(batch_list.capacity, 20);
}

TEST_F(OpenQueueTest, QuitOnErrorEndsARunThatLeftNoDrawing) {
  ScopedTraceCapture trace;
  command_line.quit_on_error = 1;
  add_to_open_queue(env_.drawing("a.dxf"), 0);
  EXPECT_EQ(exit_code_of([] { open_next_queued_file(); }), -1000);  // a.dxf is open
  // Closes a.dxf, so that the failed open below leaves no drawing at all.
  close_drawing(-1, 0);
  const std::string missing = tmp_.file("gone.dwg");
  open_queue.paths[0] = missing;  // queued without the waits
  // Writing the slot directly bypasses the bookkeeping, so count and head must be set to make slot
  // 0 the next entry.
  open_queue.count = 1;
  open_queue.head = 0;
  // The exit code is 0 although the open failed; with a print request, as for broken.dxf above, it
  // is 1.
  EXPECT_EQ(exit_code_of([] { open_next_queued_file(); }), 0);
}

}  // namespace

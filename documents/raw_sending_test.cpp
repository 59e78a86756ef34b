// The session fixture comes before Qt, whose "slots" keyword it uses as a name.
#include "documents/testing/session_fixture.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <fstream>
#include <iterator>
#include <thread>

#include "documents/editions.h"
#include "documents/fakes/edition_fakes.h"
#include "documents/printer_port.h"
#include "resources/dialogs.h"
#include "runtime/ini.h"
#include "runtime/testing/trace_capture.h"

namespace {

// Runs send_print_files on small temporary plot files, with another temporary file or a FIFO as
// the port, and compares the bytes that arrive. Nobody is at the screen: ScriptedBoxes answers the
// message boxes, and Qt timers watch the progress dialog or press its Cancel. The sender blocks
// the test's thread, so those timers fire only while it pumps messages in its pacing wait, and
// they must be started before the call. Scripted answers are used up in the order the boxes
// appear, the question about all drawings coming before any question about Cancel.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Message boxes answered from a script (OK when it runs out), their texts kept.
struct ScriptedBoxes {
  // The hook is a static function with no object to reach, so the script and the texts live in
  // function statics shared by all instances.
  static std::deque<int32_t>& answers() {
    static std::deque<int32_t> a;
    return a;
  }
  static std::vector<std::string>& texts() {
    static std::vector<std::string> t;
    return t;
  }
  static int32_t answer(const MessageBoxRequest& r) {
    texts().push_back(r.caption + "|" + r.text);
    // An unscripted box is still recorded. Its kIdOk is not kIdRetry, so a failing write ends the
    // file instead of being retried forever.
    if (answers().empty()) return kIdOk;
    const int32_t a = answers().front();
    answers().pop_front();
    return a;
  }
  // Installing the hook returns the previous one, which the destructor puts back. Script and texts
  // are reset here, so each instance starts without leftovers.
  explicit ScriptedBoxes(std::initializer_list<int32_t> script) : old_(set_message_box_hook(&answer)) {
    answers().assign(script);
    texts().clear();
  }
  ~ScriptedBoxes() { set_message_box_hook(old_); }
  MessageBoxHook old_;
};

// Looks the dialog up by the object name the sender gives it. The sender deletes the dialog on
// closing, so a null result after a run shows that it is gone.
QDialog* progress_dialog() {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QStringLiteral("vt_dialog_5200")) return qobject_cast<QDialog*>(w);
  return nullptr;
}

QString item_text(QDialog* d, int32_t id) {
  auto* label = qobject_cast<QLabel*>(dialog_item(d, id));
  return label ? label->text() : QString();
}

// Presses the dialog's Cancel once the named file is under way (its
// percentage past 0).
void press_cancel_during(const std::string& file) {
  auto* poll = new QTimer;
  poll->setInterval(2);
  QObject::connect(poll, &QTimer::timeout, [poll, file] {
    QDialog* d = progress_dialog();
    // The sender sets the file name and "0 %" before the first byte. For the 7 bytes of a.plt the
    // first step sends one byte and shows 14 %, so the press falls into the wait after it.
    if (!d || item_text(d, 5204).toStdString() != file || item_text(d, 5206) == QStringLiteral("0 %")) return;
    poll->stop();
    // The timer is inside its own timeout signal, so it may only be deleted later, from the event
    // loop.
    poll->deleteLater();
    // click() runs the handler at once; the flag it sets ends the sender's wait, which then asks
    // what Cancel means.
    if (auto* cancel = qobject_cast<QPushButton*>(dialog_item(d, 2))) cancel->click();
  });
  poll->start();
}

class RawSendingTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The port has to exist beforehand, because sending does not create a missing one.
    port_ = tmp_.write("port.bin", "");
    first_ = tmp_.write("a.plt", "IN;SP1;");
    second_ = tmp_.write("b.plt", "PG;");
  }
  void open_both() {
    add("a.plt");
    add("b.plt");
  }
  std::string port_, first_, second_;
};

TEST_F(RawSendingTest, OneDrawingIsSentWithoutAQuestionAndTheProgressShowsItsFile) {
  add("a.plt");
  ScriptedBoxes boxes({});
  QStringList seen;
  auto* watch = new QTimer;
  watch->setInterval(1);
  QObject::connect(watch, &QTimer::timeout, [&seen] {
    if (QDialog* d = progress_dialog())
      seen << item_text(d, 5202) + "|" + item_text(d, 5204) + "|" + item_text(d, 5206);
  });
  watch->start();
  EXPECT_EQ(send_print_files(port_), 0);
  // The timer's handler refers to the local list, so it goes before an ASSERT can leave the test.
  delete watch;
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(read_all(port_), read_all(first_));
  ASSERT_FALSE(seen.isEmpty());
  // The sender also waits after the last percent, which gives the watch a chance to see 100 %.
  EXPECT_EQ(seen.back().toStdString(), port_ + "|" + first_ + "|100 %");
  EXPECT_EQ(progress_dialog(), nullptr);
}

TEST_F(RawSendingTest, TheQuestionChoosesAllDrawingsTheCurrentOneOrNothing) {
  open_both();  // b.plt is current
  const struct {
    int32_t answer;
    std::string expected;
  } cases[] = {{kIdYes, read_all(first_) + read_all(second_)}, {kIdNo, read_all(second_)}, {kIdCancel, ""}};
  for (const auto& c : cases) {
    // Emptied for each round, so that bytes of the round before cannot pass for this one's.
    std::ofstream(port_, std::ios::trunc).close();
    ScriptedBoxes boxes({c.answer});
    EXPECT_EQ(send_print_files(port_), 0);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0],
              "Print|Send all all drawings to the printer?\n\n(Otherwise just the current drawing will be sent.)");
    EXPECT_EQ(read_all(port_), c.expected) << c.answer;
  }
}

TEST_F(RawSendingTest, ThePagesOfOnePlotFileAreSentOnce) {
  add("a.plt", 1, 2);
  add("a.plt", 2, 2);
  add("b.plt");
  ScriptedBoxes boxes({kIdYes});
  // Yes walks all the session's positions, but slots whose group_member is above 1 are skipped:
  // the port gets 7 + 3 bytes, not 7 + 7 + 3.
  EXPECT_EQ(send_print_files(port_), 0);
  EXPECT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(read_all(port_), read_all(first_) + read_all(second_));
}

TEST_F(RawSendingTest, CancelAnsweredNoFinishesTheFileAndSendsNoMore) {
  open_both();
  // Yes chooses all drawings; No then sets only the stop flag, which is tested between files, so
  // a.plt is completed and b.plt never begun.
  ScriptedBoxes boxes({kIdYes, kIdNo});
  press_cancel_during(first_);
  EXPECT_EQ(send_print_files(port_), 0);
  ASSERT_EQ(boxes.texts().size(), 2u);
  EXPECT_EQ(boxes.texts()[1].substr(0, 45), "Confirmation|Send to printer is not complete.");
  EXPECT_EQ(read_all(port_), read_all(first_));
}

TEST_F(RawSendingTest, CancelAnsweredYesStopsAtOnceAndCancelAnsweredCancelGoesOn) {
  open_both();
  {
    ScriptedBoxes boxes({kIdYes, kIdYes});
    press_cancel_during(first_);
    EXPECT_EQ(send_print_files(port_), 0);
    const std::string sent = read_all(port_);
    EXPECT_FALSE(sent.empty());
    // Yes at the Cancel question also sets stop_now, which ends the loop within the file; what has
    // arrived must be a true beginning of a.plt.
    EXPECT_LT(sent.size(), read_all(first_).size());
    EXPECT_EQ(sent, read_all(first_).substr(0, sent.size()));
    EXPECT_EQ(progress_dialog(), nullptr);
  }
  std::ofstream(port_, std::ios::trunc).close();
  {
    // Cancel at the second question just clears the press. The poll timer has stopped itself by
    // then, so no third question comes.
    ScriptedBoxes boxes({kIdYes, kIdCancel});
    press_cancel_during(first_);
    EXPECT_EQ(send_print_files(port_), 0);
    EXPECT_EQ(read_all(port_), read_all(first_) + read_all(second_));
  }
}

TEST_F(RawSendingTest, AFifoPortReceivesTheFileAndOneWithoutReaderIsRefused) {
  add("a.plt");
  const std::string fifo = tmp_.file("printer.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    // Nobody reads: the port cannot be opened (the program does not hang).
    ScriptedBoxes boxes({});
    ScopedTraceCapture trace;
    EXPECT_EQ(send_print_files(fifo), -1);
    EXPECT_NE(trace.take().find("CreateFile Failed:\n"), std::string::npos);
    ASSERT_EQ(boxes.texts().size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the beginning of the text
    // and leaves the system's error wording open.
    EXPECT_EQ(boxes.texts()[0].rfind("Error|Could not open printer port " + fifo + "\n", 0), 0u);
  }
  std::string received;
  // Opening a FIFO for reading blocks until a writer opens it, so the reader needs its own thread.
  std::thread reader([&] {
    std::ifstream in(fifo, std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(in), {});
  });
  // Until the reader has opened its end the port is refused; then it is sent.
  ScriptedBoxes boxes({});
  int32_t result = 1;
  // At most 100 tries with pauses of 10 ms, about a second in all; each refusal box gets the
  // default OK.
  for (int attempt = 0; attempt < 100 && result != 0; ++attempt) {
    result = send_print_files(fifo);
    if (result != 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(result, 0);
  // The reader sees the end of the data only once the port is closed, and its string may be read
  // only after the join.
  reader.join();
  EXPECT_EQ(received, read_all(first_));
}

TEST_F(RawSendingTest, MissingPortsAndFilesGiveTheirMessages) {
  add("a.plt");
  {
    ScriptedBoxes boxes({});
    const std::string missing = tmp_.file("no-such-device");
    EXPECT_EQ(send_print_files(missing), -1);
    EXPECT_FALSE(std::filesystem::exists(missing));  // never created
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("(2) No such file or directory"), std::string::npos);
  }
  {
    std::filesystem::remove(first_);
    ScriptedBoxes boxes({});
    // The drawing is still in the session though its file is gone. The sender reports the file but
    // does not pass its failure on, so the result stays 0.
    EXPECT_EQ(send_print_files(port_), 0);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Error|Could not open file " + first_ + ".");
  }
}

TEST_F(RawSendingTest, QueueNamesThatCouldActAsOptionsAreRefusedBeforeLpRuns) {
  for (const char* name : {"-o", "two words", "a#b", "q\"x"}) EXPECT_FALSE(is_valid_queue_name(name)) << name;
  for (const char* name : {"plotter", "HP_DesignJet-500", "office.2"}) EXPECT_TRUE(is_valid_queue_name(name)) << name;
  add("a.plt");
  ScriptedBoxes boxes({});
  // On lp's command line this name would read as the option -d with the destination "other".
  EXPECT_EQ(send_print_files("-dother"), -1);
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0].rfind("Error|Could not open printer port -dother\n", 0), 0u);
}

TEST_F(RawSendingTest, AMissingLpIsReportedByName) {
  add("a.plt");
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", tmp_.path().c_str());
  ScriptedBoxes boxes({});
  const int32_t result = send_print_files("plotter");
  // Restored before the checks, so a failing ASSERT cannot leave the later tests without their
  // PATH.
  qputenv("PATH", path);
  EXPECT_EQ(result, -1);
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_NE(boxes.texts()[0].find("\"lp\" was not found (install the package cups-client)"), std::string::npos);
}

TEST_F(RawSendingTest, PeltanSendsToThePortOfItsCommandsKeyAndAMissingKeyIsTraced) {
  add("a.plt");
  edition_fakes = EditionFakes{};
  edition_fakes.edition = kEditionPeltan;
  edition_fakes.ini_path = tmp_.file("PELTAN.ini");
  ini_set_file(edition_fakes.ini_path.c_str());
  ini_set_section("printers");
  // Only key "2" is written: command 502 sends to its port, while 501 ends up with an empty port
  // name.
  ini_write_string("2", port_.c_str());
  {
    ScriptedBoxes boxes({});
    edition_command(502);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(read_all(port_), read_all(first_));
  }
  ScriptedBoxes boxes({});
  ScopedTraceCapture trace;
  edition_command(501);
  const std::string lines = trace.take();
  EXPECT_NE(lines.find("NO PRINTER DEFINED\n"), std::string::npos);
  // An empty name is traced but does not end the run; the open is still tried and fails, hence
  // this order.
  EXPECT_LT(lines.find("NO PRINTER DEFINED\n"), lines.find("CreateFile Failed:\n"));
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0].rfind("Error|Could not open printer port \n", 0), 0u);
  EXPECT_EQ(edition_fakes.calls.front(), "running 1");
  // The last call is "running 0" even though the second command failed.
  EXPECT_EQ(edition_fakes.calls.back(), "running 0");
}

}  // namespace

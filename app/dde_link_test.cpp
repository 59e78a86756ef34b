// The DDE server and the GPS link over real local sockets: a monitoring
// client of the PrintMon topic, and a small GPS program that advises
// positions and the AutoCenter and ShowVT items.
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <sys/stat.h>

#include "app/command_line.h"
#include "app/dde_link.h"
#include "app/help_dde.h"
#include "app/side_toolbar.h"
#include "app/view_test_fixture.h"
#include "app/window_table.h"
#include "documents/editions.h"
#include "documents/upcalls.h"
#include "graphics/upcalls.h"
#include "graphics/view_output.h"
#include "print/print_job_info.h"
#include "print/upcalls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/testing/exit_capture.h"
#include "views/gps_centring.h"

namespace {

// A line-protocol peer: reads the lines the other side sends.
struct LinePeer {
  // The peer does not own the socket, so it can be copied: client() hands it to owner_, and a
  // connection taken by start_gps_program() belongs to the listening server.
  QLocalSocket* socket = nullptr;
  QByteArray pending;
  std::vector<std::string> lines;

  void send(const std::string& line) {
    socket->write(QByteArray::fromStdString(line + "\n"));
    socket->flush();
  }
  // Splits off only complete lines and leaves the rest in pending for the next read. If "AC"
  // arrives and then "K\nNA", lines gets "ACK" and "NA" stays behind.
  void collect() {
    pending += socket->readAll();
    for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
      lines.push_back(pending.left(end).toStdString());
      pending.remove(0, end + 1);
    }
  }
  // Waits until n lines arrived (or the time is up); then takes them.
  std::vector<std::string> take(size_t n) {
    // At most 200 waits of 10 ms, so 2 seconds. The waiting runs the event loop, which the server
    // in this same process needs to answer at all.
    for (int i = 0; i < 200 && lines.size() < n; ++i) {
      QTest::qWait(10);
      collect();
    }
    // A moved-from vector has no specified content, so it is cleared before the next lines are
    // collected.
    auto out = std::move(lines);
    lines.clear();
    return out;
  }
};

class DdeTest : public ViewTest {
 protected:
  // The private runtime folder and its variable are in place before any socket is opened, so a
  // running program's sockets are never touched.
  void SetUp() override {
    runtime_ = std::make_unique<TempDir>();
    ::chmod(runtime_->path().c_str(), 0700);
    old_runtime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime_->path()));
    ViewTest::SetUp();
    prog_ = tmp_.file("prog") + "/";
    tmp_.write("prog/keep", "");
    set_app_dir(prog_);
    // Mode 2 makes dde_start() serve; with mode 0 no socket appears, as a test below checks.
    side_toolbar_mode = 2;
    // A short poll, so that many attempts fit into the 2 seconds wait_connected() allows.
    set_gps_reconnect_interval(50);
  }
  void TearDown() override {
    // The server and the link stop first, while the view, the program folder and the runtime
    // variable they were started with still exist. The globals are then reset, because they
    // outlive the fixture.
    dde_stop();
    side_toolbar_mode = 0;
    set_hidden_mode(0);
    set_gps_autocentre(0);
    position_marker = PositionMarker{};
    ViewTest::TearDown();
    qputenv("XDG_RUNTIME_DIR", old_runtime_);
  }
  void gps_ini(const char* key, const char* value) {
    // The write call takes neither file nor section, so both are chosen anew before each key.
    ini_set_file((prog_ + "GPS.INI").c_str());
    ini_set_section("settings");
    ini_write_string(key, value);
  }
  void gps_program_settings(const char* init = "1") {
    gps_ini("GPSServer", "gpsd-test");
    gps_ini("GPSTopic", "GPS");
    gps_ini("Latitude", "Lat");
    gps_ini("Longitude", "Lon");
    gps_ini("InitGPS", init);
  }
  // Builds the expected path independently of dde_socket_path(), so the tests check where the
  // socket really lies.
  std::string socket(const char* name) const { return runtime_->path() + "/" + name; }

  std::unique_ptr<TempDir> runtime_;
  QByteArray old_runtime_;
  std::string prog_;
};

// ---- the PrintMon server ------------------------------------------------------------

class PrintMonTest : public DdeTest {
 protected:
  LinePeer client() {
    LinePeer p;
    // The parent deletes the socket with the fixture, which is after TearDown() has stopped the
    // server.
    p.socket = new QLocalSocket(&owner_);
    p.socket->connectToServer(QString::fromStdString(socket("Vistrane")));
    EXPECT_TRUE(p.socket->waitForConnected(1000));
    return p;
  }
  QObject owner_;
};

TEST_F(PrintMonTest, HotLinksFollowTheJobsStartPagesAndEnd) {
  dde_start();
  struct stat st {};
  ASSERT_EQ(::stat(socket("Vistrane").c_str(), &st), 0);
  // The mask 077 selects the group and other bits; mode 0700 passes, 0755 would leave 055.
  EXPECT_EQ(st.st_mode & 077, 0u) << "only the user may connect";

  LinePeer p = client();
  p.send("ADVSTART NumPages");  // before a topic: refused
  p.send("CONNECT Vistrane System");
  p.send("CONNECT Vistrane PrintMon");
  // The five real items are acknowledged and Bogus is refused; the REQUEST and the POKE after them
  // are refused too.
  for (const char* item : {"StartPrintjob", "NumCopies", "PageSize", "NumPages", "EndPrintjob", "Bogus"})
    p.send(std::string("ADVSTART ") + item);
  p.send("REQUEST DocName");
  p.send("POKE DocName x");
  EXPECT_EQ(p.take(10), (std::vector<std::string>{"NACK", "NACK", "ACK", "ACK", "ACK", "ACK", "ACK", "ACK", "NACK",
                                                  "NACK", "NACK"}));

  print_job_info() = PrintJobInfo{"plan.dwg", "Office", "A4", 3, 0};
  dde_advise_print_start();
  std::vector<std::string> start = p.take(3);
  ASSERT_EQ(start.size(), 3u);
  // The text is the current time, so only the prefix and the total length can be compared: 19
  // characters before the time and 24 for the time make 43.
  EXPECT_EQ(start[0].rfind("DATA StartPrintjob ", 0), 0u);
  EXPECT_EQ(start[0].size(), std::string("DATA StartPrintjob Mon Dec 14 17:53:36 2026").size()) << start[0];
  EXPECT_EQ(start[1], "DATA NumCopies 3");
  EXPECT_EQ(start[2], "DATA PageSize A4");
  print_job_info().pages_printed = 2;
  // One call advises two items, the page count first and then EndPrintjob.
  dde_advise_print_pages();
  std::vector<std::string> pages = p.take(2);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], "DATA NumPages 2");
  EXPECT_EQ(pages[1].rfind("DATA EndPrintjob ", 0), 0u);
  p.send("ADVSTOP EndPrintjob");
  EXPECT_EQ(p.take(1), std::vector<std::string>{"ACK"});
  dde_advise_print_end();
  // Nothing is expected, so this take() waits its full 2 seconds before it returns empty.
  EXPECT_TRUE(p.take(1).empty()) << "no hot link left on EndPrintjob";
  print_job_info() = PrintJobInfo{};
}

TEST_F(PrintMonTest, AnOverlongLineEndsTheConversationAndOnlyTheGpsEditionServes) {
  dde_start();
  LinePeer p = client();
  // 1034 characters before the newline, 10 over the limit.
  p.send(std::string(kDdeMaxLine + 10, 'x'));
  for (int i = 0; i < 100 && p.socket->state() == QLocalSocket::ConnectedState; ++i)
    QTest::qWait(10);
  EXPECT_NE(p.socket->state(), QLocalSocket::ConnectedState);
  // A new client is still served.
  LinePeer q = client();
  // The two blanks enclose an empty service name, while the topic is still given.
  q.send("CONNECT  PrintMon");  // no service named: accepted
  EXPECT_EQ(q.take(1), std::vector<std::string>{"ACK"});
  dde_stop();

  side_toolbar_mode = 0;
  dde_start();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(socket("Vistrane"))));
}

TEST(DdeSocketPath, OnlyPlainNamesInThePrivateRuntimeFolder) {
  for (const char* bad : {"", "../gps", "/tmp/gps", "a/b", ".hidden", "gps server", "gps\n"})
    EXPECT_EQ(dde_socket_path(bad), "") << bad;
  EXPECT_NE(dde_socket_path("gpsd-1.x_y"), "");
  // One character more than the longest accepted name.
  EXPECT_EQ(dde_socket_path(std::string(65, 'a')), "");
}

// ---- the GPS link ------------------------------------------------------------------

class GpsTest : public DdeTest {
 protected:
  // The GPS program starts: it listens, accepts the link and answers its
  // conversation start and hot links.
  void start_gps_program() {
    gps_ = std::make_unique<QLocalServer>();
    gps_->setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(gps_->listen(QString::fromStdString(socket("gpsd-test"))));
    QObject::connect(gps_.get(), &QLocalServer::newConnection, [this] {
      peer_.socket = gps_->nextPendingConnection();
      QObject::connect(peer_.socket, &QLocalSocket::readyRead, [this] {
        // Answering inside the loop is fine, since send() only writes to the socket and leaves
        // lines unchanged.
        peer_.collect();
        for (const std::string& line : peer_.lines) {
          received_.push_back(line);
          if (line.rfind("CONNECT", 0) == 0 || line.rfind("ADVSTART", 0) == 0) peer_.send("ACK");
          // The one value this program supplies on request; the advise without data relies on it.
          if (line == "REQUEST Lat") peer_.send("DATA Lat 12.5");
        }
        // Without this, the next arrival would answer and record the old lines again.
        peer_.lines.clear();
      });
    });
  }
  void wait_connected(int32_t want = 1) {
    for (int i = 0; i < 200 && gps_link_connected() != want; ++i)
      QTest::qWait(10);
    ASSERT_EQ(gps_link_connected(), want);
  }
  void advise(const std::string& item, const std::string& text) {
    // An empty text drops the blank as well, giving "DATA Lat" alone.
    peer_.send("DATA " + item + (text.empty() ? "" : " " + text));
    // An advise gets no answer to wait for, so the event loop simply gets 30 ms to deliver it.
    QTest::qWait(30);
  }

  std::unique_ptr<QLocalServer> gps_;
  LinePeer peer_;
  std::vector<std::string> received_;
};

TEST_F(GpsTest, AProgramStartedLaterIsConnectedAndItsPositionDrawsTheMarker) {
  gps_program_settings("1");
  gps_ini("CenterSize", "2.5");
  // Nothing listens yet, so the first attempt fails and the link stays wanted.
  dde_start();
  EXPECT_EQ(gps_link_connected(), 0);
  EXPECT_EQ(gps_centring_size(), 2.5);
  start_gps_program();  // later: the reconnect poll finds it
  wait_connected();
  EXPECT_EQ(received_, (std::vector<std::string>{"CONNECT gpsd-test GPS", "ADVSTART Lat", "ADVSTART Lon",
                                                 "ADVSTART AutoCenter", "ADVSTART ShowVT"}));
  EXPECT_EQ(position_marker.enabled, 1);

  // A deep copy, so that later drawing into the front image cannot change the picture compared
  // with it.
  const QImage before = graphics_device.front.copy();
  advise("Lat", "20.25");
  advise("Lon", "30.5");
  EXPECT_EQ(dde_link.latitude, 20.25);
  EXPECT_EQ(dde_link.longitude, 30.5);
  EXPECT_EQ(position_marker.world_x, 30.5);  // x = longitude
  EXPECT_EQ(position_marker.world_y, 20.25);
  EXPECT_EQ(position_marker.drawn, 1);
  EXPECT_NE(graphics_device.front, before) << "the marker is on the view";

  // Bad numbers leave the stored values; an advise without data asks for it.
  advise("Lat", "north");
  advise("Lat", "nan");
  // A finite number that parses correctly, so it has to be refused for its size and not for its
  // form.
  advise("Lat", "1e308");
  EXPECT_EQ(dde_link.latitude, 20.25);
  // The link's request and the program's answer of 12.5 both pass within the wait in advise().
  advise("Lat", "");
  EXPECT_EQ(received_.back(), "REQUEST Lat");
  EXPECT_EQ(dde_link.latitude, 12.5);

  // Disconnecting erases the marker.
  gps_disconnect();
  EXPECT_EQ(gps_link_connected(), 0);
  EXPECT_EQ(position_marker.drawn, 0);
}

TEST_F(GpsTest, AutoCenterAndShowVtSwitchCentringAndTheFrame) {
  gps_program_settings("0");
  // The program already listens before the link starts, so only InitGPS 0 can keep them apart.
  start_gps_program();
  dde_start();
  EXPECT_EQ(gps_link_connected(), 0) << "InitGPS 0 does not connect";
  gps_connect();
  wait_connected();
  QWidget* frame = window_widget(1);
  frame->show();

  advise("AutoCenter", "1");
  EXPECT_EQ(gps_auto_centring(), 1);
  advise("AutoCenter", "7");  // ignored
  EXPECT_EQ(gps_auto_centring(), 1);
  advise("AutoCenter", "0");
  EXPECT_EQ(gps_auto_centring(), 0);

  advise("ShowVT", "0");
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(hidden_mode(), 1);
  // Hidden mode 0 therefore does not imply a visible frame.
  advise("ShowVT", "99");  // only the hidden mode is reset
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(hidden_mode(), 0);
  advise("ShowVT", "1");
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(exit_code_of([] { show_frame_by_command(-1); }), 0) << "-1 ends the program";
}

TEST_F(GpsTest, NoServerConfiguredOrAnUnsafeNameNeverConnects) {
  dde_start();
  gps_connect();
  EXPECT_EQ(gps_link_connected(), 0);
  dde_stop();
  GpsSettings s;
  // No GPS.INI entry has been written yet, so the missing server name is reported first.
  EXPECT_EQ(gps_read_ini(s), -77);
  gps_ini("GPSServer", "../gpsd-test");
  gps_ini("GPSTopic", "GPS");
  EXPECT_EQ(gps_read_ini(s), -79);
  start_gps_program();
  dde_start();
  gps_connect();
  // 200 ms, enough for about four reconnect polls.
  for (int i = 0; i < 20; ++i) QTest::qWait(10);
  EXPECT_EQ(gps_link_connected(), 0);
  EXPECT_TRUE(received_.empty());
}

}  // namespace

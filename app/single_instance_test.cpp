#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <sys/socket.h>
#include <sys/un.h>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "app/command_line.h"
#include "app/open_queue.h"
#include "views/toggle_settings.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/ini_file.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"

namespace {

// A private runtime folder and user ini for one test.
class HandoverTest : public testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    old_runtime_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    ::setenv("XDG_RUNTIME_DIR", tmp_.file("").c_str(), 1);
    ::chmod(tmp_.path().c_str(), 0700);
    set_user_ini_path(tmp_.file("vtuser.ini"));
    name_ = "test" + std::to_string(::getpid());
    clear_open_queue();
  }
  void TearDown() override {
    // Hand-overs with "/ne" silence boxes and engine messages: undo that.
    command_line.quit_on_error = command_line.no_error_boxes = 0;
    int32_t off = 0;
    SET_NO_ERROR_MSGS(off);
    stop_handover_server();
    set_handover_peer_timeout(10000);
    release_instance();
    clear_open_queue();
    set_user_ini_path("");
    if (old_runtime_.empty()) ::unsetenv("XDG_RUNTIME_DIR");
    else ::setenv("XDG_RUNTIME_DIR", old_runtime_.c_str(), 1);
  }

  // Runs the later start's side in a thread while this thread pumps as the
  // running copy does; returns what the client function returned.
  template <class F>
  int32_t while_serving(F client) {
    std::atomic<bool> done{false};
    int32_t result = -1;
    std::thread t([&] {
      result = client();
      done = true;
    });
    while (!done) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      serve_handovers();
    }
    t.join();
    return result;
  }

  std::string queue_value(const char* key) {
    return profile_read(user_ini_path(), "Queue", key).value_or("");
  }

  TempDir tmp_;
  std::string old_runtime_;
  std::string name_;
};

TEST(InstanceName, SlashesBecomeX) {
  EXPECT_EQ(instance_name_of("/opt/vistrane/bin/"), "xoptxvistranexbinx");
  EXPECT_EQ(instance_name_of(""), "");
}

TEST_F(HandoverTest, ArgumentsArriveWholeAndRelativeNamesAreTakenAgainstTheSendersFolder) {
  bool running = true;
  ASSERT_TRUE(claim_instance(name_, running));
  EXPECT_FALSE(running);
  ASSERT_TRUE(start_handover_server(name_));
  tmp_.write("sender/my plan.dwg");
  tmp_.write("abs.dxf");
  ArgList list{"main.exe", "my plan.dwg", tmp_.file("abs.dxf"), "missing.dwg"};
  ScopedTraceCapture trace;
  int32_t answered = while_serving([&] { return send_handover(name_, 1 * 256 + 77, tmp_.file("sender"), list); });
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(queued_files(), (std::vector<std::string>{tmp_.file("sender/my plan.dwg"), tmp_.file("abs.dxf")}));
  // It asked for no print: nothing is left for the next print to take.
  EXPECT_EQ(take_remote_command_flag(), 0);
}

TEST_F(HandoverTest, TheThirdHandOverWritesKey3AndSends845) {
  bool running = true;
  ASSERT_TRUE(claim_instance(name_, running));
  ASSERT_TRUE(start_handover_server(name_));
  profile_write(user_ini_path(), "Queue", "count", "2");
  tmp_.write("c.dwg");
  ArgList list{"main.exe", tmp_.file("c.dwg"), "/ne"};
  ScopedTraceCapture trace;
  while_serving([&] { return hand_over_to_running_copy(list, 1); });
  EXPECT_EQ(queue_value("count"), "3");
  EXPECT_EQ(queue_value("3"), tmp_.file("c.dwg") + " /ne");
  EXPECT_NE(trace.take().find("handover: 845\n"), std::string::npos);
  EXPECT_EQ(queued_files(), std::vector<std::string>{tmp_.file("c.dwg")});
}

TEST_F(HandoverTest, ALaterStartWithoutArgumentsChangesNothing) {
  ScopedTraceCapture trace;
  EXPECT_EQ(hand_over_to_running_copy(ArgList{"main.exe"}, 1), 0);
  EXPECT_EQ(queue_value("count"), "");
  EXPECT_EQ(trace.take(), "");
  // Without a user folder nothing is recorded either.
  EXPECT_EQ(hand_over_to_running_copy(ArgList{"main.exe", "a.dwg"}, 0), 0);
  EXPECT_EQ(queue_value("count"), "");
}

TEST_F(HandoverTest, APeerThatDoesNotSpeakTheHandOverIsDropped) {
  bool running = true;
  ASSERT_TRUE(claim_instance(name_, running));
  ASSERT_TRUE(start_handover_server(name_));
  QLocalSocket stranger;
  stranger.connectToServer(QString::fromStdString(instance_socket_path(name_)));
  ASSERT_TRUE(stranger.waitForConnected(2000));
  QByteArray junk(64, 'x');
  junk[0] = 0;  // a length of 60, then content that is not a hand-over
  junk[1] = 0;
  junk[2] = 0;
  junk[3] = 60;
  stranger.write(junk);
  stranger.flush();
  for (int i = 0; i < 50 && stranger.state() == QLocalSocket::ConnectedState; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    stranger.waitForDisconnected(10);
  }
  EXPECT_EQ(stranger.state(), QLocalSocket::UnconnectedState);
  EXPECT_FALSE(handover_pending());
  EXPECT_EQ(serve_handovers(), 0);
  // The server still serves a real later start.
  tmp_.write("ok.dwg");
  ArgList list{"main.exe", tmp_.file("ok.dwg")};
  EXPECT_EQ(while_serving([&] { return send_handover(name_, 333, tmp_.path(), list); }), 1);
}

// A peer of the test's own over a plain socket.
int connect_raw(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  ::close(fd);
  return -1;
}

QByteArray big_endian_length(quint32 n) {
  QByteArray bytes;
  QDataStream(&bytes, QIODevice::WriteOnly) << n;
  return bytes;
}

TEST_F(HandoverTest, PartialOrOversizedMessagesAreDroppedUnansweredWhileWholeOnesInPiecesAreServed) {
  bool running = true;
  ASSERT_TRUE(claim_instance(name_, running));
  set_handover_peer_timeout(300);
  ASSERT_TRUE(start_handover_server(name_));
  const std::string path = instance_socket_path(name_);
  struct Case {
    const char* what;
    QByteArray bytes;
    bool end_sending;  // the peer closes its side after them
  };
  const Case cases[] = {
      {"a length beyond the largest hand-over", big_endian_length(2u << 20) + QByteArray(100, 'x'), false},
      {"part of a message, then the end of sending", big_endian_length(60) + QByteArray(10, 'x'), true},
      {"part of a message, then silence", big_endian_length(60) + QByteArray(10, 'x'), false},
      {"part of a length, then silence", QByteArray(3, '\0'), false},
      {"nothing at all", QByteArray(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int fd = connect_raw(path);
    ASSERT_GE(fd, 0);
    if (!c.bytes.isEmpty()) {
      ASSERT_EQ(::send(fd, c.bytes.constData(), c.bytes.size(), MSG_NOSIGNAL), c.bytes.size());
    }
    if (c.end_sending) ::shutdown(fd, SHUT_WR);
    // The server ends the conversation without an answer (at the latest
    // when the peer's time is up) and runs nothing.
    QByteArray reply;
    bool ended = false;
    QElapsedTimer waited;
    waited.start();
    while (!ended && waited.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      EXPECT_EQ(serve_handovers(), 0);
      char buffer[16];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) reply.append(buffer, n);
      ended = n == 0;
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(reply.isEmpty()) << reply.toStdString();
    EXPECT_FALSE(handover_pending());
    ::close(fd);
  }
  EXPECT_TRUE(queued_files().empty());

  // A whole hand-over sent a few bytes at a time is put together and run.
  set_handover_peer_timeout(10000);
  tmp_.write("pieces.dwg");
  QByteArray body;
  {
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint32(0x56544831) << qint32(1 * 256 + 77) << QString::fromStdString(tmp_.path())
        << QStringList{"pieces.dwg"};
  }
  const QByteArray message = big_endian_length(quint32(body.size())) + body;
  const int fd = connect_raw(path);
  ASSERT_GE(fd, 0);
  std::string answer;
  while_serving([&] {
    for (qsizetype at = 0; at < message.size(); at += 7) {
      ::send(fd, message.constData() + at, std::min<qsizetype>(7, message.size() - at), MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    char buffer[16];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
    return 0;
  });
  ::close(fd);
  EXPECT_EQ(answer, "1");
  EXPECT_EQ(queued_files(), std::vector<std::string>{tmp_.file("pieces.dwg")});
}

TEST_F(HandoverTest, SimultaneousStartsTakeDistinctNumbers) {
  constexpr int kChildren = 4, kEach = 10;
  const std::string out = tmp_.file("numbers.txt");
  std::vector<pid_t> children;
  for (int c = 0; c < kChildren; ++c) {
    pid_t pid = ::fork();
    if (pid == 0) {
      std::string lines;
      for (int i = 0; i < kEach; ++i) lines += std::to_string(take_handover_number()) + "\n";
      std::ofstream(out + std::to_string(c)) << lines;
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
  std::set<int> numbers;
  for (int c = 0; c < kChildren; ++c) {
    std::ifstream in(out + std::to_string(c));
    for (int n; in >> n;) numbers.insert(n);
  }
  EXPECT_EQ(numbers.size(), static_cast<size_t>(kChildren * kEach));
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), kChildren * kEach);
}

}  // namespace

namespace {
// CD mode, set once and kept for the run; put back for the cases after it.
TEST(CdMode, TemporaryWorkFolderWithAWritableCopyOfTheSettings) {
  ensure_qt_app();
  TempDir tmp;
  tmp.write("cd/vistrane.ini", "[Vistrane 9.0]\nX=1\n");
  ::chmod(tmp.file("cd/vistrane.ini").c_str(), 0444);
  const std::string old_program = get_program_dir();
  const std::string old_work = get_workfile_dir();
  const std::string old_main = main_ini_path();
  const char* old_tmp = std::getenv("TMPDIR");
  const std::string saved_tmp = old_tmp ? old_tmp : "";
  ::setenv("TMPDIR", tmp.file("sys").c_str(), 1);
  std::filesystem::create_directories(tmp.file("sys"));
  set_app_dir(tmp.file("cd"));
  reset_cd_mode();

  EXPECT_EQ(is_cd_mode(ArgList{"main.exe", "plan.dwg"}), 0);  // no "/CD", a fixed drive
  EXPECT_EQ(is_cd_mode(ArgList{"main.exe", "/cD"}), 1);
  EXPECT_EQ(is_cd_mode(ArgList{"main.exe"}), 1);             // kept for the run
  EXPECT_TRUE(tmp.exists("sys/t/xref"));
  EXPECT_TRUE(tmp.exists("sys/t/~z"));
  EXPECT_EQ(std::string(get_workfile_dir()), tmp.file("sys/t/"));
  EXPECT_EQ(main_ini_path(), tmp.file("sys/t/vistrane.ini"));
  EXPECT_EQ(profile_read(main_ini_path(), "Vistrane 9.0", "X").value_or(""), "1");
  EXPECT_EQ(profile_read(main_ini_path(), "Vistrane 9.0", "WorkFileDir").value_or(""), tmp.file("sys/t"));
  // A second copy in CD mode uses the fixed name and its own ini beside it.
  bool running = true;
  set_second_copy_flag(0);
  claim_instance_cd(ArgList{"main.exe", "/2"}, running);
  EXPECT_EQ(second_copy_flag(), 1);
  EXPECT_EQ(main_ini_path(), tmp.file("sys/t/vistrane2.ini"));
  EXPECT_EQ(user_ini_path(), tmp.file("sys/t/vistrane2.ini"));
  release_instance();
  set_second_copy_flag(0);

  if (old_tmp) ::setenv("TMPDIR", saved_tmp.c_str(), 1);
  else ::unsetenv("TMPDIR");
  // The start's folder set-up took the settings on the CD as the shared
  // ones: that state goes with the rest of the folders before they are put
  // back, so that later cases read their own settings (the pen mapping
  // table among them).
  reset_folder_state();
  set_app_dir(old_program);
  set_work_dir(old_work);
  set_main_ini_path(old_main);
  set_user_ini_path("");
  reset_cd_mode();  // later cases start as a normal run
  EXPECT_EQ(shared_ini_path(), "") << "no shared settings left behind";
}
}  // namespace

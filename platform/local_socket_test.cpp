#include "platform/local_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

void local_socket_app() {
  static int argc = 1;
  static char name[] = "local_socket_test";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

// Pumps the event loop until done() holds or two seconds pass.
template <class F>
bool pump_until(F done, int ms = 2000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// A plain client socket of this test's own, blocking.
int raw_connect(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

class LocalSocketTest : public testing::Test {
 protected:
  void SetUp() override {
    local_socket_app();
    char folder[] = "/tmp/vt-local-socket-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    folder_ = folder;
    path_ = folder_ + "/test.sock";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The listener's conversations, kept for the test; the last one taken.
  void keep_conversations(LocalListener& listener) {
    listener.on_connection = [this](LocalConversation* c) {
      accepted_ = c;
      ++accepted_count_;
    };
  }

  // A listener at the test's path and a plain peer connected to it, its
  // conversation accepted (accepted_).
  void listen_and_connect(LocalListener& listener, int& fd) {
    keep_conversations(listener);
    ASSERT_TRUE(listener.listen(path_, 4));
    fd = raw_connect(path_);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(pump_until([&] { return accepted_ != nullptr; }));
  }

  std::string folder_, path_;
  QPointer<LocalConversation> accepted_;
  int accepted_count_ = 0;
};

TEST_F(LocalSocketTest, TheSocketIsTheOwnersAloneReplacesAnOldOneAndGoesWithItsListener) {
  // An old socket file left by a process that died.
  {
    const int old = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
    ASSERT_EQ(::bind(old, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(old);
  }
  // Whatever the process's mask would let others do.
  const mode_t old_mask = ::umask(0);
  LocalListener listener;
  keep_conversations(listener);
  const bool listening = listener.listen(path_, 4);
  ::umask(old_mask);
  ASSERT_TRUE(listening);
  struct stat st {};
  ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Nothing is left of the private folder it was made in.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_)) ++entries;
  EXPECT_EQ(entries, 1);

  const int fd = raw_connect(path_);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(pump_until([&] { return accepted_count_ == 1; }));
  ::close(fd);

  // A second listener takes the place: the first one's close leaves it.
  LocalListener second;
  ASSERT_TRUE(second.listen(path_, 4));
  listener.close();
  EXPECT_TRUE(std::filesystem::exists(path_));
  second.close();
  EXPECT_FALSE(std::filesystem::exists(path_));
  delete accepted_.data();

  // Where no socket can be made: a folder that does not exist, a path too
  // long for a socket address.
  EXPECT_FALSE(second.listen(folder_ + "/missing/x.sock", 4));
  EXPECT_FALSE(second.listen(folder_ + "/" + std::string(120, 'n'), 4));
  EXPECT_FALSE(second.is_listening());
}

TEST_F(LocalSocketTest, OutputBeyondWhatThePeerTakesAtOnceArrivesWholeThenTheEnd) {
  LocalListener listener;
  int fd = -1;
  ASSERT_NO_FATAL_FAILURE(listen_and_connect(listener, fd));
  LocalConversation* c = accepted_;
  int closed = 0;
  c->on_closed = [&] { ++closed; };

  // 4 MB, far more than a socket's buffer: the peer reads slowly in a thread
  // while this one pumps; the conversation ends after the last byte.
  QByteArray sent(4 << 20, '\0');
  for (qsizetype i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 7 + i / 4099);
  std::atomic<bool> done{false};
  QByteArray received;
  std::thread reader([&] {
    char buffer[8192];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
      received.append(buffer, n);
      if (received.size() % (512 * 1024) < 8192) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    done = true;
  });
  c->write(sent);
  c->close_after_output();
  EXPECT_TRUE(pump_until([&] { return done.load(); }, 20000));
  reader.join();
  EXPECT_EQ(received.size(), sent.size());
  EXPECT_TRUE(received == sent);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(c->is_open());
  c->write("more");  // nothing happens after the end
  ::close(fd);
  delete c;
}

TEST_F(LocalSocketTest, InputIsOfferedBeforeTheEndAndAPeerGoneEndsAWriteWithoutASignal) {
  LocalListener listener;
  int fd = -1;
  ASSERT_NO_FATAL_FAILURE(listen_and_connect(listener, fd));
  LocalConversation* c = accepted_;
  std::string events;
  QByteArray input;
  c->on_input = [&] {
    events += "input ";
    input += c->take_input();
  };
  c->on_closed = [&] { events += "closed"; };
  ASSERT_EQ(::send(fd, "hello", 5, 0), 5);
  ::close(fd);
  EXPECT_TRUE(pump_until([&] { return !c->is_open(); }));
  EXPECT_EQ(input, "hello");
  EXPECT_EQ(events, "input closed");
  delete c;

  // A peer that has gone while output was queued: the write ends the
  // conversation (SIGPIPE would end this test's process).
  const int fd2 = raw_connect(path_);
  ASSERT_GE(fd2, 0);
  ASSERT_TRUE(pump_until([&] { return accepted_count_ == 2; }));
  LocalConversation* d = accepted_;
  int closed = 0;
  d->on_closed = [&] { ++closed; };
  ::close(fd2);
  for (int i = 0; i < 10 && d->is_open(); ++i) d->write(QByteArray(65536, 'x'));
  EXPECT_TRUE(pump_until([&] { return !d->is_open(); }));
  EXPECT_EQ(closed, 1);
  delete d;
}

TEST_F(LocalSocketTest, ClientsConnectWithoutWaitingAndEveryWaitIsBounded) {
  // Nobody listens: both kinds of client fail at once.
  LocalClient client;
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(client.connect(path_));
  EXPECT_EQ(LocalConversation::connect_to(path_), nullptr);
  EXPECT_LT(t.elapsed(), 1000);

  LocalListener listener;
  keep_conversations(listener);
  ASSERT_TRUE(listener.listen(path_, 4));
  ASSERT_TRUE(client.connect(path_));
  ASSERT_TRUE(pump_until([&] { return accepted_ != nullptr; }));
  QByteArray got;
  // Nothing is said: the wait ends at its limit.
  t.restart();
  EXPECT_EQ(client.receive(got, 100), LocalClient::Received::nothing);
  EXPECT_GE(t.elapsed(), 90);
  QByteArray server_got;
  accepted_->on_input = [&] { server_got += accepted_->take_input(); };
  ASSERT_TRUE(client.send_all("ping", 1000));
  ASSERT_TRUE(pump_until([&] { return server_got == "ping"; }));
  accepted_->write("pong");
  accepted_->close_after_output();
  EXPECT_EQ(client.receive(got, 1000), LocalClient::Received::ended);
  EXPECT_EQ(got, "pong");
  delete accepted_.data();

  // The event-loop client reaches a listener and is told of its end.
  LocalConversation* c = LocalConversation::connect_to(path_);
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(pump_until([&] { return accepted_count_ == 2; }));
  bool ended = false;
  c->on_closed = [&] { ended = true; };
  accepted_->abort();
  EXPECT_TRUE(pump_until([&] { return ended; }));
  delete accepted_.data();
  delete c;
}

}  // namespace

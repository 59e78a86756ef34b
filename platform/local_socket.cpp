/*
 * Carries byte streams over Unix sockets in two ways: conversations driven by Qt's event loop, and
 * a client that waits in poll. The listener accepts callers and hands each one on as a
 * conversation. There, read_ready gathers input until take_input fetches it, while write queues
 * output for send_queued, which the write notifier calls again once a full socket has room. Apart
 * from destruction, a conversation's endings meet in end(), which closes the descriptor and then
 * calls on_closed. In all three classes an fd_ of -1 means closed.
 */
#include "platform/local_socket.h"

#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// One activation reads at most this much, so that a peer that never stops
// sending cannot keep the event loop to itself.
constexpr size_t kReadPerActivation = 256 * 1024;

bool socket_address(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The size must stay below the array's, so that the zeroed last byte ends the path: with Linux's
  // 108 bytes, 107 characters fit and 108 are refused.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

int new_stream_socket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

// Connects fd to path at once; false when nobody takes the call now.
bool connect_now(int fd, const std::string& path) {
  sockaddr_un address;
  if (!socket_address(path, address)) return false;
  int result;
  // Only an interrupted call is repeated. EAGAIN, which a non-blocking Unix socket gives when the
  // listener's queue is full, counts as a failure.
  do {
    result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// Never negative, because poll takes a negative timeout as waiting for ever. Fractions are cut
// off, so 0.9 ms left already counts as 0.
int milliseconds_left(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// "/run/x/s" gives "/run/x", "/s" gives "/" and a bare "s" gives ".".
std::string folder_of_socket(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

// ---- a conversation ------------------------------------------------------------

LocalConversation::LocalConversation(int fd) : fd_(fd) {
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
  reader_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  QObject::connect(reader_, &QSocketNotifier::activated, this, [this] { read_ready(); });
  writer_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
  // An idle socket is nearly always writable, so this notifier would fire without pause;
  // send_queued enables it only while output is left over.
  writer_->setEnabled(false);
  QObject::connect(writer_, &QSocketNotifier::activated, this, [this] { write_ready(); });
}

LocalConversation::~LocalConversation() {
  // After end() the descriptor is closed already. Deleting a conversation that is still open
  // closes it without calling on_closed.
  if (fd_ < 0) return;
  reader_->setEnabled(false);
  writer_->setEnabled(false);
  ::close(fd_);
}

LocalConversation* LocalConversation::connect_to(const std::string& path) {
  const int fd = new_stream_socket();
  if (fd < 0) return nullptr;
  if (!connect_now(fd, path)) {
    ::close(fd);
    return nullptr;
  }
  return new LocalConversation(fd);
}

QByteArray LocalConversation::take_input() {
  QByteArray taken;
  taken.swap(input_);
  return taken;
}

void LocalConversation::write(const QByteArray& bytes) {
  if (fd_ < 0 || closing_) return;
  output_ += bytes;
  // A send error ends the conversation here, so on_closed may run before write returns.
  send_queued();
}

void LocalConversation::close_after_output() {
  if (fd_ < 0) return;
  closing_ = true;
  // With output still queued, send_queued ends the conversation once the last byte has gone.
  if (output_.isEmpty()) end();
}

void LocalConversation::abort() {
  output_.clear();
  end();
}

void LocalConversation::read_ready() {
  char buffer[16384];
  size_t read = 0;
  bool ended = false;
  while (fd_ >= 0 && read < kReadPerActivation) {
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0) {
      input_.append(buffer, n);
      read += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // 0: the peer closed; EAGAIN: nothing more now; else an error.
      ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      break;
    }
  }
  // The callback may call abort: end() below then finds fd_ at -1 and does nothing, so on_closed
  // still runs once. It must not delete the conversation, which end() may yet use.
  if (read > 0 && on_input) on_input();
  if (ended) end();
}

void LocalConversation::write_ready() { send_queued(); }

void LocalConversation::send_queued() {
  qsizetype sent = 0;
  while (fd_ >= 0 && sent < output_.size()) {
    const ssize_t n = ::send(fd_, output_.constData() + sent, output_.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) {
      sent += n;
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      break;
    } else {
      output_.clear();
      end();  // the peer is gone
      return;
    }
  }
  if (fd_ < 0) return;
  // Removed once after the loop, not after each send, so the rest moves only once. If 60,000 of
  // 100,000 bytes were taken, 40,000 stay and the write notifier is turned on.
  output_.remove(0, sent);
  writer_->setEnabled(!output_.isEmpty());
  if (output_.isEmpty() && closing_) end();
}

void LocalConversation::end() {
  if (fd_ < 0) return;
  reader_->setEnabled(false);
  writer_->setEnabled(false);
  ::close(fd_);
  // Set before on_closed runs, so that is_open() is false there and a nested abort cannot close or
  // report a second time.
  fd_ = -1;
  if (on_closed) {
    const std::function<void()> closed = on_closed;  // it may replace itself
    closed();
  }
}

// ---- the listening socket ----------------------------------------------------------

LocalListener::~LocalListener() {
  close();
}

bool LocalListener::listen(const std::string& path, int backlog) {
  // Any earlier listening stops first, even if the new attempt then fails.
  close();
  sockaddr_un final_address;
  if (!socket_address(path, final_address)) return false;
  // Bound in a private folder beside its place, so that nobody else can
  // reach it before its mode is the owner's alone.
  std::string folder = folder_of_socket(path) + "/.vtXXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) return false;
  const std::string bound = folder + "/s";
  sockaddr_un address;
  const int fd = socket_address(bound, address) ? new_stream_socket() : -1;
  // The order matters: the mode is set while the folder still shuts others out, and the rename
  // comes last, so that whoever finds the socket at path can connect at once. The first failing
  // step skips the rest.
  bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::chmod(bound.c_str(), S_IRUSR | S_IWUSR) == 0 && ::listen(fd, backlog) == 0 &&
            ::rename(bound.c_str(), path.c_str()) == 0;
  // Kept now, because the cleanup calls below may overwrite errno.
  const int error = errno;
  ::unlink(bound.c_str());  // nothing there once renamed
  ::rmdir(folder.c_str());
  struct stat st {};
  ok = ok && ::lstat(path.c_str(), &st) == 0;
  if (!ok) {
    if (fd >= 0) ::close(fd);
    errno = error;
    return false;
  }
  fd_ = fd;
  path_ = path;
  // Device and inode identify this very file, so that close() can tell it from a socket later
  // renamed over the same path.
  device_ = st.st_dev;
  inode_ = st.st_ino;
  // It has no parent, since the listener is not a QObject; close() disposes of it.
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_, &QSocketNotifier::activated, [this] { accept_ready(); });
  return true;
}

void LocalListener::close() {
  if (fd_ < 0) return;
  notifier_->setEnabled(false);
  // It may be the notifier whose call is running now.
  notifier_->deleteLater();
  notifier_ = nullptr;
  ::close(fd_);
  fd_ = -1;
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_) ::unlink(path_.c_str());
}

void LocalListener::accept_ready() {
  // Each activation takes what waits now, a bounded number of callers.
  for (int taken = 0; fd_ >= 0 && taken < 64; ++taken) {
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    auto* conversation = new LocalConversation(fd);
    // The callback may close the listener, which is why the loop tests fd_ again before each
    // accept.
    if (on_connection) on_connection(conversation);
    else delete conversation;
  }
}

// ---- the blocking client ------------------------------------------------------------

LocalClient::~LocalClient() { close(); }

void LocalClient::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool LocalClient::connect(const std::string& path) {
  close();
  fd_ = new_stream_socket();
  if (fd_ < 0) return false;
  if (connect_now(fd_, path)) return true;
  close();
  return false;
}

bool LocalClient::send_all(const QByteArray& bytes, int timeout_ms) {
  // One deadline covers the whole transfer; partial sends do not extend it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  qsizetype sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) {
      sent += n;
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd p{fd_, POLLOUT, 0};
    const int left = milliseconds_left(deadline);
    // A poll that times out is not a failure yet: the loop tries one more send, and gives up when
    // that finds the socket full with no time left.
    if (left == 0 || (::poll(&p, 1, left) < 0 && errno != EINTR)) return false;
  }
  // Without a connection the loop is skipped, so even empty bytes give false.
  return fd_ >= 0;
}

LocalClient::Received LocalClient::receive(QByteArray& into, int timeout_ms) {
  if (fd_ < 0) return Received::ended;
  pollfd p{fd_, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&p, 1, timeout_ms);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return Received::ended;
  if (ready == 0) return Received::nothing;
  qsizetype got = 0;
  char buffer[4096];
  // Tested before each read, so one call takes at most 16 full buffers of 4096 bytes; the rest
  // waits for the next call.
  while (got < 65536) {
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      into.append(buffer, n);
      got += n;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return got > 0 ? Received::input : Received::nothing;
    } else {
      // Bytes read earlier in this call are already in into, so callers must look there on ended
      // too.
      return Received::ended;
    }
  }
  return Received::input;
}

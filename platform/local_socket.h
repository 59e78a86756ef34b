#pragma once
// Local stream sockets (AF_UNIX) for the program's conversations with its
// own later starts and with neighbour programs, over the C library's sockets
// and Qt Core's socket notifiers: no network library is loaded for them.
//  - A listening socket is made readable and writable by its owner only
//    before anyone can reach it: it is bound in a private folder (mode 0700)
//    beside its place, given mode 0600 and only then renamed into place (an
//    old socket there is replaced). Closing it removes it, if it is still
//    ours.
//  - A conversation never blocks the event loop: input is read as it
//    arrives and kept until taken, output is queued and sent as the peer
//    takes it; a peer that ends, or an error, ends the conversation once.
//  - A short-lived client without an event loop (a later start handing its
//    arguments over) uses the blocking client, whose every wait is bounded.
// Nothing is ever written to a closed peer with a signal: a peer gone is an
// ended conversation, not the end of the process.
#include <QByteArray>
#include <QObject>
#include <functional>
#include <string>

class QSocketNotifier;

// One conversation over a connected socket, on the thread's event loop.
class LocalConversation : public QObject {
 public:
  // Takes over fd, a connected stream socket (made non-blocking here).
  explicit LocalConversation(int fd);
  ~LocalConversation() override;
  LocalConversation(const LocalConversation&) = delete;
  LocalConversation& operator=(const LocalConversation&) = delete;

  // A conversation with the socket at path, or null when nobody listens
  // there (or it has no room for another caller): the attempt never waits.
  static LocalConversation* connect_to(const std::string& path);

  bool is_open() const { return fd_ >= 0; }
  // The input received and not yet taken.
  QByteArray take_input();
  // Queues bytes behind what is queued; sends what the peer takes at once.
  void write(const QByteArray& bytes);
  // Ends the conversation once the queued output is sent.
  void close_after_output();
  // Ends the conversation at once; what is queued is dropped.
  void abort();

  // Input arrived (take it with take_input). Called from the event loop.
  std::function<void()> on_input;
  // The conversation ended (the peer closed, an error, abort or
  // close_after_output): called once, after the input that came before the
  // end was offered. Calling abort from on_input calls it at once.
  std::function<void()> on_closed;

 private:
  void read_ready();
  void write_ready();
  void send_queued();
  void end();

  int fd_ = -1;
  QSocketNotifier* reader_ = nullptr;
  QSocketNotifier* writer_ = nullptr;
  QByteArray input_, output_;
  bool closing_ = false;  // close_after_output asked
};

// A listening socket whose callers become conversations.
class LocalListener {
 public:
  LocalListener() = default;
  ~LocalListener();
  LocalListener(const LocalListener&) = delete;
  LocalListener& operator=(const LocalListener&) = delete;

  // Listens at path, at most backlog callers waiting to be taken; false
  // when the socket cannot be made there (errno tells why).
  bool listen(const std::string& path, int backlog);
  // Stops listening and removes the socket, unless another has taken its
  // place since.
  void close();
  bool is_listening() const { return fd_ >= 0; }

  // A caller was taken: the conversation is the receiver's (it has no
  // parent; deleteLater it once it has ended).
  std::function<void(LocalConversation*)> on_connection;

 private:
  void accept_ready();

  int fd_ = -1;
  std::string path_;
  unsigned long long device_ = 0, inode_ = 0;  // the socket's file, removed only while it is this one
  QSocketNotifier* notifier_ = nullptr;
};

// The blocking client: every call returns within its time limit.
class LocalClient {
 public:
  LocalClient() = default;
  ~LocalClient();
  LocalClient(const LocalClient&) = delete;
  LocalClient& operator=(const LocalClient&) = delete;

  // Connects to the socket at path without waiting: false when nobody
  // listens there or it has no room for another caller now.
  bool connect(const std::string& path);
  // Sends all of bytes; false when the peer ended or did not take them
  // within timeout_ms.
  bool send_all(const QByteArray& bytes, int timeout_ms);
  enum class Received { input, nothing, ended };
  // Waits up to timeout_ms for input and appends what came to into: input,
  // nothing in that time, or ended (the peer closed or an error; anything
  // it sent before is appended first).
  Received receive(QByteArray& into, int timeout_ms);
  void close();

 private:
  int fd_ = -1;
};

/*
 * Lets one process per instance name own a lock file, while later starts pass their arguments to
 * it over a local socket. vistrane_entry() settles the ini paths and claims the lock; if another
 * process holds it, hand_over_to_running_copy() sends the arguments and this process ends,
 * otherwise a HandoverServer listens. Whole messages wait in the server's queue until
 * serve_handovers() gives them to run_remote_arguments() and answers with one byte, '1' for run
 * and '0' for refused. Batch jobs take no part in the lock or the socket.
 */
#include "app/single_instance.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>

#include "app/app_start.h"
#include "app/batch_run.h"
#include "app/command_line.h"
#include "app/frame_windows.h"
#include "app/open_queue.h"
#include "app/program_style.h"
#include "app/window_timers.h"
#include "display/image_saving.h"
#include "platform/local_socket.h"
#include "documents/frame_services.h"
#include "print/upcalls.h"
#include "views/toggle_settings.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/ini_file.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "views/zoom_switches.h"

namespace {
int32_t g_second_copy = 0;
// Set once the temporary work folder is ready, so that is_cd_mode() does not set it up twice.
int32_t g_cd_mode = 0;
// Marks a print as asked for by a hand-over; take_remote_command_flag() reads and clears it.
int32_t g_remote_flag = 0;
// Holds the lock for as long as the object lives; null means that this process does not own the
// instance.
std::unique_ptr<QLockFile> g_instance_lock;
std::string g_instance_name;  // the name this start claimed or found taken

// What a later start sends: a marker, the value, its working folder and its
// arguments. Anything else on the socket is dropped.
constexpr quint32 kHandoverMagic = 0x56544831;  // "VTH1"
// The limit is for the body's announced length, without the 4 bytes that announce it.
constexpr qint64 kMaxHandoverBytes = 1 << 20;
constexpr int kPeerTimeoutMs = 10000;

std::string runtime_folder() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  // Both sides build their paths from this folder, so a later start finds the running copy only if
  // it gets the same answer here.
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir.toStdString();
}

// Socket paths are short (about 100 bytes): a long instance name is replaced
// by a digest of it.
std::string instance_file_base(const std::string& name) {
  std::string base = runtime_folder() + "/vistrane-" + name;
  // The callers add 5 more characters, ".lock" or ".sock", so a base of 96 becomes a path of 101.
  if (base.size() <= 96) return base;
  // The hash depends on the name alone, so two processes with the same name arrive at the same
  // files. It prints as 16 hex digits, and the 17th byte of the buffer ends the string.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(h));
  return runtime_folder() + "/vistrane-" + digest;
}

// The slash is kept, so a file name can be appended directly: "/a/b.ini" gives "/a/". A path
// without a slash gives an empty folder.
std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// ---- the running copy's server ---------------------------------------------

struct ReceivedHandover {
  // Becomes null when the conversation is deleted, so a peer that leaves while its message is
  // queued does no harm in answer().
  QPointer<LocalConversation> peer;
  int32_t value = 0;
  std::string cwd;
  ArgList args;
};

int g_peer_timeout_ms = kPeerTimeoutMs;

class HandoverServer {
 public:
  bool listen(const std::string& path) {
    if (!listener_.listen(path, 16)) {
      ctrace_printf("start_handover_server(): cannot listen on %s\n", path.c_str());
      return false;
    }
    listener_.on_connection = [this](LocalConversation* peer) { accept(peer); };
    return true;
  }
  void close() { listener_.close(); }
  std::deque<ReceivedHandover> received;

 private:
  // What a peer has sent so far, until its message is whole.
  struct Pending {
    QByteArray buffer;
    bool complete = false;
  };

  void accept(LocalConversation* peer) {
    // Shared by the input callback and the timer, so it lives until both are gone.
    auto pending = std::make_shared<Pending>();
    // Deletion is put off to the event loop, because this callback runs on behalf of the peer
    // itself.
    peer->on_closed = [peer] { peer->deleteLater(); };
    peer->on_input = [this, peer, pending] { read(peer, *pending); };
    // A peer that says nothing useful in time is dropped.
    QTimer::singleShot(g_peer_timeout_ms, peer, [peer, pending] {
      // A peer whose message is whole stays connected: its answer comes only after
      // serve_handovers() has run the arguments, which may take longer than this timeout.
      if (!pending->complete) peer->abort();
    });
  }

  // Runs for each piece of input and returns until the message is whole. A message is a 4-byte
  // length followed by that many bytes of body: a length of 100 needs 104 bytes in the buffer.
  void read(LocalConversation* peer, Pending& pending) {
    const QByteArray input = peer->take_input();
    // Input after a whole message is taken and dropped, so one connection queues one hand-over at
    // most.
    if (pending.complete) return;
    pending.buffer += input;
    QByteArray& buffer = pending.buffer;
    if (buffer.size() < 4) return;
    QDataStream head(buffer);
    quint32 length = 0;
    head >> length;
    // Checked before the body is waited for, so an oversized message is not collected first.
    if (length > kMaxHandoverBytes) return peer->abort();
    if (buffer.size() < 4 + static_cast<qint64>(length)) return;
    QDataStream in(buffer.mid(4, length));
    // Must be the version send_handover() writes with, or the strings and the list could be read
    // differently.
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    qint32 value = 0;
    QString cwd;
    QStringList args;
    in >> magic >> value >> cwd >> args;
    // The program name is put in front of the arguments below, so the list may hold at most
    // kMaxArgs - 1 of them.
    if (in.status() != QDataStream::Ok || magic != kHandoverMagic || args.size() >= kMaxArgs) {
      ctrace_printf("handover: a peer that does not speak the hand-over was dropped\n");
      return peer->abort();
    }
    pending.complete = true;
    buffer.clear();
    // "main.exe" fills index 0, which the sender leaves out, because run_remote_arguments() starts
    // at index 1.
    ReceivedHandover h{peer, value, cwd.toStdString(), ArgList{"main.exe"}};
    for (const QString& a : args) h.args.push_back(a.toStdString());
    // Only queued here; the arguments run later from serve_handovers(), not inside the socket's
    // callback.
    received.push_back(std::move(h));
  }

  LocalListener listener_;
};

HandoverServer* g_server = nullptr;

void answer(LocalConversation* peer, char reply) {
  if (!peer) return;
  peer->write(QByteArray(1, reply));
  peer->close_after_output();
}

bool is_switch(const std::string& a) { return is_switch_argument(a) != 0; }
}  // namespace

int32_t second_copy_flag() { return g_second_copy; }
void set_second_copy_flag(int32_t flag) { g_second_copy = flag; }

std::string instance_name_of(const std::string& program_dir) {
  std::string name = program_dir;
  // The name becomes part of a file name, where a slash would mean a subfolder: "/opt/vt/" becomes
  // "xoptxvtx".
  for (char& c : name)
    if (c == '/') c = 'x';
  return name;
}

// ---- CD mode ---------------------------------------------------------------

int32_t copy_ini_to_temp(const std::string& name) {
  std::error_code ec;
  // The names are joined without a separator, so both folders must end in a slash.
  const std::string from = std::string(get_program_dir()) + name;
  const std::string to = std::string(get_workfile_dir()) + name;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return 0;
  // The copy takes over the permissions of its source, which may be read-only, while
  // setup_cd_work_folder() writes to the copy afterwards.
  std::filesystem::permissions(to, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add, ec);
  return ec ? 0 : 1;
}

int32_t setup_cd_work_folder() {
  std::string temp = QDir::tempPath().toStdString();
  // The 8 characters kept free leave room for the subfolder names added below.
  if (temp.empty() || temp.size() >= static_cast<size_t>(kMaxPath) - 8) return 0;
  if (temp.back() != '/') temp += '/';
  const std::string folder = temp + "t/";
  if (make_dir(folder) != 0 || make_dir(folder + "xref") != 0 || make_dir(folder + "~z") != 0) return 0;
  const std::string old_work = get_workfile_dir();
  // Has to come before the copy, since copy_ini_to_temp() writes into the current work folder.
  set_work_dir(folder);
  if (!copy_ini_to_temp("vistrane.ini")) {
    ctrace_printf("setup_cd_work_folder(): vistrane.ini not copied\n");
  }
  set_main_ini_path(folder + "vistrane.ini");
  // The folder is stored without its last slash, "/tmp/t" for "/tmp/t/".
  profile_write(main_ini_path(), "Vistrane 9.0", "WorkFileDir", folder.substr(0, folder.size() - 1).c_str());
  (void)old_work;
  return 1;
}

int32_t is_cd_mode(const ArgList& list) {
  if (g_cd_mode) return g_cd_mode;
  bool asked = false;
  for (const std::string& a : list)
    if (strcasecmp(a.c_str(), "/CD") == 0) asked = true;
  // If the setup fails the result is 0, and the program goes on as a normal start.
  if (asked || is_cdrom_drive(get_program_dir())) g_cd_mode = setup_cd_work_folder();
  return g_cd_mode;
}

void reset_cd_mode() { g_cd_mode = 0; }

int32_t claim_instance_cd(const ArgList& list, bool& already_running) {
  std::string name = "vistrane";
  std::string ini = "vistrane.ini";
  // "/2" counts only as the first argument; it gives the second copy a lock and an ini of its own.
  if (list.size() > 1 && list[1] == "/2") {
    g_second_copy = 1;
    name = "vistrane2";
    ini = "vistrane2.ini";
  }
  if (!batch_job()) claim_instance(name, already_running);
  const std::string path = folder_of(main_ini_path()) + ini;
  // In CD mode the main ini and the user ini are one and the same file.
  set_main_ini_path(path);
  set_user_ini_path(path);
  const int32_t result = check_user_path(0);
  // The check falls back on the program folder's settings; CD mode keeps its
  // temporary copy.
  set_main_ini_path(path);
  return result;
}

// ---- the instance lock -----------------------------------------------------

std::string instance_lock_path(const std::string& name) { return instance_file_base(name) + ".lock"; }
std::string instance_socket_path(const std::string& name) { return instance_file_base(name) + ".sock"; }

bool claim_instance(const std::string& name, bool& already_running) {
  // Recorded before the lock is tried, because it is needed whatever the outcome: a later start
  // finds the socket by it, and the owner listens under it.
  g_instance_name = name;
  g_instance_lock = std::make_unique<QLockFile>(QString::fromStdString(instance_lock_path(name)));
  g_instance_lock->setStaleLockTime(0);  // only a dead owner makes a lock stale
  // Waits up to a second, which lets a copy that is just closing give up the lock.
  if (g_instance_lock->tryLock(1000)) {
    already_running = false;
    return true;
  }
  // Tells two failures apart: another process holds the lock, or the lock file could not be used
  // at all. In the second case already_running is false and the caller starts without a lock.
  already_running = g_instance_lock->error() == QLockFile::LockFailedError;
  g_instance_lock.reset();
  return false;
}

void release_instance() { g_instance_lock.reset(); }

// ---- the later start -------------------------------------------------------

int32_t take_handover_number() {
  QLockFile lock(QString::fromStdString(user_ini_path() + ".queue.lock"));
  // A lock older than 10 seconds counts as left behind. Holding it over the read and the write
  // keeps two starts from taking the same number.
  lock.setStaleLockTime(10000);
  if (!lock.tryLock(5000)) {
    ctrace_printf("take_handover_number(): the user ini is locked\n");
    // 0 can stand for failure because the numbers start at 1.
    return 0;
  }
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Queue");
  int32_t count = ini_get_int("count", 0) + 1;
  ini_write_int("count", count);
  return count;
}

// Returns 1 only if the running copy answered '1'; a refusal, a lost connection and a timeout all
// give 0.
int32_t send_handover(const std::string& name, int32_t value, const std::string& cwd, const ArgList& list) {
  QStringList args;
  for (size_t i = 1; i < list.size(); ++i) args << QString::fromStdString(list[i]);
  QByteArray body;
  {
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kHandoverMagic << qint32(value) << QString::fromStdString(cwd) << args;
  }
  QByteArray message;
  {
    QDataStream out(&message, QIODevice::WriteOnly);
    // Four bytes, high byte first, in the form read() expects in front of the body.
    out << quint32(body.size());
  }
  message += body;

  LocalClient socket;
  const std::string path = instance_socket_path(name);
  // The running copy may still be starting: try to reach it for a while.
  QElapsedTimer waited;
  waited.start();
  while (!socket.connect(path)) {
    if (waited.elapsed() > 15000) {
      ctrace_printf("send_handover(): the running copy cannot be reached\n");
      return 0;
    }
    QThread::msleep(100);
  }
  if (!socket.send_all(message, 5000)) return 0;
  QByteArray reply;
  QElapsedTimer answer_wait;
  answer_wait.start();
  // The wait is long because the answer comes after the arguments have run. It goes in steps of a
  // second and stops early when the other side closes.
  while (reply.isEmpty() && answer_wait.elapsed() < 60000) {
    if (socket.receive(reply, 1000) == LocalClient::Received::ended) break;
  }
  return reply.startsWith('1') ? 1 : 0;
}

int32_t hand_over_to_running_copy(const ArgList& list, int32_t user_path_ok) {
  // A start without arguments has nothing to pass on and simply ends.
  if (list.size() <= 1 || !user_path_ok) return 0;
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Queue");
  if (ini_get_int("Basew", 0) == 0) ctrace_printf("!basew :\n");
  const int32_t count = take_handover_number();
  if (count == 0) return 0;
  // The joined text is only the record in the ini; the socket carries the arguments one by one, so
  // names with spaces stay whole.
  std::string value = list[1];
  for (size_t i = 2; i < list.size(); ++i) value += " " + list[i];
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Queue");
  ini_write_string_n(count, value.c_str());
  std::error_code ec;
  const std::string cwd = std::filesystem::current_path(ec).string();
  // The low byte is the mark that serve_handovers() tests and the number sits above it: 3 gives
  // 845, and 845 & 0xff is 77.
  send_handover(g_instance_name, count * 256 + 77, cwd, list);
  return 0;
}

// ---- the running copy ------------------------------------------------------

void set_handover_peer_timeout(int32_t ms) { g_peer_timeout_ms = ms; }

bool start_handover_server(const std::string& name) {
  if (!g_server) g_server = new HandoverServer;
  return g_server->listen(instance_socket_path(name));
}

void stop_handover_server() {
  if (!g_server) return;
  g_server->close();
  // Refusing what is still queued spares the later starts the rest of their wait.
  for (ReceivedHandover& h : g_server->received) answer(h.peer, '0');
  delete g_server;
  g_server = nullptr;
}

bool handover_pending() { return g_server && !g_server->received.empty(); }

int32_t serve_handovers() {
  int32_t ran = 0;
  while (g_server && !g_server->received.empty()) {
    // Taken out of the queue before it runs, so a nested call cannot run it again and new arrivals
    // may change the queue meanwhile.
    ReceivedHandover h = std::move(g_server->received.front());
    g_server->received.pop_front();
    ctrace_printf("handover: %d\n", h.value);
    if ((h.value & 0xff) != 77) {
      answer(h.peer, '0');
      continue;
    }
    raise_frame_window();
    run_remote_arguments(h.args, h.cwd);
    // '1' says that the arguments were processed; files put into the open queue may still be
    // waiting.
    answer(h.peer, '1');
    ++ran;
  }
  return ran;
}

void run_remote_command_line(const std::string& text) {
  ArgList list;
  build_argv(text, list, kMaxArgs);
  std::error_code ec;
  run_remote_arguments(list, std::filesystem::current_path(ec).string());
}

// Uses up the list, which is freed before the zoom, print and image steps. Switches are handled
// first, then everything from the first plain argument on is taken as files.
void run_remote_arguments(ArgList& list, const std::string& cwd) {
  g_remote_flag = 1;
  int32_t count = prescan_switches(-1, static_cast<int32_t>(list.size()), list);
  // Kept to tell what this hand-over asks for: below, a request counts only if it differs from
  // these values.
  const int32_t old_print = print_request();
  const int32_t old_image = image_save_request();
  clear_bilevel_image_flag();
  clear_print_switches();

  int32_t zoom = 0;
  for (int32_t i = 1; i < count; ++i) {
    const std::string& a = list[i];
    if (!is_switch(a)) continue;
    if (strcasecmp(a.c_str(), "/quit") == 0) shutdown();
    if (a == "/qe") command_line.quit_on_error = 1;
    if (strcasecmp(a.c_str(), "/ne") == 0) {
      command_line.no_error_boxes = 1;
      int32_t one = 1;
      SET_NO_ERROR_MSGS(one);
    }
    parse_print_switches(a, 1);
    // The first zoom switch wins; later ones are not parsed once zoom is set.
    if (zoom == 0) zoom = parse_zoom_switch(a);
    save_image_switch(a);
    close_by_name_switch(a);
    rename_switch(a);
    parse_convert_switches(a);
  }
  // The mark is for the print this hand-over asks for (now or once its files
  // are open); a hand-over that asks for none leaves none, or the user's own
  // next print would take it.
  if (print_request() == old_print || print_request() == 0) g_remote_flag = 0;

  int32_t first_file = 1;
  while (first_file < count && is_switch(list[first_file])) ++first_file;
  bool last_to_batch = false;
  if (first_file < count) {
    count = prescan_switches(first_file, count, list);
    bool queued = false;
    for (int32_t i = first_file; i < count; ++i) {
      // A name relative to the later start's folder is taken against it.
      std::string path = list[i];
      // With the folder "/home/u", "a.dxf" becomes "/home/u/a.dxf"; an empty folder leaves the
      // name as it is.
      if (!is_abs_path(path)) path = (cwd.empty() || cwd.back() == '/' ? cwd : cwd + "/") + path;
      std::string found;
      // Reset for each argument, so after the loop it speaks for the last one only.
      last_to_batch = false;
      // first is 1 to begin a search and 0 to continue it, so one argument can bring in several
      // files.
      for (int32_t first = 1; find_file(first, path, found); first = 0) {
        if (batch_flag()) {
          last_to_batch = add_to_batch_list(found) != -1;
          queued = queued || last_to_batch;
        } else if (add_to_open_queue(found, 0) != -1) {
          queued = true;
        }
      }
    }
    // Set once, after the whole list has been gone through, and only if something was accepted.
    if (queued) set_window_timer(view_window_index(), 3335, 200);
  }
  free_argv(list);

  // A zoom command ends the work here, ahead of the print and image steps.
  if (zoom == 1) return ZOOM_STARTUP_VIEW();
  if (zoom == 4) return ZOOM_TO_QS_SYM();
  if (zoom == 2) return goto_named_view_arg();
  if (last_to_batch) return;
  if (print_request() != old_print && print_request() != 0) {
    run_print(print_request() | 6, paper_bin());
    if (print_request() & 32) shutdown();
    // Cleared after use so that the next hand-over does not start from this request.
    print_request() = 0;
  } else if (image_save_request() != old_image && image_save_request() != 0) {
    save_image_as(image_save_request());
    image_save_request() = 0;
  } else if (print_request() == old_print && image_save_request() == old_image && is_frame_minimized()) {
    // Reached only when neither a print nor an image was asked for, so those jobs leave a
    // minimized frame alone.
    restore_frame_window();
  }
}

int32_t take_remote_command_flag() {
  int32_t flag = g_remote_flag;
  g_remote_flag = 0;
  return flag;
}

// ---- the program entry -----------------------------------------------------

int vistrane_entry(int argc, char** argv) {
  ArgList list = args_from_process(argc, argv);
  g_second_copy = 0;
  // A batch job runs as a copy of its own: it neither hands its work to a
  // running copy (which would answer for work done on another drawing, or not
  // at all) nor listens for the hand-overs of later starts.
  set_batch_job(is_batch_job(list));
  init_app_dir();
  const std::string program_dir = get_program_dir();
  const std::string instance = instance_name_of(program_dir);

  // Stays false for a batch job, which therefore always goes on to a full start.
  bool later = false;
  int32_t user_ok = 0;
  if (is_cd_mode(list)) {
    user_ok = claim_instance_cd(list, later);
  } else {
    const std::string ini_folder = read_reg_work_dir() ? std::string(get_workfile_dir()) : program_dir;
    const bool second = list.size() > 1 && list[1] == "/2";
    if (second) g_second_copy = 1;
    const std::string main_ini = ini_folder + (second ? "vistrane2.ini" : "vistrane.ini");
    set_main_ini_path(main_ini);
    user_ok = check_user_path(0);
    // The check names the program folder's settings; outside a network
    // installation this start keeps its own (a "/2" copy its vistrane2.ini).
    if (!network_server()) set_main_ini_path(main_ini);
    set_user_ini_path(std::string(get_workfile_dir()) + (second ? "vtuser2.ini" : "vtuser.ini"));
    // A "/2" copy uses one fixed name whatever its folder, while a normal start is told apart by
    // its program folder.
    if (!batch_job()) claim_instance(second ? "vistrane2" : instance, later);
  }
  if (user_ok && !batch_job()) {
    ini_set_file(user_ini_path().c_str());
    ini_set_section("Queue");
  }

  if (later) {
    // Handing over needs no window, so the application object without a user interface is enough.
    QCoreApplication app(argc, argv);
    return hand_over_to_running_copy(list, user_ok);
  }
  if (!g_instance_lock && !batch_job()) {
    // Neither owned nor held by another copy (the runtime folder is not
    // usable): run without the single-instance guard.
    ctrace_printf("vistrane_entry(): the instance lock cannot be taken\n");
  }
  if (user_ok && !batch_job()) ini_write_string("", "");
  auto* app = new QApplication(argc, argv);  // lives until the process ends
  (void)app;
  use_program_style();
  // Listening begins before app_start(), so starts made while this one is loading can already
  // connect and queue.
  if (!batch_job()) start_handover_server(g_instance_name);
  app_start(list);
  return 0;
}

// The DDE server "Vistrane" (topic "PrintMon", hot links on the print job's
// items) and the GPS link (hot links on the GPS program's latitude and
// longitude, and on its "AutoCenter" and "ShowVT" items), both over local
// sockets of the user's private runtime folder. Every line read is
// untrusted: its length is bounded, and nothing in it is taken as a command
// line, a path or anything beyond the item's number.
#include "app/dde_link.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>
#include <ctime>
#include <memory>
#include <set>

#include "app/app_start.h"
#include "app/command_line.h"
#include "app/help_dde.h"
#include "app/menu_states.h"
#include "app/side_toolbar.h"
#include "app/window_table.h"
#include "documents/editions.h"
#include "documents/upcalls.h"
#include "graphics/view_output.h"
#include "platform/local_socket.h"
#include "print/print_job_info.h"
#include "print/upcalls.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/trace.h"
#include "views/gps_centring.h"

DdeLinkState dde_link;

namespace {

constexpr const char* kService = "Vistrane";
constexpr const char* kPrintTopic = "PrintMon";
// The spellings under which links are stored. A client may write them in any case; print_item
// turns its text into one of these, so advise can look items up by exact match.
constexpr const char* kPrintItems[] = {"StartPrintjob", "EndPrintjob", "DocName",   "NumPages",
                                       "NumCopies",     "PageSize",    "PrinterName"};

GpsSettings g_gps;
int32_t g_reconnect_ms = 1000;

// Ignores case; the conversion from c_str ends a name at its first NUL.
bool same_name(const std::string& a, const std::string& b) {
  return QString::fromLatin1(a.c_str()).compare(QString::fromLatin1(b.c_str()), Qt::CaseInsensitive) == 0;
}

// Item text on one line: control characters become blanks.
std::string one_line(std::string text) {
  // A line feed inside a document name would otherwise end the DATA line early, and the client
  // would take the remainder for a new line.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  // The other half of the bound is left for the DATA word and the item name in front of the text.
  if (text.size() > kDdeMaxLine / 2) text.resize(kDdeMaxLine / 2);
  return text;
}

void send_line(LocalConversation* peer, const std::string& line) {
  // A missing or closed peer drops the line silently, so callers need no check of their own.
  if (!peer || !peer->is_open()) return;
  peer->write(QByteArray::fromStdString(line + "\n"));
}

// Splits the complete lines off the peer's input. A line beyond the bound
// (or unfinished input beyond it) ends the conversation: false.
bool take_lines(LocalConversation* peer, QByteArray& pending, std::vector<std::string>& lines) {
  // Input may arrive in pieces, so the unfinished tail stays in pending for the next call:
  // "ACK\nDA" yields the line "ACK" and keeps "DA". When the result is false, lines may already
  // hold some entries; both callers drop them and abort the peer.
  pending += peer->take_input();
  for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
    if (end > kDdeMaxLine) return false;
    QByteArray line = pending.left(end);
    if (line.endsWith('\r')) line.chop(1);
    lines.push_back(line.toStdString());
    pending.remove(0, end + 1);
  }
  return pending.size() <= kDdeMaxLine;
}

// "WORD rest": the word and the rest after one blank.
void split_word(const std::string& line, std::string& word, std::string& rest) {
  // "DATA Latitude 51.5" gives "DATA" and "Latitude 51.5", and a second split of the rest gives
  // item and text. Without a blank the whole line is the word and the rest is empty.
  const std::string::size_type blank = line.find(' ');
  word = line.substr(0, blank);
  rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
}

std::string now_text() {
  const std::time_t t = std::time(nullptr);
  char buffer[64] = {};
  std::tm local{};
  localtime_r(&t, &local);
  std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &local);  // ctime's form, no line feed
  return buffer;
}

// ---- server ------------------------------------------------------------------------

struct Conversation {
  // Turns null once Qt has deleted the peer, which is how forget_closed recognises an ended
  // conversation.
  QPointer<LocalConversation> peer;
  QByteArray pending;
  bool connected = false;  // the PrintMon topic was accepted
  std::set<std::string> links;
};

// Each accepted peer gets a Conversation that collects its input, and each complete line gets
// exactly one reply. Data goes out separately through advise, to connected clients that have a
// link on the item.
class PrintMonServer {
 public:
  bool listen() {
    const std::string path = dde_socket_path(kService);
    if (path.empty()) return false;
    if (!listener_.listen(path, kDdeMaxClients)) {
      ctrace_printf("dde_start: cannot listen on %s\n", path.c_str());
      return false;
    }
    listener_.on_connection = [this](LocalConversation* peer) { accept(peer); };
    return true;
  }
  void close() {
    listener_.close();
    for (auto& c : conversations_)
      if (c->peer) c->peer->abort();
    conversations_.clear();
  }
  // The item must be spelled as in kPrintItems. Its text is fetched anew for each client, so the
  // time items can differ between clients.
  void advise(const char* item) {
    for (auto& c : conversations_)
      if (c->peer && c->connected && c->links.count(item)) send_line(c->peer, std::string("DATA ") + item + " " + one_line(printmon_data(item)));
  }

 private:
  void accept(LocalConversation* peer) {
    // Runs before the count, so that clients already gone do not use up places under the limit.
    forget_closed();
    if (static_cast<int32_t>(conversations_.size()) >= kDdeMaxClients) {
      peer->abort();
      // The refused peer has no on_closed callback yet, so its deletion is arranged here.
      peer->deleteLater();
      return;
    }
    auto c = std::make_unique<Conversation>();
    c->peer = peer;
    // The input callback keeps this pointer. It stays valid when the vector grows, because the
    // vector moves the unique_ptr and not the Conversation.
    Conversation* raw = c.get();
    conversations_.push_back(std::move(c));
    // Deletion is deferred because the callback is run by the peer itself.
    peer->on_closed = [peer] { peer->deleteLater(); };
    peer->on_input = [this, raw] { read(*raw); };
  }
  void forget_closed() {
    std::erase_if(conversations_, [](const std::unique_ptr<Conversation>& c) { return !c->peer; });
  }
  static bool print_item(const std::string& name, std::string& canonical) {
    for (const char* item : kPrintItems)
      if (same_name(name, item)) {
        canonical = item;
        return true;
      }
    return false;
  }
  void read(Conversation& c) {
    std::vector<std::string> lines;
    if (!take_lines(c.peer, c.pending, lines)) {
      ctrace_printf("dde: a line beyond %d bytes ended the conversation\n", kDdeMaxLine);
      c.peer->abort();
      return;
    }
    for (const std::string& line : lines) answer(c, line);
  }
  void answer(Conversation& c, const std::string& line) {
    std::string word, rest, item;
    split_word(line, word, rest);
    bool ok = false;
    if (word == "CONNECT") {
      std::string service, topic;
      split_word(rest, service, topic);
      // The service may be left empty: "CONNECT", two blanks and "PrintMon" is accepted. A later
      // CONNECT with another topic withdraws the connection; the links stay stored, but advise
      // passes over them.
      ok = (service.empty() || same_name(service, kService)) && same_name(topic, kPrintTopic);
      c.connected = ok;
    } else if (c.connected && word == "ADVSTART" && print_item(rest, item)) {
      c.links.insert(item);
      ok = true;
    } else if (c.connected && word == "ADVSTOP" && print_item(rest, item)) {
      // Stopping a link that was never started is acknowledged too, as is starting one twice.
      c.links.erase(item);
      ok = true;
    }
    send_line(c.peer, ok ? "ACK" : "NACK");  // requests and pokes are not processed
  }

  LocalListener listener_;
  std::vector<std::unique_ptr<Conversation>> conversations_;
};

std::unique_ptr<PrintMonServer> g_print_mon_server;

// ---- GPS link ---------------------------------------------------------------------

QPointer<LocalConversation> g_gps_peer;
QByteArray g_gps_pending;
std::set<std::string> g_requested;  // items asked for after an advise without data
std::unique_ptr<QTimer> g_reconnect;

// The last argument selects erasing (1) or drawing (0).
void erase_marker() {
  draw_position_marker(dde_link.longitude, dde_link.latitude, 0, 0, 1);
}

// A finite number, the whole text read as "%lf" would start it.
bool read_number(const std::string& text, double& value) {
  const char* start = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(start, &end);
  // strtod also accepts "inf" and "nan", which are refused here together with magnitudes above
  // 1e12. Text after the number is ignored, so "51.5N" gives 51.5. On false the caller's value is
  // unchanged.
  if (end == start || !std::isfinite(v) || std::fabs(v) > 1.0e12) return false;
  value = v;
  return true;
}

bool read_integer(const std::string& text, int32_t& value) {
  const char* start = text.c_str();
  char* end = nullptr;
  const long v = std::strtol(start, &end, 10);
  // The range is checked on the long before narrowing: "3000000000" is refused rather than wrapped
  // to a negative number.
  if (end == start || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

void gps_data(const std::string& item, const std::string& text) {
  if (text.empty()) {
    // An advise without data: ask once for the item's value.
    if (g_requested.insert(item).second) send_line(g_gps_peer, "REQUEST " + item);
    return;
  }
  // Once data has come, a later advise without data may ask again.
  g_requested.erase(item);
  double number = 0.0;
  int32_t value = 0;
  if (same_name(item, g_gps.latitude)) {
    // Latitude is only stored; the marker is drawn when the longitude arrives. A program that
    // sends latitude first thus gets one drawing with both new values.
    if (read_number(text, number)) dde_link.latitude = number;
  } else if (same_name(item, g_gps.longitude)) {
    if (read_number(text, number)) dde_link.longitude = number;
    // Also runs when the longitude could not be read, and then draws at the last known position.
    draw_position_marker(dde_link.longitude, dde_link.latitude, 0, 0, 0);
  } else if (same_name(item, "AutoCenter")) {
    if (read_integer(text, value) && (value == 0 || value == 1)) {
      dde_link.autocentre = value;
      set_gps_autocentre(value);
    }
  } else if (same_name(item, "ShowVT")) {
    if (read_integer(text, value)) show_frame_by_command(value);
  }
}

void gps_lost() {
  // Makes a repeated call harmless and skips the erasing for a link that ended before it was
  // acknowledged.
  if (!dde_link.gps_connected) return;
  dde_link.gps_connected = 0;
  erase_marker();
  position_marker.enabled = 0;
}

void gps_read() {
  std::vector<std::string> lines;
  if (!take_lines(g_gps_peer, g_gps_pending, lines)) {
    ctrace_printf("gps: a line beyond %d bytes ended the link\n", kDdeMaxLine);
    g_gps_peer->abort();
    return;
  }
  for (const std::string& line : lines) {
    std::string word, rest;
    split_word(line, word, rest);
    // The property marks the time between CONNECT and its reply. The first ACK uses it up; the
    // replies to the ADVSTART lines look the same but then match no branch, so a refused item does
    // not end the link.
    if (word == "ACK" && !dde_link.gps_connected && g_gps_peer->property("vt_connecting").toBool()) {
      g_gps_peer->setProperty("vt_connecting", false);
      dde_link.gps_connected = 1;
      position_marker.enabled = 1;
    } else if (word == "NACK" && g_gps_peer->property("vt_connecting").toBool()) {
      g_gps_peer->abort();  // the topic was refused
      return;
    } else if (word == "DATA" && dde_link.gps_connected) {
      std::string item, text;
      split_word(rest, item, text);
      gps_data(item, text);
      // gps_data can run commands that close the link, so the peer is tested again before the next
      // line.
      if (!g_gps_peer || !g_gps_peer->is_open()) return;  // ShowVT -1 ended the program
    }
  }
}

// The timer is created at first need and started again by later calls. Each tick tries to connect
// while no peer exists; it does nothing while one still waits for its ACK, and the timer stops
// once the link is up or no longer wanted.
void start_reconnect_poll() {
  if (!g_reconnect) {
    g_reconnect = std::make_unique<QTimer>();
    QObject::connect(g_reconnect.get(), &QTimer::timeout, [] {
      if (dde_link.gps_enabled && !dde_link.gps_connected && !g_gps_peer) gps_connect();
      if (!dde_link.gps_enabled || dde_link.gps_connected) g_reconnect->stop();
    });
  }
  g_reconnect->start(g_reconnect_ms);
}

}  // namespace

// Turns a service name into a socket path, or returns an empty string, which callers take as no
// service. The name can come from the settings file, so it may hold only letters, digits, '_', '-'
// and '.': "GPS_1" passes, "a/b" does not.
std::string dde_socket_path(const std::string& service) {
  // Refusing a leading dot also rules out "." and "..", which the character test below would let
  // through.
  if (service.empty() || service.size() > 64 || service[0] == '.') return {};
  for (char c : service)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return {};
  // Qt makes the runtime folder itself private (mode 0700, owned by the user)
  // or refuses it; there is no fallback to a shared folder.
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) return {};
  return dir.toStdString() + "/" + service;
}

// Fills all four fields even when it returns a negative code. It also leaves this file and the
// section "settings" selected, and dde_start relies on that for the values it reads afterwards.
int32_t gps_read_ini(GpsSettings& s) {
  std::string path = std::string(get_program_dir()) + "GPS.INI";
  if (!QFileInfo::exists(QString::fromStdString(path))) path = std::string(get_program_dir()) + "gps.ini";
  ini_set_file(path.c_str());
  ini_set_section("settings");
  char buffer[257] = {};
  ini_get_string("GPSServer", "", buffer, 257);
  s.server = buffer;
  ini_get_string("GPSTopic", "", buffer, 21);
  s.topic = buffer;
  ini_get_string("Latitude", "", buffer, 21);
  s.latitude = buffer;
  ini_get_string("Longitude", "", buffer, 21);
  s.longitude = buffer;
  if (s.server.empty()) return -77;
  if (s.topic.empty()) return -78;
  // One of the two coordinate items is enough.
  if (s.latitude.empty() && s.longitude.empty()) return -79;
  return 0;
}

// Names are compared exactly here, so pass the spelling from kPrintItems; any other gives an empty
// text. Both time items give the moment of the call, not a stored time.
std::string printmon_data(const std::string& item) {
  const PrintJobInfo& job = print_job_info();
  if (item == "StartPrintjob" || item == "EndPrintjob") return now_text();
  if (item == "DocName") return job.document_name;
  if (item == "NumPages") return std::to_string(job.pages_printed);
  if (item == "NumCopies") return std::to_string(job.copies);
  if (item == "PageSize") return job.paper_name;
  if (item == "PrinterName") return job.printer_name;
  return {};
}

// Takes effect at the next start of the poll; a timer already running keeps its interval.
void set_gps_reconnect_interval(int32_t ms) { g_reconnect_ms = ms; }

void show_frame_by_command(int32_t value) {
  set_hidden_mode(0);
  QWidget* frame = window_widget(1);
  // Comes before the window test, so the program can be ended even without a frame window.
  if (value == -1) {
    shutdown();
    return;
  }
  if (!frame) return;
  // A run started hidden gets its menu bar with its first showing.
  if (value != 0) load_waiting_menu();
  switch (value) {
    case 0:
      set_hidden_mode(1);
      frame->hide();
      break;
    case 1: case 9: frame->showNormal(); break;
    case 2: case 6: case 7: case 11: frame->showMinimized(); break;
    case 3: frame->showMaximized(); break;
    case 4: case 5: case 8: case 10: frame->show(); break;
    // Other values still clear the hidden mode and load the waiting menu, but leave the window's
    // state alone.
    default: break;
  }
}

void dde_start() {
  if (side_toolbar_mode != 2 || dde_link.started) return;
  dde_link = DdeLinkState{};
  // The result is not needed: with settings missing, gps_connect later finds no path or topic and
  // returns.
  gps_read_ini(g_gps);
  g_print_mon_server = std::make_unique<PrintMonServer>();
  // Without a listener the advise functions do nothing, while the GPS link can still be used.
  if (!g_print_mon_server->listen()) g_print_mon_server.reset();
  // Until this is set gps_connect returns at once, so it comes before the GPS command below.
  dde_link.started = 1;
  // Centring settings, from the same file and section.
  set_gps_autocentre(ini_get_int("Center", 0) ? 1 : 0);
  // InitGPS 0 gives command 502, and 1 gives 501.
  gps_edition_command(502 - ini_get_int("InitGPS", 0));
  double size = ini_get_double("CenterSize", 0.75);
  F_GPS_CEN_SIZE(size);
}

void dde_stop() {
  if (!dde_link.started) return;
  // The view may be closed already (the program's end): the marker is
  // forgotten rather than erased.
  position_marker.enabled = 0;
  forget_position_marker();
  // Follows the two marker calls because it can reach gps_lost, which erases the marker of a
  // connected link. It also stops the timer before that is destroyed.
  gps_disconnect();
  g_reconnect.reset();
  if (g_print_mon_server) g_print_mon_server->close();
  g_print_mon_server.reset();
  dde_link.started = 0;
}

int32_t gps_link_connected() { return dde_link.gps_connected; }

void gps_connect() {
  DdeLinkState& s = dde_link;
  if (!s.started) return;
  // Set before the other checks, so the wish for a link is kept while the GPS program is not
  // running; the poll tests this flag.
  s.gps_enabled = 1;
  // A peer that still waits for its ACK counts as well, so no second conversation is opened beside
  // it.
  if (s.gps_connected || g_gps_peer) return;
  const std::string path = dde_socket_path(g_gps.server);
  if (path.empty() || g_gps.topic.empty()) return;  // no GPS program configured
  LocalConversation* peer = LocalConversation::connect_to(path);
  if (!peer) {
    // Not running (yet): the poll tries again.
    if (s.gps_enabled) start_reconnect_poll();
    return;
  }
  g_gps_peer = peer;
  // Input and open requests left from an earlier link must not carry over into this one.
  g_gps_pending.clear();
  g_requested.clear();
  peer->on_input = [] { gps_read(); };
  // Runs when the link ends without gps_disconnect. g_gps_peer turns null only once the deferred
  // deletion has happened, and from then on a tick of the poll can connect again.
  peer->on_closed = [peer] {
    gps_lost();
    peer->deleteLater();
    if (dde_link.gps_enabled) start_reconnect_poll();
  };
  peer->setProperty("vt_connecting", true);
  send_line(peer, "CONNECT " + g_gps.server + " " + g_gps.topic);
  // Sent without waiting for the reply to CONNECT. An empty name is left out, since the settings
  // may give only one coordinate.
  for (const std::string& item : {g_gps.latitude, g_gps.longitude, std::string("AutoCenter"), std::string("ShowVT")})
    if (!item.empty()) send_line(peer, "ADVSTART " + item);
}

void gps_disconnect() {
  dde_link.gps_enabled = 0;
  if (g_reconnect) g_reconnect->stop();
  if (!g_gps_peer) return;
  LocalConversation* peer = g_gps_peer;
  g_gps_peer = nullptr;
  // Both callbacks are removed before the abort; otherwise on_closed could run as well and do the
  // same cleanup. gps_lost is therefore called directly at the end.
  peer->on_input = nullptr;
  peer->on_closed = nullptr;
  peer->abort();
  peer->deleteLater();
  gps_lost();
}

void dde_advise_print_start() {
  if (!g_print_mon_server) return;
  // Only clients with a link on an item receive it; the others get nothing.
  for (const char* item : {"StartPrintjob", "NumCopies", "PageSize"}) g_print_mon_server->advise(item);
}
void dde_advise_print_pages() {
  if (!g_print_mon_server) return;
  // EndPrintjob goes out here and again from dde_advise_print_end, so a client can receive it more
  // than once for one job.
  for (const char* item : {"NumPages", "EndPrintjob"}) g_print_mon_server->advise(item);
}
void dde_advise_print_end() {
  if (g_print_mon_server) g_print_mon_server->advise("EndPrintjob");
}

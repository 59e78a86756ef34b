#pragma once
// The GPS edition's DDE roles over local sockets in the user's private
// runtime folder, spoken as lines of text:
//   CONNECT <service> <topic>   ->  ACK | NACK
//   ADVSTART <item> / ADVSTOP <item>  ->  ACK | NACK
//   REQUEST <item>              ->  DATA <item> <text> | NACK
//   DATA <item> <text>          (a hot link's advise, unasked)
// The server "Vistrane" offers the topic "PrintMon"; the GPS link is a client
// of the GPS program's socket named by GPS.INI.
#include <cstdint>
#include <string>

// Longest line either side accepts; a longer one ends the conversation.
inline constexpr int32_t kDdeMaxLine = 1024;
// Most conversations the server keeps at once.
inline constexpr int32_t kDdeMaxClients = 16;

// The runtime folder's socket of a service name; empty for a name that is
// not a plain file name (1-64 of letters, digits, "_", "-", ".", not
// starting with ".").
std::string dde_socket_path(const std::string& service);

// GPS.INI's settings.
struct GpsSettings {
  std::string server, topic, latitude, longitude;
};
// Reads GPS.INI of the program folder: -77 without a server name, -78
// without a topic, -79 without both item names, else 0.
int32_t gps_read_ini(GpsSettings& settings);

// The text of a PrintMon item (empty for an unknown one).
std::string printmon_data(const std::string& item);

// The link's state.
struct DdeLinkState {
  int32_t started = 0;
  int32_t gps_enabled = 0;    // the user wants the link
  int32_t gps_connected = 0;  // a conversation exists
  double latitude = 0.0, longitude = 0.0;
  int32_t autocentre = 0;     // the value last received
};
extern DdeLinkState dde_link;

// ShowVT: hidden mode 0, then -1 ends the program, 0 hides the frame (hidden
// mode 1), 1-11 the standard show commands; others nothing more.
void show_frame_by_command(int32_t value);

// The reconnect poll's interval while the link is wanted and not connected
// (the GPS program may start later), in milliseconds.
void set_gps_reconnect_interval(int32_t ms);

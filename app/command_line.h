#pragma once
// The command line's switches and file arguments, at start-up and for a
// handed-over command line: the requests and modes they set, and the passes
// that read them.
//
// An argument that begins with "/" (or "-") is a switch only when it is one
// of the known switches, the "name=" form of one with a value, or a known
// prefix followed only by its option characters; every other argument is a
// path (Linux paths begin with "/").
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_args.h"

struct CommandLineState {
  int32_t print_request = 0;       // option bits for run_print; 0 none
  int32_t image_save_request = 0;  // nonzero: save the view after each open
  int32_t pdf_options = 0;         // "/pdf" option bits
  int32_t printer_named = 0;       // "/pr=" seen
  int32_t paper_bin = -1;          // "/pb=": -1 not given, 0 or 1
  int32_t copies = 0;              // "/pc=": 2 to 999, else 0
  int32_t orientation = -1;        // "/po=": 0 to 3, else -1
  int32_t layouts_option = 0;      // "/AL" 1 (next DXF/DWG open), "/AL1" 3 (every one)
  int32_t batch = 0;               // files go to the batch list
  int32_t print_config = 0;        // "/pconfig"
  int32_t hidden = 0;              // 0 shown, 1 hidden, 2 hidden with print progress
  int32_t quit_on_error = 0;       // "/qe": message boxes become trace lines
  int32_t no_error_boxes = 0;      // "/ne": the same
  int32_t failed = 0;              // a file could not be read, or its print or image not written
};
extern CommandLineState command_line;

// Hidden mode: 0 shown, 1 hidden, 2 hidden with the print progress window.
int32_t hidden_mode();
void set_hidden_mode(int32_t mode);
// Print request and image-save request (0 none), paper bin (-1 not given).
int32_t& print_request();
int32_t& image_save_request();
int32_t paper_bin();
int32_t batch_flag();
void set_batch_flag(int32_t flag);

// Re-joins words that blank splitting tore apart; returns the new count.
// start -1 begins at the first argument after index 0 that is not a switch.
int32_t prescan_switches(int32_t start, int32_t count, ArgList& list);
// The start-up pass over "/2", "/h", "/h0", "/pdf", "/quit".
void parse_command_line(int32_t count, ArgList& list);
// The second start-up pass: switches, file arguments, start-up timers.
void run_startup_switches(int32_t count, ArgList& list);
// The print request when the argument is not a "/p" switch, else 0 after
// applying it; remote is 1 for a handed-over command line.
int32_t parse_print_switches(const std::string& argument, int32_t remote);
// "/tif=", "/bmp=", "/jpg=", "/cal=", "/hpg=": the load rotations; returns 0.
int32_t parse_convert_switches(const std::string& argument);
// "/cl", "/cl=" and "/rn=" of a handed-over command line; return 0.
int32_t close_by_name_switch(const std::string& argument);
int32_t rename_switch(const std::string& argument);
// Resets print and image-save requests, PDF options, printer-named flag,
// copies (0), paper bin (-1), orientation (-1) and the layouts option.
void clear_print_switches();
// Expands one file argument into the open queue or the batch list; 0 when
// something was queued, else -1.
int32_t queue_command_line_files(const std::string& name);
// With first 1 starts a search for the pattern (wildcards "*", "?" and "[...]"
// in the file name), with 0 continues it; 1 and the next file's full path, or
// 0 when there is none (the search is then closed).
int32_t find_file(int32_t first, const std::string& pattern, std::string& path);

// 1 when the argument is a switch rather than a path.
int32_t is_switch_argument(const std::string& argument);
// Every switch form the parser knows, one each: the whole switches, the value
// switches with their "=" ("/pr="), "/cl=", and "/pdf" and "/p" for the
// families that take option characters after them. The README's switch table
// is checked against this list.
std::vector<std::string> known_switch_forms();

#pragma once
// The command line's switches and file arguments, at start-up and for a
// handed-over command line: the requests and modes they set, and the passes
// that read them.
#include <cstdint>
#include <string>

#include "app/command_args.h"

// Hidden mode: 0 shown, 1 hidden, 2 hidden with the print progress window.
int32_t hidden_mode();
void set_hidden_mode(int32_t mode);
// Print request and image-save request (0 none), paper bin (-1 not given).
int32_t& print_request();
int32_t& image_save_request();
int32_t paper_bin();
int32_t batch_flag();

// Re-joins words that blank splitting tore apart; returns the new count.
int32_t prescan_switches(int32_t start, int32_t count, ArgList& list);
// The start-up pass over "/2", "/h", "/h0", "/pdf", "/quit".
void parse_command_line(int32_t count, ArgList& list);
// The second start-up pass: switches, file arguments, start-up timers.
void run_startup_switches(int32_t count, ArgList& list);
int32_t parse_print_switches(const std::string& argument, int32_t remote);
int32_t parse_convert_switches(const std::string& argument);
int32_t close_by_name_switch(const std::string& argument);
int32_t rename_switch(const std::string& argument);
void clear_print_switches();
// Expands one file argument into the open queue or the batch list; 0 when
// something was queued, else -1.
int32_t queue_command_line_files(const std::string& name);
// With first 1 starts a search for the pattern, with 0 continues it; 1 and
// the next file's full path, or 0 when there is none.
int32_t find_file(int32_t first, const std::string& pattern, std::string& path);

// 1 when the argument is a switch rather than a path.
int32_t is_switch_argument(const std::string& argument);

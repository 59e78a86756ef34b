#pragma once
// Starting programs and opening documents: a program is started with an
// argument vector (never through a shell), a document or web address with the
// desktop's handler for it.
#include <string>
#include <vector>

// Starts the program detached, in folder (the current folder when empty).
// true when it started; else error holds the reason.
bool start_program(const std::string& program, const std::vector<std::string>& args,
                   const std::string& folder, std::string& error);

// Splits a parameter text into arguments the way a command line is split:
// blanks separate, double quotes group (no other interpretation).
std::vector<std::string> split_arguments(const std::string& parameters);

// Result of opening a document with the desktop's handler.
enum class OpenResult { opened, no_handler, failed };
// Opens a local file (or a web address such as "https://…") with the desktop.
OpenResult open_with_desktop(const std::string& target);

// While a hook is set, open_with_desktop calls it instead (tests).
using DesktopOpenHook = OpenResult (*)(const std::string& target);
DesktopOpenHook set_desktop_open_hook(DesktopOpenHook hook);

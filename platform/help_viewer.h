#pragma once
// Showing a compiled help file (.chm): an installed CHM viewer is started with
// an argument vector; without one, an HTML help folder of the same name beside
// the file ("vwhelp4/" for "vwhelp4.chm", opened at its index.html, or at
// "<context>.html" for a help context) goes to the desktop's handler.
#include <cstdint>
#include <string>

// Commands: the start page, or the topic of a help context.
inline constexpr int32_t kHelpDisplayTopic = 0;
inline constexpr int32_t kHelpContext = 15;

// Shows the help file; 1 when a viewer or handler took it, 0 when nothing can
// show it (no such file, no viewer, no help folder).
int32_t show_help_file(const std::string& file, int32_t command, int32_t context);

// While a hook is set, show_help_file calls it instead (tests).
using HelpViewerHook = int32_t (*)(const std::string& file, int32_t command, int32_t context);
HelpViewerHook set_help_viewer_hook(HelpViewerHook hook);

// The CHM viewer found on this system (empty when none is installed).
std::string chm_viewer_program();

#pragma once
// The File > Open dialog's set-up: its filter list, the folder and filter it
// opens with (remembered per filter in section "ImportDirs" of the user ini),
// the name it proposes, and the extension added to a name typed without one.
// file_open_command and open_dialog themselves are declared with the other
// menu commands (menu_commands.h).
#include <cstdint>
#include <string>

// What the dialog keeps between runs.
struct OpenDialogState {
  int32_t filter_index = 2;    // the filter index used last (counted from 1)
  int32_t noted_filter = 2;    // the filter chosen while the dialog is up
  std::string initial_folder;  // the folder the next dialog opens in
  std::string last_chosen;     // the file chosen last
};
OpenDialogState& open_dialog_state();

// Converts "ImportDirs" to its current form once ("FiltersVer" 1), then sets
// the filter index and the initial folder: the fixed ones when "Startup" is
// set, else the filter used last and its folder. A folder not remembered or
// gone: the folder of the drawing viewed last (the one in view, else the file
// opened last in this run, else the drawing viewed last in an earlier run)
// when it exists outside the program's work folder, else the home folder
// (the program's own folder is read-only once installed and never where a
// user's drawings are).
void open_dialog_folder(int32_t mode);
// The filter list of the mode as NUL-separated description and pattern pairs
// ended by an extra NUL: the Open list (text 1009 with "ExtraFilters") and
// the "TRANS.INI" descriptions; the point import's own list for mode 4.
// Returns its length.
int32_t open_dialog_filters(std::string& buffer, int32_t mode);
// The name proposed: the last viewed drawing's name when the dialog opens in
// its folder, nothing when it lies elsewhere; with no last viewed drawing the
// file chosen last (by name, when it lies in the initial folder).
void preselect_last_view(std::string& buffer, const std::string& initial_folder, const std::string& last_chosen);
// 0 when the path names an existing file, after adding the default extension
// of the filter in use when it had none; -1 otherwise (the path unchanged).
int32_t complete_extension(std::string& path);

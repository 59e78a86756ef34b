#pragma once
// Where the file dialogs start and the outputs go while the user has chosen
// no folder yet. The program's own folder is read-only once installed and
// the work folder holds the program's scratch and edits folders: neither is
// where a user keeps drawings or looks for what was saved. So a dialog
// starts beside the drawing in hand, else in the user's home folder.
#include <string>

// The folder's name without the slashes or backslashes it ends in (a root "/" stays).
std::string without_trailing_slash(std::string folder);

// The user's home folder ("/" when the system names none).
std::string user_home_folder();

// True for the work folder and the folders below it (the program's scratch,
// unpacked archives and edits folders), unless the work folder is the home
// folder or holds it: then it holds the user's own folders too.
bool inside_private_work_folder(const std::string& folder);

// The folder of the current drawing's file, without a trailing "/"; "" when
// no drawing is open.
std::string current_drawing_folder();

// An existing folder the user may write in that is not the program's own
// work folder.
bool usable_output_folder(const std::string& folder);

// Where an output goes by default: the current drawing's folder when it is a
// usable output folder, else the home folder. No trailing "/".
std::string default_output_folder();

#pragma once
// Where the desktop keeps a user's things, and who the user is (no Qt here).
//
// The program's registry key SOFTWARE\Orbelco\Vistrane\9.0 becomes the
// ini-style file "Orbelco/Vistrane.conf" in the user's config folder, its
// values in section [9.0]; the application-data folder is the XDG data folder.
#include <string>

// The user's home folder: $HOME when it names an absolute folder, else the
// password entry's (no trailing '/'; "" without either).
std::string home_folder();
// $XDG_CONFIG_HOME, else $HOME/.config (no trailing '/'; "" without either).
std::string xdg_config_home();
// $XDG_DATA_HOME, else $HOME/.local/share (no trailing '/'; "" without either).
std::string xdg_data_home();

// The file that holds the program's registry values, and their section.
std::string registry_key_file();
inline constexpr const char* kRegistrySection = "9.0";

// The login name of the current user ("" when it cannot be found).
std::string current_user_name();
// The full path of the running program ("" when it cannot be found).
std::string executable_path();

#pragma once
// Program, user and work folders and the paths of the main and user ini
// files. Only the stored paths with their setters and getters live here so
// far; the rules that find the folders at start-up are still to be added to
// this file (until then the start-up code, or a test, sets the paths).
#include <string>

// Longest path the Windows layer keeps (259 characters and a NUL).
inline constexpr int kMaxPath = 260;

// Full path of the main ini file (vistrane.ini) and of the user ini file
// (vtuser.ini). A path of kMaxPath characters or more is refused (the old
// value stays) and the setter returns false.
const std::string& main_ini_path();
bool set_main_ini_path(const std::string& path);
const std::string& user_ini_path();
bool set_user_ini_path(const std::string& path);

// The user's work folder, always ending in "/" once set (empty before).
// get_work_dir copies it into a buffer of kMaxPath characters;
// get_workfile_dir gives the stored text itself.
void get_work_dir(char* buffer);
const char* get_workfile_dir();
bool set_work_dir(const std::string& folder);

// The program folder, ending in "/" once set.
const char* get_program_dir();
bool set_app_dir(const std::string& folder);

// folder + name, or false when the result would not fit in kMaxPath - 1
// characters (an over-long name is an error, never cut to another name).
bool join_folder_name(const std::string& folder, const std::string& name, std::string& out);

#pragma once
// Program, user and work folders (placeholder until the folder rules land).
#include <string>

void get_work_dir(char* buffer);
const char* get_workfile_dir();
bool set_work_dir(const std::string& folder);
const char* get_program_dir();
bool set_app_dir(const std::string& folder);

#pragma once
// The path of the open in progress: the open-by-type code remembers it, and
// the engine's readers fetch it through string slot 1 (get_open_file_name_c,
// declared with the database's upcalls).
#include <string>

void set_open_file_name(const std::string& path);
const std::string& open_file_name();

// The path of the open in progress, handed to the engine's readers.
#include "documents/open_file_name.h"

#include "database/upcalls.h"
#include "documents/document_readers.h"
#include "documents/upcalls.h"
#include "runtime/string_slots.h"

namespace {
std::string path_of_open;
}  // namespace

void set_open_file_name(const std::string& path) { path_of_open = path; }
const std::string& open_file_name() { return path_of_open; }

// Slot 1 takes the path (its part past 128 characters continues in slot 2).
void get_open_file_name_c() { put_cstring(1, path_of_open.c_str()); }

void remember_open_file_name(const std::string& path) {
  set_open_file_name(path);
  std::string typed = path;
  file_type_of(typed);
}

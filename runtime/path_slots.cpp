// The engine-callable path helpers, which take and give their texts through
// the string slots.
#include <climits>

#include "runtime/file_tests.h"
#include "runtime/path_names.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace {
// A text that is too long is traced and still handed to put_cstring. A length of exactly kSlotSize
// is reported as well.
void put_reported(int32_t k, const std::string& text, const char* who) {
  if (text.size() >= static_cast<size_t>(kSlotSize))
    ctrace_printf("%s(): text of %zu characters does not fit slot %d\n", who, text.size(), k);
  put_cstring(k, text.c_str());
}
}  // namespace

void strip_dir_cstr() { put_reported(1, get_name_ext(get_cstring(1)), "strip_dir_cstr"); }

void split_path_cstr() {
  // The parts own their text, so blanking slot 1 next cannot disturb them. Slots are written in
  // rising order because a long folder spills into slot 3, which the name must then overwrite.
  PathParts parts = split_path(get_cstring(1));
  put_reported(1, "", "split_path_cstr");
  put_reported(2, parts.dir, "split_path_cstr");
  put_reported(3, parts.name, "split_path_cstr");
  put_reported(4, parts.ext, "split_path_cstr");
}

int32_t file_exists_cstr() { return file_exists(get_cstring(1)); }

int32_t file_size_cstr(int32_t& size) {
  int64_t n = file_size(get_cstring(1));
  // A file of 3000000000 bytes gives 2147483647.
  size = n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
  return size;
}

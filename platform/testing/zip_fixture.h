#pragma once
// Writes small zip archives for tests: members in the order given, a name
// ending in "/" as a folder entry.
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

inline bool write_zip_fixture(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members) {
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (z == nullptr) return false;
  for (const auto& [name, text] : members) {
    if (!name.empty() && name.back() == '/') {
      if (zip_dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8) < 0) return zip_discard(z), false;
      continue;
    }
    // The archive frees its copy of the text when it is closed.
    void* copy = nullptr;
    if (!text.empty()) {
      copy = ::malloc(text.size());
      std::memcpy(copy, text.data(), text.size());
    }
    zip_source_t* source = zip_source_buffer(z, copy, text.size(), copy != nullptr ? 1 : 0);
    if (source == nullptr || zip_file_add(z, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
      if (source) zip_source_free(source);
      zip_discard(z);
      return false;
    }
  }
  return zip_close(z) == 0;
}

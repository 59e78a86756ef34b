/*
 * Reduces file names for the drawing database by taking off a known folder and, for fonts, the
 * .SYM ending. Each reducer builds a Name, cuts key and spelling by the same number of characters,
 * and hands both to give. The public pairs differ only in whether the real spelling is returned.
 * The folders are read from the global XJPAWD at each call.
 */
#include "database/drawing_file_names.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/engine_paths.h"
#include "runtime/text_length.h"

namespace {

// A name as the engine compares it (upper case) and as it is spelt.
struct Name {
  std::string key;
  std::string real;
};

std::string upper(std::string_view s) {
  std::string u(s);
  // Only a to z change, byte for byte, so the key keeps the length of the real name and one cut
  // fits both.
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

Name name_of(TextRef name) {
  Name n;
  n.real = std::string(name.prefix(strip_length(name, name.size())));
  n.key = upper(n.real);
  return n;
}

// Removes the folder from the front of the name when the name begins with it
// (a folder that is not set never matches).
bool remove_folder(Name& n, const FixedText<256>& folder_text, int32_t folder_len) {
  std::string folder = upper(engine_folder(folder_text, folder_len));
  // An empty folder would compare equal to every name; returning false lets the caller go on to
  // the next folder.
  if (folder.empty() || n.key.compare(0, folder.size(), folder) != 0) return false;
  n.key.erase(0, folder.size());
  n.real.erase(0, folder.size());
  return true;
}

bool remove_work_folder(Name& n) { return remove_folder(n, XJPAWD.work_dir, XJPAWD.work_dir_len); }
bool remove_program_folder(Name& n) { return remove_folder(n, XJPAWD.program_dir, XJPAWD.program_dir_len); }
bool remove_data_folder(Name& n) { return remove_folder(n, XJPAWD.data_dir, XJPAWD.data_dir_len); }

void give(const Name& n, TextRef out, TextRef* real) {
  out.assign(n.key);
  if (real) real->assign(n.real);
}

void datfnx(TextRef out, TextRef name, TextRef* real) {
  Name n = name_of(name);
  remove_work_folder(n);
  give(n, out, real);
}

void strip_fn(TextRef out, TextRef name, TextRef* real) {
  Name n = name_of(name);
  // At most one folder comes off: the data folder is tried only after a miss.
  if (!remove_work_folder(n)) remove_data_folder(n);
  give(n, out, real);
}

void symfnx(TextRef out, TextRef name, TextRef* real) {
  if (name.trimmed().empty()) {
    out.fill_blank();
    if (real) real->fill_blank();
    return;
  }
  Name n = name_of(name);
  if (!remove_work_folder(n) && !remove_program_folder(n)) remove_data_folder(n);
  constexpr std::string_view kFontEnding = ".SYM";
  // Simplex.sym, 11 characters, becomes Simplex with 7; .sym alone is not longer than the ending
  // and stays.
  if (n.key.size() > kFontEnding.size() && n.key.ends_with(kFontEnding)) {
    n.key.resize(n.key.size() - kFontEnding.size());
    n.real.resize(n.real.size() - kFontEnding.size());
  }
  give(n, out, real);
}

}  // namespace

void DATFNX(TextRef out, TextRef name) { datfnx(out, name, nullptr); }
void DATFNX(TextRef out, TextRef name, TextRef real) { datfnx(out, name, &real); }
void STRIP_FN(TextRef out, TextRef name) { strip_fn(out, name, nullptr); }
void STRIP_FN(TextRef out, TextRef name, TextRef real) { strip_fn(out, name, &real); }
void SYMFNX(TextRef out, TextRef name) { symfnx(out, name, nullptr); }
void SYMFNX(TextRef out, TextRef name, TextRef real) { symfnx(out, name, &real); }

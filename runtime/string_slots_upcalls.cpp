// The slot routines that reach above the runtime (profile strings, file
// search, TrueType layer, cursor); kept apart so that users of the plain slots
// link without them.
#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/engine_paths.h"
#include "runtime/string_slots.h"
#include "runtime/text_length.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

// A work field of N characters holding a copy of an engine text with a NUL
// behind its trimmed length (STRIP over the first `over` characters).
template <int32_t N>
struct CField {
  char c[N];
  int32_t fill(TextRef text, int32_t over) {
    TextRef(c, N).assign(text.view());
    int32_t L = strip_length(TextRef(c, N), over);
    c[L] = '\0';
    return L;
  }
  void clear() { c[0] = '\0'; }
};

// The work fields of the profile readers (each reader has its own set).
struct ProfileFields {
  CField<65> section, key;
  CField<256> file;
  CField<257> def;
  char result[257];
};
ProfileFields g_profile_fields;
ProfileFields g_profile_fields_vt;
ProfileFields g_write_fields;

void get_profile(ProfileFields& f, TextRef section, TextRef key, TextRef def, TextRef result,
                 int32_t& size, TextRef file, int32_t& length) {
  std::memset(f.result, ' ', sizeof f.result);
  f.section.fill(section, 64);
  f.key.fill(key, 64);
  f.file.fill(file, 255);
  f.def.fill(def, 256);
  // The result field holds 257 characters: a larger size is held to it.
  int32_t room = std::clamp(size, 0, static_cast<int32_t>(sizeof f.result));
  length = 0;
  get_profile_string_c(f.section.c, f.key.c, f.def.c, f.result, room, f.file.c, length);
  if (length < 1) {
    result.fill_blank();
    length = 0;
    return;
  }
  length = std::min(length, room);
  result.assign(std::string_view(f.result, static_cast<size_t>(length)));
}

// Section or key for a write: the empty text when all blank.
void fill_name(CField<65>& field, TextRef name) {
  if (name.prefix(64).find_first_not_of(' ') == std::string_view::npos) {
    field.clear();
  } else {
    field.fill(name, 64);
  }
}


// name := folder followed by the trimmed name; false (name unchanged) when
// the two do not fit in name.
bool put_folder_before(std::string_view folder, TextRef name) {
  std::string_view rest = name.trimmed();
  if (folder.size() + rest.size() > static_cast<size_t>(name.size())) {
    ctrace_printf("MAKE_VOR_PATH_ALT: name too long for its folder: %.*s%.*s\n",
                  static_cast<int>(folder.size()), folder.data(), static_cast<int>(rest.size()),
                  rest.data());
    return false;
  }
  std::string joined(folder);
  joined.append(rest);
  name.assign(joined);
  return true;
}

FixedText<256> g_ttf_ini_path;  // the engine's path of TTF.INI

}  // namespace

void MAKE_VOR_PATH_ALT(TextRef name, int32_t& status) {
  if (status != 1) status = 0;
  UFEXSA(name, status);
  switch (status) {
    case 0: {
      std::string kept(name.view());
      int32_t error = 0;
      ADDWFD0(name, error);
      if (error != 0) {
        name.assign(kept);
        status = 1;
      }
      break;
    }
    case -3:
      if (!put_folder_before(engine_folder(XJPAWD.data_dir, XJPAWD.data_dir_len), name)) {
        status = 1;
      }
      break;
    case -1:
      if (!put_folder_before(engine_folder(XJPAWD.program_dir, XJPAWD.program_dir_len), name)) {
        status = 1;
      }
      break;
    default:
      break;
  }
}

void TTF_PATHNAME() {
  g_ttf_ini_path.assign("TTF.INI");
  int32_t found = 0;
  MAKE_VOR_PATH_ALT(g_ttf_ini_path, found);
  if (found == 1) g_ttf_ini_path.assign("");
  int32_t slot = 1;
  ASSIGN_C_STRING(slot, g_ttf_ini_path);
  set_ttf_ini_path();
}

void HOURGLASS(int32_t& flag) {
  if (print_running() != 0 || IN_REFSYM() != 0) return;
  if (flag == 0 && IQ_FLAG_READING_DXF() == 1) return;
  hourglass_c(flag);
}

void GET_PROFILE_STRING(TextRef section, TextRef key, TextRef def, TextRef result,
                        int32_t& size, TextRef file, int32_t& length) {
  get_profile(g_profile_fields, section, key, def, result, size, file, length);
}

void GET_PROFILE_STRING_VT(TextRef section, TextRef key, TextRef def, TextRef result,
                           int32_t& size, TextRef file, int32_t& length) {
  get_profile(g_profile_fields_vt, section, key, def, result, size, file, length);
}

void WRITE_PROFILE_STRING(TextRef section, TextRef key, TextRef value, TextRef file) {
  ProfileFields& f = g_write_fields;
  fill_name(f.section, section);
  fill_name(f.key, key);
  f.file.fill(file, 255);
  f.def.fill(value, 256);
  write_profile_string_c(f.section.c, 65, f.key.c, 65, f.def.c, 257, f.file.c, 256);
}

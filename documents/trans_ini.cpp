// "TRANS.INI" of the program folder: extensions mapped onto the kinds the
// viewer reads, the Open dialog's extra filters, and external translators that
// turn a foreign file into one the viewer reads.
//
// A translator runs as a program with an argument vector, never through a
// shell: the parameters are split into arguments first and "%1" and "%2" are
// replaced inside each argument, so a file name cannot change what is run.
// Its output goes to a private folder of the work folder ("~~TEMP/<n>/")
// when the parameters name it with "%2"; such folders go when the document
// that was read from them is closed.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "documents/open_document.h"
#include "documents/open_file_name.h"
#include "documents/upcalls.h"
#include "dwgread/run_and_wait.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/path_names.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace {

std::set<std::string> g_translated;  // upper case, at most 4 characters
bool g_translated_loaded = false;
int32_t g_output_counter = 0;
// Output folders by the slot of the document read from them; slot 0 for a
// translation whose document has no entry yet.
std::multimap<int32_t, std::string> g_output_folders;

std::string trans_upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string trans_string(const char* section, const std::string& key, int size) {
  ini_set_file(trans_ini_path().c_str());
  ini_set_section(section);
  std::vector<char> buffer(size_t(size) + 1, '\0');
  ini_get_string(key.c_str(), "", buffer.data(), size);
  return buffer.data();
}

// Every key of a section, in file order.
std::vector<std::string> section_keys(const char* section) {
  std::vector<std::string> keys;
  std::ifstream in(trans_ini_path(), std::ios::binary);
  if (!in) return keys;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool inside = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '[') {
      inside = strcasecmp(line.c_str(), (std::string("[") + section + "]").c_str()) == 0;
      continue;
    }
    const size_t equals = line.find('=');
    if (inside && equals != std::string::npos && equals > 0) keys.push_back(line.substr(0, equals));
  }
  return keys;
}

// A fresh private output folder for one translation, "" when none can be made.
std::string new_output_folder() {
  if (*get_workfile_dir() == '\0') return "";
  const std::string base = std::string(get_workfile_dir()) + "~~TEMP/";
  make_dir(base);
  for (int32_t tries = 0; tries < 10000; ++tries) {
    const std::string folder = base + std::to_string(++g_output_counter) + "/";
    if (!file_exists(folder.substr(0, folder.size() - 1)) && make_dir(folder) == 0) return folder;
  }
  return "";
}

}  // namespace

std::string trans_ini_path() { return std::string(get_program_dir()) + "TRANS.INI"; }

int32_t mapped_file_type(const std::string& ext) {
  if (ext.empty()) return -1;
  const std::string word = trans_string("Map", ext, 16);
  if (word.empty()) return -1;
  return file_type_from_ext(word);
}

int32_t trans_ini_translator(const std::string& ext, std::string& new_ext, std::string& program,
                             std::string& parameters, int32_t& flags) {
  new_ext = trans_string("Extension", ext, 256);
  program = trans_string("Translator", ext, 260);
  parameters = trans_string("Parameters", ext, 260);
  ini_set_section("Flags");
  flags = ini_get_int(ext.c_str(), 0);
  return new_ext.empty() || program.empty() || parameters.empty() ? -1 : 0;
}

std::vector<std::string> translator_arguments(const std::string& parameters, const std::string& input_base,
                                              const std::string& output_base) {
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false, have = false;
  for (char c : parameters) {
    if (c == '"') {
      quoted = !quoted;
      have = true;
    } else if (c == ' ' && !quoted) {
      if (have) arguments.push_back(current);
      current.clear();
      have = false;
    } else {
      current += c;
      have = true;
    }
  }
  if (have) arguments.push_back(current);
  for (std::string& argument : arguments) {
    for (size_t at = 0; (at = argument.find('%', at)) != std::string::npos;) {
      const char which = at + 1 < argument.size() ? argument[at + 1] : '\0';
      const std::string* with = which == '1' ? &input_base : which == '2' ? &output_base : nullptr;
      if (with == nullptr) {
        ++at;
        continue;
      }
      argument.replace(at, 2, *with);
      at += with->size();
    }
  }
  return arguments;
}

int32_t run_translator(std::string& path) {
  int32_t on = 1, off = 0;
  HOURGLASS(on);
  const std::string dotted = get_file_ext(path);
  if (dotted.size() < 3) return -1;
  const std::string ext = dotted.substr(1);
  std::string new_ext, program, parameters;
  int32_t flags = 0;
  if (trans_ini_translator(ext, new_ext, program, parameters, flags) != 0) return -1;
  // Short (8.3) paths do not exist here: flag 1 passes the paths as they are.
  const std::string input_base = path_without_extension(path);
  std::string output_base = input_base;
  if (parameters.find("%2") != std::string::npos) {
    const std::string folder = new_output_folder();
    if (folder.empty()) return -1;
    g_output_folders.emplace(0, folder);
    output_base = folder + get_file_title(path);
  }
  const std::string output = output_base + "." + new_ext;
  int32_t exit_code = 0;
  const int32_t started = run_and_wait(program, translator_arguments(parameters, input_base, output_base), exit_code);
  HOURGLASS(off);
  if (started != 0) {
    ctrace_printf("run_translator: %s could not be started\n", program.c_str());
    return -1;
  }
  if (exit_code == 0) {
    path = output;
    set_open_file_name(output);
  }
  return exit_code;
}

void trans_ini_filters(std::string& filters) {
  for (std::string key : section_keys("Description")) {
    if (key.empty() || key[0] == ';') continue;
    const std::string description = trans_string("Description", key, 256);
    if (key.size() >= 3 && strcasecmp(key.c_str() + key.size() - 3, "nul") == 0) key.resize(key.size() - 3);
    filters += description + "|*." + key + "|";
  }
}

void load_translated_extensions() {
  g_translated.clear();
  for (const std::string& key : section_keys("Extension")) g_translated.insert(trans_upper(key.substr(0, 4)));
  g_translated_loaded = true;
}

int32_t is_translated_extension(const std::string& ext) {
  if (!g_translated_loaded) load_translated_extensions();
  return g_translated.count(trans_upper(ext.substr(0, 4))) != 0 ? 1 : 0;
}

// The output folders of translations still waiting for their entry belong
// to the entry now added.
void claim_translation_output(int32_t slot) {
  auto waiting = g_output_folders.equal_range(0);
  std::vector<std::string> folders;
  for (auto it = waiting.first; it != waiting.second; ++it) folders.push_back(it->second);
  g_output_folders.erase(0);
  for (const std::string& folder : folders) g_output_folders.emplace(slot, folder);
}

void remove_translation_output(int32_t slot) {
  for (auto it = g_output_folders.begin(); it != g_output_folders.end();) {
    if (slot == -1 || it->first == slot) {
      dir_remove(it->second);
      it = g_output_folders.erase(it);
    } else {
      ++it;
    }
  }
}

// Plug-ins opened by full path from the program's folder (platform/plugins.h).
#include "platform/plugins.h"

#include <dlfcn.h>

#include <cstdio>

#include "platform/user_folders.h"

std::vector<std::string> plugin_folders() {
  const std::string program = executable_path();
  const size_t slash = program.rfind('/');
  if (slash == std::string::npos) return {};
  const std::string folder = program.substr(0, slash + 1);
  return {folder, folder + VT_PLUGIN_FROM_PROGRAM + "/", folder + "../app/"};
}

void* plugin_entry_in(const std::vector<std::string>& folders, const char* file, const char* entry,
                      std::string& why) {
  why = folders.empty() ? "the program's folder is not known" : std::string(file) + " was not found";
  for (const std::string& folder : folders) {
    const std::string path = folder + file;
    void* plugin = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin == nullptr) {
      // A file that is there but does not load (damaged, or a library it
      // needs is missing) is the reason to give; a missing one says little.
      const char* error = dlerror();
      if (error != nullptr && std::string(error).find("No such file") == std::string::npos) why = error;
      continue;
    }
    void* found = dlsym(plugin, entry);
    if (found != nullptr) return found;
    why = path + " has no entry " + entry;
    dlclose(plugin);
  }
  return nullptr;
}

void* plugin_entry(const char* file, const char* entry, const char* what) {
  std::string why;
  void* found = plugin_entry_in(plugin_folders(), file, entry, why);
  if (found == nullptr) std::fprintf(stderr, "vistrane: %s: %s\n", what, why.c_str());
  return found;
}

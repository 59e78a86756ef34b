#pragma once
// libzip, reached through the zip plug-in (libvistrane_zip.so,
// platform/plugins.h) loaded when the first zip archive is read: libzip
// brings libcrypto and libbz2, which a run without a zipped bundle never
// needs. The plug-in gives the library routines the program calls, each
// typed as the library declares it.
#include <zip.h>

struct ZipLibrary {
  decltype(&::zip_open) zip_open;
  decltype(&::zip_discard) zip_discard;
  decltype(&::zip_error_init_with_code) zip_error_init_with_code;
  decltype(&::zip_error_strerror) zip_error_strerror;
  decltype(&::zip_error_fini) zip_error_fini;
  decltype(&::zip_get_num_entries) zip_get_num_entries;
  decltype(&::zip_stat_init) zip_stat_init;
  decltype(&::zip_stat_index) zip_stat_index;
  decltype(&::zip_strerror) zip_strerror;
  decltype(&::zip_fopen_index) zip_fopen_index;
  decltype(&::zip_fread) zip_fread;
  decltype(&::zip_file_strerror) zip_file_strerror;
  decltype(&::zip_fclose) zip_fclose;
};

inline constexpr const char* kZipPluginFile = "libvistrane_zip.so";
inline constexpr const char* kZipPluginEntry = "vistrane_zip_library";
using ZipPluginEntry = const ZipLibrary* (*)();

// The routines, loaded on the first call; null when the plug-in cannot be
// loaded (said once on standard error; the archive then cannot be read).
const ZipLibrary* zip_library();

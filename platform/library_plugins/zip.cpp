// The zip plug-in: libzip's routines (platform/zip_library.h).
#include "platform/zip_library.h"

// Exposes libzip's routines for opening, listing and reading an archive, and for its error texts,
// as one table of function pointers behind an exported C name.
extern "C" __attribute__((visibility("default"))) const ZipLibrary* vistrane_zip_library() {
  // The leading :: names libzip's global functions, as distinct from the table members of the same
  // names.
  static const ZipLibrary table{.zip_open = &::zip_open,
                                .zip_discard = &::zip_discard,
                                .zip_error_init_with_code = &::zip_error_init_with_code,
                                .zip_error_strerror = &::zip_error_strerror,
                                .zip_error_fini = &::zip_error_fini,
                                .zip_get_num_entries = &::zip_get_num_entries,
                                .zip_stat_init = &::zip_stat_init,
                                .zip_stat_index = &::zip_stat_index,
                                .zip_strerror = &::zip_strerror,
                                .zip_fopen_index = &::zip_fopen_index,
                                .zip_fread = &::zip_fread,
                                .zip_file_strerror = &::zip_file_strerror,
                                .zip_fclose = &::zip_fclose};
  // Repeated calls return this same table, so callers must not free it.
  return &table;
}

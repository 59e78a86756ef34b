// PROVISIONAL: dwgread/ stand-in: the external references and their cache replace it.
// The least the block table and the image reader need of the xref list:
// xref blocks are marked as linked, their inserts are skipped (no xref is
// translated yet), the cache holds no block file, and a file named by a
// drawing is found at its path or beside the drawing being read.
#include "dwgread/block_table.h"
#include "dwgread/reader_file_names.h"
#include "files/drawing_files.h"
#include "runtime/file_tests.h"
#include "runtime/path_names.h"

void register_xref_block(int32_t n) {
  std::vector<BlockRecord>& t = block_table();
  if (n >= 0 && size_t(n) < t.size()) t[size_t(n)].state = kBlockXref;
}

int32_t xref_insert_state(int32_t n) {
  std::vector<BlockRecord>& t = block_table();
  if (n >= 0 && size_t(n) < t.size()) t[size_t(n)].state = kBlockXrefMissing;
  return 4;
}

int32_t df3_title_in_cache(const std::string&) { return 0; }

int32_t find_xref_at_path(const std::string& path, std::string& found) {
  const std::string name = normalised_stored_name(path);
  if (has_drive(name) != 0) {
    const std::string real = find_real_case(name);
    if (!real.empty() && file_exists(real) != 0) {
      found = real;
      return 1;
    }
  }
  const std::string beside = find_real_case(get_drive_dir(dxf_file_name) + get_name_ext(name));
  if (beside.empty() || file_exists(beside) == 0) return 0;
  found = beside;
  return 1;
}

int32_t find_in_search_paths(const std::string& name, std::string& found) {
  if (find_xref_at_path(get_name_ext(normalised_stored_name(name)), found) != 0) return 1;
  std::string full;
  if (make_full_path(dxf_file_name, normalised_stored_name(name), full) == 0) return 0;
  const std::string real = find_real_case(full);
  if (real.empty() || file_exists(real) == 0) return 0;
  found = real;
  return 1;
}

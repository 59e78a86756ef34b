/*
 * Moves the name in string slot 1 into a fixed buffer, which can then be duplicated into a second
 * one.
 */
#include "dwgread/reader_file_names.h"

#include <cstring>
#include <string>

#include "runtime/string_slots.h"

char dxf_file_name[kReaderFileNameSize];
char kept_dxf_file_name[kReaderFileNameSize];

int32_t copy_dxf_name_to_engine() {
  std::string name = get_cstring(1);
  // Leaves a byte for the NUL: 300 characters would be cut to 256.
  size_t n = name.size() < size_t(kReaderFileNameSize - 1) ? name.size() : size_t(kReaderFileNameSize - 1);
  std::memcpy(dxf_file_name, name.data(), n);
  dxf_file_name[n] = '\0';
  return int32_t(n);
}

void save_dxf_name(int32_t flag) {
  if (flag != 0) return;
  std::memcpy(kept_dxf_file_name, dxf_file_name, sizeof kept_dxf_file_name);
  kept_dxf_file_name[kReaderFileNameSize - 1] = '\0';
}

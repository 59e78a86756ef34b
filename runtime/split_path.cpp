/*
 * Splits a path by way of the shared string slots: the path goes into slot 1, split_path_cstr
 * runs, and the four parts are read back from slots 1 to 4. What slot 1 held before is lost.
 */
#include "runtime/split_path.h"

#include "runtime/path_names.h"
#include "runtime/string_slots.h"

void SPLIT_PATH(TextRef path, TextRef drive, TextRef folder, TextRef name, TextRef ext) {
  drive.fill_blank();
  folder.fill_blank();
  name.fill_blank();
  ext.fill_blank();
  int32_t slot = 1;
  TextRef field = path.sub(1, 256);
  ASSIGN_C_STRING(slot, field);
  split_path_cstr();
  int32_t k = 1, n = drive.size() < 5 ? drive.size() : 5;
  RETRIEVE_C_STRING(k, drive, n);
  k = 2;
  n = folder.size() < 256 ? folder.size() : 256;
  RETRIEVE_C_STRING(k, folder, n);
  k = 3;
  n = name.size() < 256 ? name.size() : 256;
  RETRIEVE_C_STRING(k, name, n);
  k = 4;
  n = ext.size() < 5 ? ext.size() : 5;
  RETRIEVE_C_STRING(k, ext, n);
}

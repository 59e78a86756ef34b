// Fake of the mark-up edits writer for tests below the writer's folder: it
// writes a small file under the name in string slot 1, or nothing when told
// to fail, and reports what it was told.
#include "documents/fakes/dxfwrite_fakes.h"

#include <fstream>

#include "documents/upcalls.h"
#include "runtime/string_slots.h"

DxfwriteFakes dxfwrite_fakes;

int32_t XJWDXF() {
  const std::string path = get_cstring(1);
  dxfwrite_fakes.written.push_back(path);
  if (dxfwrite_fakes.on_write) dxfwrite_fakes.on_write();
  if (dxfwrite_fakes.fail) return 1;
  std::ofstream(path, std::ios::binary) << dxfwrite_fakes.content;
  return dxfwrite_fakes.fail_after_writing ? 1 : 0;
}

#include "display/fakes/files_fakes.h"

#include <algorithm>

#include "database/counters.h"
#include "database/extents.h"
#include "display/block_references.h"
#include "display/redraw.h"
#include "display/upcalls.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

FakeFiles& fake_files() {
  static FakeFiles files;
  return files;
}

namespace {

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

void open_block_file(TextRef name, int32_t& error) {
  FakeFiles& f = fake_files();
  const std::string key = upper(name.str());
  f.opened.push_back(key);
  error = f.files.count(key) != 0 ? 0 : 1;
  f.open_name = error == 0 ? key : "";
}

void UDFNM2(TextRef file, int32_t* name_words, int32_t& ierr) {
  FakeFiles& f = fake_files();
  std::string sub(reinterpret_cast<const char*>(name_words), 8);
  while (!sub.empty() && sub.back() == ' ') sub.pop_back();
  const std::string key = upper(file.str()) + "|" + sub;
  f.opened.push_back(key);
  ierr = f.files.count(key) != 0 ? 0 : 1;
  f.open_name = ierr == 0 ? key : "";
}

void UBEGIN(int32_t&) {}
void forget_open_drawing_file() { ++fake_files().forgotten; }

void READ_REFSYM(int32_t& mode, int32_t& kind, double& sx, double& sy, double& sz, double* six) {
  FakeFiles& f = fake_files();
  f.last_mode = mode;
  f.last_scale[0] = sx;
  f.last_scale[1] = sy;
  f.last_scale[2] = sz;
  f.last_six.assign(six, six + 6);
  std::string name = f.open_name;
  std::string read = name;
  if (kind == 1 && XJBLCK.block_state < 0) {
    name = f.cached[XJBLCK.record_cache];
    read = name + "(cache)";
  } else if (kind == 1 && XJBLCK.block_state == 1) {
    f.cached[XJBLCK.record_cache] = name;
  }
  f.reads.push_back(read);
  REFDRAW.read_failed = 0;
  auto it = f.files.find(name);
  if (it == f.files.end()) return;
  // A damaged file fails while it is read from the file (the records read up
  // to the damage have reached the block's cache); what a cache holds reads.
  if (read == name && std::find(f.damaged.begin(), f.damaged.end(), name) != f.damaged.end()) {
    REFDRAW.read_failed = 1;
    return;
  }
  std::copy(XJCONT.highest, XJCONT.highest + 7, XJLAST.highest);
  SETMAX(XJCONT.extents);
  it->second.build();
  double extents[6];
  std::copy(it->second.extents, it->second.extents + 6, extents);
  CHKXY1(extents);
  // As the reader does: the extents are taken after the walk, which widens
  // them by the references inside the definition.
  if (IN_REFSYM() != 2) XJWA1();
  std::copy(XJCONT.extents, XJCONT.extents + 6, REFDRAW.read_extents);
  if (f.during_read) f.during_read(name);
  if (mode == 0) std::copy(XJLAST.highest, XJLAST.highest + 7, XJCONT.highest);
}

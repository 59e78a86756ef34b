// External references: before the main drawing is read, every referenced
// drawing that the reader queues is read on its own and written as a block
// file; the main drawing's insertions of those references then become
// reference symbols pointing at the block files.
#include "import/xrefs.h"

#include <algorithm>
#include <string>

#include "database/store_accessors.h"
#include "database/symbol_builders.h"
#include "database/upcalls.h"
#include "database/work_folder_names.h"
#include "dwgread/reader_settings.h"
#include "dwgread/xrefs.h"
#include "files/drawing_stream.h"
#include "files/record_layer.h"
#include "files/upcalls.h"
#include "graphics/kernel_services.h"
#include "import/dxf_state.h"
#include "import/extra_data.h"
#include "import/import_driver.h"
#include "import/import_steps.h"
#include "import/line_weights.h"
#include "import/references.h"
#include "import/upcalls.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_data_files.h"
#include "runtime/engine_paths.h"
#include "runtime/file_tests.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"
#include "text/line_state.h"

namespace {

constexpr int32_t kBlockFileUnit = 13;
constexpr int32_t kExplodeSolidsOption = 0x100;
constexpr int32_t kSymbolKind = 5;
constexpr int32_t kXrefsFlagExtraData = 32;

// A work-folder-relative path made absolute.
std::string in_work_folder(const std::string& path) {
  FixedText<256> text(path);
  ADDWFD0(text);
  return text.str();
}

// True when the path ends in a three-letter extension ("NAME.DWG").
bool has_extension(const std::string& path) { return path.size() >= 4 && path[path.size() - 4] == '.'; }

}  // namespace

std::string xref_block_file_path(const std::string& path) {
  std::string out = path;
  // The block file always carries its own extension: the display finds
  // "NAME|" or "NAME|DF3" as NAME.DF3.
  if (has_extension(out))
    out.replace(out.size() - 4, 4, ".DF3");
  else
    out += ".DF3";
  return in_work_folder(out);
}

std::string xref_symbol_name(const std::string& path) {
  std::string out = in_work_folder(path);
  if (has_extension(out))
    out[out.size() - 4] = '|';
  else
    out += '|';
  return out;
}

void IDENTIFY_XREFS_TO_TRANSLATE(int32_t& options, int32_t& status) {
  DXF.file_open = 0;
  OPEN_DXF_DWG_FOR_READ(options, status);
  if (status != 0) {
    status = 1;
    return;
  }
  int32_t count = 0;
  std::string parent;
  identify_xrefs(count, parent, status);
  if (count == 0 && status == 0) {
    // The read that follows uses this open: no second conversion or open.
    DXF.file_open = 1;
    return;
  }
  CLOSE_DXF_DWG();
}

void GET_NEXT_XREF_TO_TRANSLATE(int32_t& result) {
  int32_t index = -1, waiting = 0;
  next_xref_to_translate(result, index, waiting);
  DXFXREFS.index = index;
  DXFXREFS.waiting = waiting;
  DXFXREFS.result = result;
  if (result == -2) return;
  XJFNAM.dwg_name.assign(get_cstring(1));
  DXFXREFS.block_file.assign(xref_block_file_path(get_cstring(2)));
}

void TRANSLATE_XREFS(int32_t& options, int32_t& status) {
  reset_xref_and_temp_state();
  IDENTIFY_XREFS_TO_TRANSLATE(options, status);
  DXFXREFS.options = 0;
  // Each reference read takes the DWG name; the main read needs its own back.
  const FixedText<256> own_name = XJFNAM.dwg_name;
  const int32_t own_dwg = XJFNAM.dwg;
  while (status == 0 && DXFXREFS.need_translation != 0) {
    int32_t result = 0;
    GET_NEXT_XREF_TO_TRANSLATE(result);
    if (DXFXREFS.waiting < 2) DXFXREFS.need_translation = 0;
    if (result == -2) break;
    DXFXREFS.translating = 1;
    ++DXFXREFS.translated;
    XJFNAM.dwg = 1;
    XJFNAM.work_name = XJFNAM.dwg_name;
    // The reference's own references join the queue.
    int32_t scan_options = 0;
    IDENTIFY_XREFS_TO_TRANSLATE(scan_options, status);
    if (status != 0) break;
    XJRDXF0(DXFXREFS.options, status);
    if (status == kExplode) {
      // The reader met a 3-D solid: once more, exploding the solids.
      DXFXREFS.options = kExplodeSolidsOption;
      DXF.explode_solids = 1;
      XJRDXF0(DXFXREFS.options, status);
      DXF.explode_solids = 0;
    }
    DXFXREFS.options = 0;
  }
  DXFXREFS.translating = 0;
  if (status != 0) {
    // The read ends here: what still waits is given up, so that the reader
    // starts the next read with a fresh list and translates it again.
    for (XrefRecord& x : xref_list())
      if (x.state == kXrefWaiting) x.state = kXrefListed;
  }
  if (DXFXREFS.translated == 0) return;
  XJFNAM.dwg_name = own_name;
  XJFNAM.dwg = own_dwg;
  // The main read starts as clean as the first one would have: nothing of
  // the references' layouts, viewports or block names carries over.
  const int32_t translated = DXFXREFS.translated;
  DXFIN_INIT_VARS();
  DXFXREFS.translated = translated;
  DXF.layouts_present = 0;
}

void WRITE_XREF_DF3(int32_t& status) {
  DXFXREFS.writing = 1;
  engine_channel_close(kBlockFileUnit, false);
  const std::string path = DXFXREFS.block_file.str();
  // The reference's folder may be gone (cleared by the user or another
  // run): it is made again rather than failing the whole read.
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && is_dir(path.substr(0, slash)) == 0) make_dir(path.substr(0, slash));
  FixedText<256> name(path);
  status = 0;
  FOUTP1_13(name, status);
  if (status != 0) {
    ctrace_printf("E2656 %s\n", path.c_str());
  } else {
    int32_t start = 0;
    UBEGIN(start);
    UWRIT9(status);
    // The file takes its place only when it is closed: a failure there is a
    // block file that was not written.
    if (!close_channel(kBlockFileUnit, 0) && status == 0) status = 1;
  }
  DXFXREFS.writing = 0;
}

void STORE_XREF(int32_t& status) {
  if (DXFXREFS.translating == 0) return;
  WRITE_XREF_DF3(status);
  if (status == 0) store_xref_in_cache(DXFXREFS.index);
  if (status != 0) status = -2;
}

int32_t writing_xref_block_file() { return DXFXREFS.writing; }

void DXFIN_INSERT_XREF(int32_t& item, int32_t& status) {
  status = 0;
  double insert[6] = {0, 0, 0, 1, 1, 1};
  double angles[3] = {0, 0, 0};
  int32_t layer = 0, pen = 0, ltype = 0, weight = 0, flags = 0;
  dxfin_get_xref_insert(item, insert, angles[0], angles[1], angles[2], layer, pen, ltype, weight, flags, status);
  SLINLA(layer);
  int32_t thick = ISET_LINETH(weight);
  set_current_line_state(pen, ltype, thick);
  FixedText<256> name(xref_symbol_name(get_cstring(1)));
  int32_t n = 0, mark = 0, none = 0;
  XJSS3(n, name, insert[0], insert[1], insert[2], insert[3], insert[4], insert[5], angles[0], angles[1], angles[2],
        mark, none);
  status = 0;
  if (n == 0) return;  // the symbol store is full (told by its builder)
  double largest = std::max({insert[3], insert[4], insert[5]});
  STORE_REFSYM_INSERT_SCALE(n, largest);
  if (DXF.in_block == 0) {
    // Drawn as a reference met during a read (by-layer pens and the file
    // opens of a read), whatever state drawing was left in.
    int32_t reading = IQ_FLAG_READING_DXF(), on = 1;
    FLAG_READING_DXF(on);
    int32_t mode = 0, work = 0;
    XJWS1(n, mode, work);
    FLAG_READING_DXF(reading);
  }
  DXF.last_kind = kSymbolKind;
  DXF.last_entity = n;
  int32_t kind = kSymbolKind;
  if ((flags & kXrefsFlagExtraData) != 0) {
    int32_t one = 1, value = 0, hyperlink = 0, ierr = 0;
    READ_XDATA(one, kind, n, ierr, value, hyperlink);
    if (hyperlink == 1) STORE_HYPER_ENT(kind, n);
  }
  APPEND_V_PAGE(kind, n);
  LINPE1(XJCML.pen_requested);
}

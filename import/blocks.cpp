// Block definitions into block files and paper-space sub-drawings: the
// block-file folder of a read, the block start and end, the empty-block test
// and the correction of the session's layout indexes.
#include "import/blocks.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <string>

#include "database/counters.h"
#include "database/engine_bridges.h"
#include "database/work_folder_names.h"
#include "dwgread/block_table.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_walk.h"
#include "dwgread/layouts.h"
#include "dwgread/reader_settings.h"
#include "dwgread/upcalls.h"
#include "files/drawing_front_end.h"
#include "files/drawing_stream.h"
#include "files/record_layer.h"
#include "import/builders.h"
#include "import/dxf_state.h"
#include "import/header_section.h"
#include "import/import_driver.h"
#include "import/upcalls.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_data_files.h"
#include "runtime/engine_messages.h"
#include "runtime/engine_paths.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

DxfDefsBlock DXFDEFS;

namespace {

constexpr int32_t kBlockFileChannel = 13;

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Creates the folder (relative to the work folder) unless it exists; 0 on
// success. A nested folder gets its parent first.
int32_t make_folder(const std::string& folder) {
  const size_t slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    const int32_t parent = make_folder(folder.substr(0, slash));
    if (parent != 0) return parent;
  }
  FixedText<256> path(folder);
  int32_t error = 0;
  ADDWFD0(path, error);
  if (error != 0) return 1;
  put_cstring(1, path.str().c_str());
  make_df3_folder(error);
  return error;
}

// The folder recorded for the drawing slot in section "SubHist" of the user
// ini, where the Windows layer looks it up again.
void record_folder(int32_t number) {
  if (user_ini_path().empty()) return;
  const std::string key = std::to_string(IDX_CUR_HIST());
  ini_set_file(user_ini_path().c_str());
  ini_set_section("SubHist");
  ini_write_string(key.c_str(), std::to_string(number).c_str());
}

// A paper-space block goes into the next paper-space sub-drawing. Returns the
// block state: -7 written, -3 dropped (no current layout, or no room left).
int32_t store_paper_space_block(int32_t closed_by_reader) {
  DXF.layouts_present = 1;
  if (DXFDEFS.layout_subdrawings >= kPaperSubdrawingsMax || DXF.layout_count >= kLayoutsMax) {
    ctrace_printf("paper-space layout dropped: %d sub-drawings, %d layouts already\n", DXFDEFS.layout_subdrawings,
                  DXF.layout_count);
    return kBlockStateEmpty;
  }
  ++DXF.layout_count;
  ++DXFDEFS.layout_subdrawings;
  int32_t subdrawing = DXFDEFS.layout_subdrawings, sequence = DXF.layout_count, slot = IDX_CUR_HIST(), index = 0;
  set_layout_subdrawing(subdrawing, sequence, slot, index);
  if (subdrawing == -1) {
    --DXF.layout_count;
    --DXFDEFS.layout_subdrawings;
    return kBlockStateEmpty;
  }
  // The layout's own sheet: its LAYOUT object's limits, or for the layout
  // the drawing was saved on (whose block the reader closes) the header's
  // paper-space limits.
  double own[4];
  if (current_layout_limits(own)) {
    XJCONT.limits[0] = own[2];
    XJCONT.limits[1] = own[0];
    XJCONT.limits[2] = own[3];
    XJCONT.limits[3] = own[1];
  } else if (closed_by_reader != 0 && DXFHDR.plimits_flag != 0) {
    XJCONT.limits[0] = DXFHDR.plimits[2];
    XJCONT.limits[1] = DXFHDR.plimits[0];
    XJCONT.limits[2] = DXFHDR.plimits[3];
    XJCONT.limits[3] = DXFHDR.plimits[1];
  }
  FixedText<8> name(std::to_string(subdrawing).substr(0, 8));
  const int32_t file_number = (subdrawing - 1) / kPaperSubdrawingsPerFile + 1;
  FixedText<256> file("PSPACE" + std::to_string(file_number) + ".DTA");
  int32_t error = 0;
  VW_WRITE_DTA(file, name, error);
  if (error != 0) ctrace_printf("paper-space sub-drawing %d not written (%d)\n", subdrawing, error);
  session_layout_index(slot, DXF.layout_count) = index;
  if (DXF.dwf != 0)
    session_current_layout(slot) = 1;
  else if (closed_by_reader != 0)
    session_current_layout(slot) = DXF.layout_count;
  return kBlockWritten;
}

// Writes the entities added since the block start as the block file; the
// writer's status.
int32_t write_block_file(const std::string& path) {
  FixedText<256> name(path);
  // A name the engine's file names cannot hold, or a file name longer than
  // the system allows, is refused before anything is written: cut to fit, it
  // would write another file, perhaps another block's.
  const size_t slash = path.find_last_of('/');
  const size_t file_name = path.size() - (slash == std::string::npos ? 0 : slash + 1);
  if (path.size() > size_t(name.size()) || file_name > NAME_MAX) {
    ctrace_printf("write_block_file: the block file name is too long (%zu characters): %s\n", path.size(),
                  path.c_str());
    int32_t reported = 0, io_status = ENAMETOOLONG;
    CKF_ERR(reported, io_status, name);
    return 1;
  }
  int32_t error = 0;
  FOUTP1_13(name, error);
  if (error != 0) return error;  // the open reported why
  int32_t start = 0;
  UBEGIN(start);
  int32_t status = 0;
  UWRIT9(status);
  engine_channel_close(kBlockFileChannel, false);
  return status;
}

}  // namespace

std::string safe_block_file_base(std::string_view base) {
  std::string out;
  out.reserve(base.size());
  for (size_t i = 0; i < base.size(); ++i) {
    const char c = base[i];
    if (c == '/' || c == '\\') {
      out += '_';
    } else if (c == '.' && i + 1 < base.size() && base[i + 1] == '.') {
      out += "__";
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string block_file_path(int32_t kind, int32_t n) {
  FixedText<256> base;
  int32_t length = 0, status = 0;
  GETDXF_DF3NAME(base, length, kind, n, status);
  return std::string(DXFDEFS.folder.view().substr(0, size_t(DXFDEFS.folder_length))) +
         safe_block_file_base(base.str());
}

void MAKE_DF3_SUBDIR(int32_t& error) {
  error = 0;
  std::string folder;
  if (DXF.xref_folder_counter == 0) {
    int32_t position = 0, slot = 0;
    CURRENT_DRAWING(position, slot);
    DXFDEFS.folder_number = 0;
    if (position != 0) DXFDEFS.folder_number = ++DXFDEFS.folder_counter;
    record_folder(DXFDEFS.folder_number);
    folder = std::to_string(DXFDEFS.folder_number);
    error = make_folder(folder);
  }
  if (error == 0 && DXFXREFS.translating != 0) {
    if (get_xrefs_cache_flag() == 1) {
      folder = "XREF/" + std::to_string(DXFXREFS.cache_number);
    } else {
      ++DXF.xref_folder_counter;
      folder = std::to_string(DXFDEFS.folder_number) + "/" + std::to_string(DXF.xref_folder_counter);
    }
    error = make_folder(folder);
  } else if (error == 0 && DXF.xref_folder_counter > 0) {
    folder = std::to_string(DXFDEFS.folder_number);
    error = make_folder(folder);
  }
  if (error != 0) {
    FixedText<256> name(folder);
    ADDWFD0(name);
    int32_t id = 1228, length = int32_t(name.str().size());
    CERR2(id, name, length);
    error = 1;
    return;
  }
  // Kept relative to the work folder: the drawing's files move with it.
  FixedText<256> path(folder + "/");
  ADDWFD0(path);
  std::string full = path.str();
  const std::string work(engine_folder(XJPAWD.work_dir, XJPAWD.work_dir_len));
  if (!work.empty() && upper(full).compare(0, work.size(), upper(work)) == 0) full = full.substr(work.size());
  DXFDEFS.folder.assign(full);
  DXFDEFS.folder_length = int32_t(full.size());
}

void DXFIN_BLOCK_START(int32_t& n, int32_t& status) {
  status = 0;
  DXFDEFS.block = n;
  if (DXF.in_block != 0) {
    status = 1;
    return;
  }
  int32_t kind = 17, length = 0, got = 0;
  GETDXF_DF3NAME(DXF.block_file, length, kind, n, got);
  int32_t block = n, paper = 0;
  dxfin_block_start(block, paper, got);
  if (block == -1) {
    DXF.block_file.ref().fill_blank();
    status = 1;
    return;
  }
  DXFDEFS.paper_space = paper;
  int32_t slot = 1, size = DXFDEFS.block_name.size();
  RETRIEVE_C_STRING_LEN(slot, DXFDEFS.block_name, size, DXFDEFS.block_name_length);
  LASTDU();
  int32_t mode = 1;
  CHANGB(mode);
  DXF.in_block = 1;
}

void DXFIN_BLOCK_END(int32_t& status) {
  status = 0;
  if (DXF.in_block == 0) {
    DXF.block_file.ref().fill_blank();
    status = 1;
    return;
  }
  const int32_t closed_by_reader = take_synthetic_endblk_flag();
  DXFIN_DEL_PTS();
  const std::string path = std::string(DXFDEFS.folder.view().substr(0, size_t(DXFDEFS.folder_length))) +
                           safe_block_file_base(DXF.block_file.str()) + ".DF3";
  int32_t state = kBlockWritten;
  if (BLOCK_EMPTY() == 1) {
    state = kBlockStateEmpty;
    if (DXFDEFS.paper_space != 0) {
      int32_t index = 0;
      match_layout_block(index);
    }
  } else if (DXFDEFS.paper_space != 0) {
    state = store_paper_space_block(closed_by_reader);
  } else {
    status = write_block_file(path);
  }
  set_block_subdrawing(DXFDEFS.block, state);
  // Fonts first met inside the block stay loaded for the rest of the read.
  DXFDEFS.saved_fonts = XJCONT.font_count;
  int32_t mode = 2;
  CHANGB(mode);
  LASTDX();
  DXF.block_file.ref().fill_blank();
  XJCONT.font_count = DXFDEFS.saved_fonts;
  DXF.in_block = 0;
  DXFDEFS.paper_space = 0;
}

void abandon_block_definition() {
  if (DXF.in_block == 0) return;
  const int32_t fonts = XJCONT.font_count;
  int32_t mode = 2;
  CHANGB(mode);
  LASTDX();
  XJCONT.font_count = fonts;
  DXF.block_file.ref().fill_blank();
  DXF.in_block = 0;
  DXFDEFS.paper_space = 0;
}

int32_t BLOCK_EMPTY() {
  const bool no_points = XJCONT.highest[0] < XJCONT.block_start[0];
  const bool no_symbols = XJCONT.highest[4] < XJCONT.block_start[4];
  return no_points && no_symbols ? 1 : 0;
}

void UPDATE_IDXCLAYOUTS(int32_t& n) {
  const int32_t slot = IDX_CUR_HIST();
  for (int32_t layout = 1; layout <= n && layout <= kLayoutsMax; ++layout) --session_layout_index(slot, layout);
}

// The engine's graphics around a drawing's life: a new page before a full
// redraw, the close at program end (files and arrays), and the opening of
// files for direct access with the report of a failed open.
#include <cerrno>
#include <string>

#include "database/record_stores.h"
#include "database/upcalls.h"
#include "graphics/device_entries.h"
#include "graphics/kernel.h"
#include "graphics/upcalls.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_messages.h"
#include "runtime/int_stacks.h"
#include "runtime/paged_store.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {
int32_t skip_new_page = 0;  // one-shot: set by the colour toggle
}  // namespace

void skip_next_new_page() { skip_new_page = 1; }

void NEWPAG() {
  if (IN_REFSYM() != 0 || drawing_to_image() != 0) return;
  if (skip_new_page != 0) {
    skip_new_page = 0;
    return;
  }
  int32_t target = IGETVP();
  int32_t view = 1;
  SELVP(view);
  if (canvas_colour_pending() == 1) {
    int32_t mode = 0, no_write = 1;
    set_canvas_colour_f(mode, no_write);
  }
  CLRVP(view);
  int32_t one = 1, solid = 0, normal = 0, reset = -999;
  GLINWD(one);
  LINSTY(solid);
  LINMOD(normal);
  SELVP(target);
  STLNCL(reset);
  flush_drawing();
  if (print_running() == 0) {
    int32_t flags = 0, exists = 0;
    save_background(flags, exists);
  }
}

void FREE_BLOCK_ARRAYS() {
  for (int32_t i = 1; i <= block_table_count(); ++i) {
    BlockTableRecord& record = block_table_record(i);
    if (record.display_list != nullptr) parray_free(record.display_list);
    if (record.second != nullptr) parray_free(record.second);
  }
  free_block_table();
}

void FREE_ARRAYS() {
  pnt_store_free();
  free_database_stores();
  FREE_BLOCK_ARRAYS();
  parray_free(block_list_store());
  reset_block_list_counters();
  free_line_type_store();
}

void FINITT(int32_t& flag) {
  close_channel(13, 0);
  if (flag == 1) {
    int32_t on = 1, off = 0, folders = 240;
    HOURGLASS(on);
    clean_temp_folders(folders);
    HOURGLASS(off);
  }
  close_channel(5, 1);
  close_channel(10, 1);
  FREE_ARRAYS();
  istacks_free();
}

void CKF_ERR(int32_t& status, int32_t& io_status, TextRef name) {
  status = 0;
  if (io_status == 0) return;
  status = 1;
  int32_t heading = 1146;  // "Error on opening file: "
  if (io_status == ENOENT) {
    int32_t one = 1, not_found = 2369, bell = 1;  // "File Not Found"
    C_MSG_FN(one, not_found, bell, name, heading);
    int32_t code_only = -1, quiet = 0;
    C_MSG_FN(code_only, io_status, quiet, name, heading);
  } else if (io_status == EACCES || io_status == EROFS) {
    if (writing_xref_block_file() != 0) return;
    int32_t one = 1, read_only = 2355, bell = 3;  // "File or folder is Read Only"
    C_MSG_FN(one, read_only, bell, name, heading);
  } else {
    int32_t code_only = -1, bell = 1;
    C_MSG_FN(code_only, io_status, bell, name, heading);
  }
}

void SHOPEN_DIRECT(int32_t& channel, TextRef name, int32_t&, int32_t& status) {
  status = 0;
  close_channel(channel, 0);
  const std::string path = name.str();
  int32_t io_status = open_channel_existing(channel, path);
  // Unless the drawing files are being updated, a file that may only be read
  // is opened for reading.
  if ((io_status == EACCES || io_status == EROFS) && drawing_files_read_write() == 0 &&
      engine_channel_open(channel, path, "rb") != nullptr) {
    io_status = 0;
  }
  if (io_status != 0) CKF_ERR(status, io_status, name);
}

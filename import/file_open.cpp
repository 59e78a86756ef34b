// Opening a DWG or DXF file for the import: the name from the Windows layer,
// the version peek, the size check with its messages, and the open through
// the reader. The reader reads every version itself, so the conversion step
// makes no copy: a file it refuses ends with its message and 1146.
#include <algorithm>
#include <string>

#include "database/engine_bridges.h"
#include "dwgread/item_stream.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_file_names.h"
#include "dwgread/dxf_version.h"
#include "import/dxf_state.h"
#include "import/import_driver.h"
#include "import/import_state.h"
#include "runtime/engine_messages.h"
#include "runtime/file_tests.h"
#include "runtime/string_slots.h"
#include "runtime/text_length.h"

namespace {

int32_t trimmed_length(TextRef name) {
  int32_t n = name.size(), length = 0;
  STRIP(name, n, length);
  return length;
}

void name_into_slot1(TextRef name) {
  int32_t slot = 1;
  ASSIGN_C_STRING(slot, name);
}

// After a failed open: the progress bar off and drawing to the window back on
// unless references wait or are being translated.
void end_failed_open() {
  int32_t off = 0;
  VW_SHOW_PROGRESS_BAR(off);
  if (DXFXREFS.need_translation == 0 && DXFXREFS.translating == 0) SET_NO_DRA_W(off);
}

void report_open_error(TextRef name) {
  int32_t id = 1146, length = trimmed_length(name);
  CERR2(id, name, length);
}

}  // namespace

void GET_DXFDWG_FNAM(TextRef name, int32_t& length) {
  DB_GET_FNAME(name, length);
  TextRef target = XJFNAM.dwg != 0 ? XJFNAM.dwg_name.ref() : XJFNAM.dxf_name.ref();
  target.assign(name.prefix(length));
  name_into_slot1(target);
  copy_dxf_name_to_engine();
}

void PEEK_DXFDWG_ACADVER(int32_t& version) {
  version = 8;
  if (XJFNAM.dwg == 0) {
    int32_t on = 1;
    HOURGLASS(on);
    name_into_slot1(XJFNAM.dxf_name);
    int32_t code = 8;
    peek_dxf_version(code);
    if (code == -1) {
      // A DWG under a DXF name: it is read as the DWG it is.
      XJFNAM.dwg_name = XJFNAM.dxf_name;
      XJFNAM.dwg = 1;
    } else {
      version = code;
    }
  }
  if (XJFNAM.dwg != 0) {
    name_into_slot1(XJFNAM.dwg_name);
    RDWG_ACAD_VER(version);
  }
  DXF.version_code = version;
}

void CONVERT_TO_ACAD2000(int32_t& audit, int32_t& status) {
  TextRef name = name_to_read();
  name_into_slot1(name);
  convert_to_acad2000(audit, status);
  if (status != 0) return;
  // The reader names the file it will read in slot 1: the file itself, as no
  // copy is made; another name would be a copy to read as a DWG.
  const std::string read = get_cstring(1);
  if (read.empty() || read == name.str()) return;
  XJFNAM.dwg = 1;
  XJFNAM.dwg_name.assign(read);
}

void SET_DXF_DWG_READ_METHOD(int32_t& options, int32_t& status) {
  status = 0;
  if (DXF.merge != 0) return;
  if ((options & kImportExplode) == 0) {
    int32_t version = 8;
    PEEK_DXFDWG_ACADVER(version);
  }
  CONVERT_TO_ACAD2000(DXF.audit, status);
}

int32_t IFILE_LEN(TextRef name, int32_t& length) {
  const std::string path(name.prefix(length));
  std::string real = find_real_case(path);
  if (real.empty()) return 0;
  return static_cast<int32_t>(std::min<int64_t>(file_size(real), INT32_MAX));
}

void OPEN_DXF_DWG_FOR_READ(int32_t& options, int32_t& status) {
  status = 0;
  TextRef name = name_to_read();
  int32_t length = trimmed_length(name);
  const int32_t size = IFILE_LEN(name, length);
  if ((XJFNAM.dwg == 0 && size < 10) || (XJFNAM.dwg != 0 && size < 1200)) {
    end_failed_open();
    int32_t count = 3, first = 3181, bell = 1;
    C_MSG(count, first, bell);
    status = 1;
    return;
  }
  if (DXF.file_open == 0) {
    SET_DXF_DWG_READ_METHOD(options, status);
    if (status != 0) {
      // The reader refused the file's version and said why.
      end_failed_open();
      report_open_error(name_to_read());
      return;
    }
    if (DXF.dwf == 0) {
      int32_t id = 1230;
      C_PRT1S(id, name_to_read());
    }
  }
  name = name_to_read();
  name_into_slot1(name);
  if (DXF.file_open != 0) {
    DXF.file_open = 0;
  } else {
    CLOSE_DXF_DWG();
    rwdg_open(status);
  }
  if (status != 0) {
    end_failed_open();
    report_open_error(name);
    return;
  }
  if (DXF.merge == 0) {
    name_into_slot1(name);
    set_diesel_vars_for_open();
  }
}

void CLOSE_DXF_DWG() {
  rwdg_close();
  DXF.file_open = 0;
}

#pragma once
// Test helper: the native files' state as the program starts it, and the
// drawing database as a clear leaves it with the fakes of the folders above
// the files (as the files' tests link them) reset; no GoogleTest, so that the
// fuzz targets of the native files start each input as the tests start each
// case.
#include <string>

#include "database/attributes.h"
#include "database/testing/empty_database.h"
#include "database/text_store.h"
#include "display/block_references.h"
#include "display/fakes/display_services_fakes.h"
#include "files/drawing_file_state.h"
#include "files/fakes/files_upcall_fakes.h"
#include "files/insert_transform.h"
#include "files/table_maps.h"
#include "runtime/engine_paths.h"

// Work files go to folder (ending in "/"); no block is read, no file open.
inline void start_native_files(const std::string& folder) {
  XJPAWD = XjPawdBlock{};
  XJPAWD.work_dir.assign(folder);
  XJPAWD.work_dir_len = static_cast<int32_t>(folder.size());
  UFINIT();
  XJFERR.status = 0;
  XJBLCK.block_state = 0;
  XJBLCK.record_cache = nullptr;
  XJBLCK.cache_record_no = 0;
  REFDRAW.in_ref_flag = 0;
  XJBLCK.ref_drawing = 0;
}

inline void start_native_test_database() {
  start_empty_database();
  reset_text_store();
  // The attribute names and chains as the clear leaves them: names a read
  // registered would otherwise shift the keys of the next case's attributes.
  XJLPTX = XjLptxBlock{};
  XJNGNM = XjNgnmBlock{};
  XJTRAN = XjTranBlock{};
  READWRT = ReadWrtBlock{};
  UWRITE_COM = UwriteComBlock{};
  g_import_fakes_for_files = ImportFakesForFiles{};
  fake_display_services().circle_extents.clear();
  g_markup_text_extraction = 0;
  g_markup_fakes_for_files = MarkupFakesForFiles{};
  g_views_fakes_for_files = ViewsFakesForFiles{};
  g_inquiry_fakes_for_files = InquiryFakesForFiles{};
  g_showing_layout = 0;
}

inline void end_native_test_database() {
  free_text_store();
  end_empty_database();
}

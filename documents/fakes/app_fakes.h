#pragma once
// What the documents' fakes of the frame record.
#include <cstdint>
#include <string>
#include <vector>

struct DocumentsAppFakes {
  std::vector<std::string> recent;  // paths put on top of the recently used files
  int32_t queue_cleared = 0;        // times the open queue was emptied
  std::vector<std::string> queued;  // paths queued for opening
  std::vector<int32_t> recovered;   // the recover mark each was queued with
  std::string page_field;           // "page / count" while the page field shows
  int32_t find_text_resets = 0;     // times the Find Text matches were forgotten
  int32_t black_canvas = 1;         // the black-canvas flag
  int32_t frame_refreshes = 0;      // refresh_frame_colours calls
  int32_t german = 0, french = 0;   // the distributor edition
  int32_t menu_shown = 1;           // the menu bar
  int32_t recent_built = -1;        // entries of the last rebuild of the recent files
  int32_t recent_removed_from = -1; // index from which recent entries were removed last
  int32_t quits = 0;                // shut-downs asked for
  int32_t queue_room = 100;           // places the open queue can still reserve
  std::vector<int32_t> rewound;       // places reserved ahead of the waiting paths
  std::vector<std::string> refilled;  // paths put into the reserved places
};
extern DocumentsAppFakes documents_app_fakes;

#pragma once
// What the documents' fakes of the frame, the mark-ups and the point import
// record for the customer-edition commands.
#include <cstdint>
#include <string>
#include <vector>

struct EditionFakes {
  int32_t edition = 0;                // the customer edition
  std::string ini_path;               // the edition ini
  std::vector<std::string> calls;     // "check first last check", "running 1", "repost", ...
  std::string imported;               // string slot 1 when the point import ran
  int32_t import_status = 0;          // what the point import reports
  int32_t import_active_seen = -1;    // the edition import flag while it ran
};
extern EditionFakes edition_fakes;

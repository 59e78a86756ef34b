// PROVISIONAL: import/ stand-in: the drawing import's hyperlinks replace it.
// The hyperlink entity list of the drawing and its temporary copy, entries
// 0..count - 1 of kind and entity number (a point as kind 7).
#include <utility>
#include <vector>

#include "database/upcalls.h"
#include "files/upcalls.h"

namespace {
std::vector<std::pair<int32_t, int32_t>> entries;
std::vector<std::pair<int32_t, int32_t>> copies;
}  // namespace

int32_t hyperlink_count() { return static_cast<int32_t>(entries.size()); }
void reset_hyperlink_count() { entries.clear(); }

void STORE_HYPER_ENT(int32_t& kind, int32_t& n) { entries.emplace_back(kind == 1 ? 7 : kind, n); }

void GET_HYPER_ENT(int32_t& i, int32_t& kind, int32_t& n) {
  kind = n = 0;
  if (i < 0 || i >= hyperlink_count()) return;
  kind = entries[static_cast<size_t>(i)].first;
  n = entries[static_cast<size_t>(i)].second;
}

void GET_HYPER_ENT_TMP(int32_t& i, int32_t& kind, int32_t& n) {
  kind = n = 0;
  if (i < 0 || i >= static_cast<int32_t>(copies.size())) return;
  kind = copies[static_cast<size_t>(i)].first;
  n = copies[static_cast<size_t>(i)].second;
}

void STORE_HYPER_ENT_TMP(int32_t& i, int32_t& kind, int32_t& n) {
  if (i < 0 || i >= 20000000) return;
  if (static_cast<size_t>(i) >= copies.size()) copies.resize(static_cast<size_t>(i) + 1);
  copies[static_cast<size_t>(i)] = {kind, n};
}

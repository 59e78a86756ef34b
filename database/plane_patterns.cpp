// The per-plane store of a hatch's own pattern lines: a map from plane
// number to its families, holding only the planes that have some, since most
// planes (fills, wipe-outs, engine patterns) have none.
#include "database/plane_patterns.h"

#include <cmath>
#include <unordered_map>

namespace {

std::unordered_map<int32_t, std::vector<PatternFamily>>& pattern_store() {
  static std::unordered_map<int32_t, std::vector<PatternFamily>> store;
  return store;
}

bool finite_family(const PatternFamily& f) {
  for (int32_t i = 0; i < 3; ++i)
    if (!std::isfinite(f.base[i]) || !std::isfinite(f.direction[i]) || !std::isfinite(f.offset[i])) return false;
  for (double d : f.dashes)
    if (!std::isfinite(d)) return false;
  return true;
}

}  // namespace

void set_plane_pattern(int32_t n, std::vector<PatternFamily> families) {
  std::vector<PatternFamily> kept;
  for (PatternFamily& f : families) {
    if (kept.size() == kMaxPatternFamilies) break;
    if (f.dashes.size() > kMaxPatternDashes) f.dashes.resize(kMaxPatternDashes);
    if (finite_family(f)) kept.push_back(std::move(f));
  }
  if (kept.empty()) {
    forget_plane_pattern(n);
    return;
  }
  pattern_store()[n] = std::move(kept);
}

const std::vector<PatternFamily>* plane_pattern(int32_t n) {
  const auto& store = pattern_store();
  if (store.empty()) return nullptr;
  const auto it = store.find(n);
  return it == store.end() ? nullptr : &it->second;
}

void forget_plane_pattern(int32_t n) {
  auto& store = pattern_store();
  if (!store.empty()) store.erase(n);
}

void clear_plane_patterns() { pattern_store().clear(); }

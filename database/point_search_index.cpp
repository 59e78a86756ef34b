#include "database/point_search_index.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/paged_store.h"

namespace {

// Grids kept at once (one per cell size in use; the least used goes first).
constexpr size_t kMaxGrids = 3;
// A range up to this many points gets its grid at once.
constexpr int64_t kBuildAtOnce = 256;
// Most cells one search visits; beyond that a plain walk is the better choice.
constexpr double kMaxCellsPerSearch = 64;
// Cell sizes are powers of two between these exponents.
constexpr int32_t kMinExponent = -1000;
constexpr int32_t kMaxExponent = 1000;
// Cell numbers are clamped here (far-out points share the border cells).
constexpr double kCellLimit = 4.0e18;

struct CellKey {
  int64_t x, y, z;
  bool operator==(const CellKey&) const = default;
};

// Monotonic in v: a point between two values lies in a cell between theirs.
int64_t cell_of(double v, double inv) {
  double c = std::floor(v * inv);
  if (c > kCellLimit) c = kCellLimit;
  if (c < -kCellLimit) c = -kCellLimit;
  return static_cast<int64_t>(c);
}

uint64_t hash_of(const CellKey& k) {
  uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  h ^= static_cast<uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
  return h ^ (h >> 31);
}

// Cubic cells of side 2^exponent: an open-addressed table from a cell to the
// last point entered in it, and per point the point entered before it in the
// same cell (0 ends a cell's chain; point numbers start at 1).
class Grid {
 public:
  Grid(int32_t exponent, int32_t first) : exponent_(exponent), inv_(std::ldexp(1.0, -exponent)), first_(first) {}

  int32_t exponent() const { return exponent_; }
  double inv() const { return inv_; }
  uint64_t last_use = 0;

  void add(int32_t n, double x, double y, double z) {
    size_t slot = static_cast<size_t>(n - first_);
    if (before_.size() <= slot) before_.resize(slot + 1, 0);
    // A point with a coordinate that is not finite is never within reach.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    if ((used_ + 1) * 2 > keys_.size()) grow();
    CellKey key{cell_of(x, inv_), cell_of(y, inv_), cell_of(z, inv_)};
    size_t i = find(key);
    if (heads_[i] == 0) {
      keys_[i] = key;
      ++used_;
    }
    before_[slot] = heads_[i];
    heads_[i] = n;
  }

  void collect(const CellKey& key, std::vector<int32_t>& out) const {
    if (keys_.empty()) return;
    for (int32_t n = heads_[find(key)]; n != 0; n = before_[static_cast<size_t>(n - first_)]) out.push_back(n);
  }

 private:
  size_t find(const CellKey& key) const {
    size_t mask = keys_.size() - 1;
    size_t i = static_cast<size_t>(hash_of(key)) & mask;
    while (heads_[i] != 0 && !(keys_[i] == key)) i = (i + 1) & mask;
    return i;
  }

  void grow() {
    std::vector<CellKey> keys = std::move(keys_);
    std::vector<int32_t> heads = std::move(heads_);
    size_t size = std::max<size_t>(64, keys.size() * 2);
    keys_.assign(size, CellKey{});
    heads_.assign(size, 0);
    for (size_t j = 0; j < keys.size(); ++j) {
      if (heads[j] == 0) continue;
      size_t i = find(keys[j]);
      keys_[i] = keys[j];
      heads_[i] = heads[j];
    }
  }

  int32_t exponent_;
  double inv_;
  int32_t first_;
  size_t used_ = 0;
  std::vector<CellKey> keys_;
  std::vector<int32_t> heads_;
  std::vector<int32_t> before_;
};

struct Index {
  bool started = false;
  int32_t first = 1;     // the block start the grids cover
  int32_t upto = 0;      // the highest point number the grids hold
  uint64_t writes = 0;   // the point store's write count when last in step
  std::vector<Grid> grids;
  // Per cell size without a grid: the points walked since it could have been built.
  std::vector<std::pair<int32_t, int64_t>> debts;
  uint64_t clock = 0;
};
Index g_index;

void restart(int32_t first) {
  g_index.started = true;
  g_index.grids.clear();
  g_index.debts.clear();
  g_index.first = first;
  g_index.upto = first - 1;
  g_index.writes = pnt_store.writes;
}

// Enters points from..to of the store into the grid.
void fill(Grid& grid, int32_t from, int32_t to) {
  for (int32_t n = from; n <= to; ++n) {
    double x = 0, y = 0, z = 0;
    pnt_get(n, x, y, z);
    grid.add(n, x, y, z);
  }
}

// The exponent of the smallest power of two above 2 eps.
int32_t exponent_for(double eps) {
  double span = 2.0 * eps;
  if (!(span > 0.0)) return kMinExponent;
  if (!(span < std::ldexp(1.0, kMaxExponent))) return kMaxExponent;
  return std::clamp(std::ilogb(span) + 1, kMinExponent, kMaxExponent);
}

// The grid with cells for eps, built now when that pays (null: walk instead).
Grid* grid_for(double eps, int32_t first, int32_t last) {
  int32_t exponent = exponent_for(eps);
  for (Grid& grid : g_index.grids)
    if (grid.exponent() == exponent) return &grid;
  auto debt = std::find_if(g_index.debts.begin(), g_index.debts.end(),
                           [&](const auto& d) { return d.first == exponent; });
  int64_t range = int64_t{last} - first + 1;
  int64_t owed = debt == g_index.debts.end() ? 0 : debt->second;
  if (range > kBuildAtOnce && owed < range) {
    if (debt == g_index.debts.end())
      g_index.debts.emplace_back(exponent, range);
    else
      debt->second += range;
    return nullptr;
  }
  if (debt != g_index.debts.end()) g_index.debts.erase(debt);
  if (g_index.grids.size() >= kMaxGrids) {
    auto oldest = std::min_element(g_index.grids.begin(), g_index.grids.end(),
                                   [](const Grid& a, const Grid& b) { return a.last_use < b.last_use; });
    g_index.grids.erase(oldest);
  }
  Grid& grid = g_index.grids.emplace_back(exponent, first);
  fill(grid, first, g_index.upto);
  return &grid;
}

// The cells a coordinate within reach of v may fall in: eps widened by far
// more than the rounding of the caller's distance test and of v - eps.
void cell_range(double v, double eps, double inv, int64_t& lo, int64_t& hi) {
  double m = eps + (std::fabs(v) + 2.0 * eps) * 1e-12;
  lo = cell_of(v - m, inv);
  hi = cell_of(v + m, inv);
}

}  // namespace

bool point_index_candidates(int32_t first, int32_t last, double x, double y, double z, double eps,
                            std::vector<int32_t>& out) {
  out.clear();
  if (!std::isfinite(eps)) return false;
  // Nothing is within a negative reach, nor of a coordinate that is not finite.
  if (first > last || eps < 0.0 || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return true;
  if (!g_index.started || g_index.first != first || g_index.writes != pnt_store.writes || g_index.upto > last)
    restart(first);
  if (g_index.upto < last) {
    for (Grid& grid : g_index.grids) fill(grid, g_index.upto + 1, last);
    g_index.upto = last;
  }
  Grid* grid = grid_for(eps, first, last);
  if (!grid) return false;
  grid->last_use = ++g_index.clock;

  double inv = grid->inv();
  int64_t lo[3], hi[3];
  cell_range(x, eps, inv, lo[0], hi[0]);
  cell_range(y, eps, inv, lo[1], hi[1]);
  cell_range(z, eps, inv, lo[2], hi[2]);
  double cells = 1.0;
  for (int i = 0; i < 3; ++i) cells *= static_cast<double>(hi[i] - lo[i]) + 1.0;
  if (cells > kMaxCellsPerSearch) return false;
  for (int64_t cx = lo[0]; cx <= hi[0]; ++cx)
    for (int64_t cy = lo[1]; cy <= hi[1]; ++cy)
      for (int64_t cz = lo[2]; cz <= hi[2]; ++cz) grid->collect(CellKey{cx, cy, cz}, out);
  return true;
}

void point_index_added(int32_t n, uint64_t writes_before, double x, double y, double z) {
  if (!g_index.started || writes_before != g_index.writes || n != g_index.upto + 1 || n < g_index.first) return;
  for (Grid& grid : g_index.grids) grid.add(n, x, y, z);
  g_index.upto = n;
  g_index.writes = pnt_store.writes;
}

#include "geometry/sort.h"

#include <algorithm>
#include <cstring>

namespace {

// Partitions of at most this many elements are finished by selection.
constexpr int32_t kSelectionLimit = 11;
// Pending partitions; the larger part of each split waits, so depth stays
// below log2(N) + 1 and a partition that would push beyond is finished by
// selection.
constexpr int32_t kStackDepth = 15;

// Selection sort of elements l..r.
template <class Compare, class Swap>
void selection_sort(int32_t l, int32_t r, Compare& cmp, Swap& swap) {
  for (int32_t i = l; i < r; ++i) {
    int32_t k = i;
    for (int32_t j = i + 1; j <= r; ++j)
      if (cmp(j, k) < 0) k = j;
    if (k != i) swap(k, i);
  }
}

// Sorts elements 1..n; cmp(a, b) already includes the direction.
template <class Compare, class Swap>
void quicksort(int32_t n, Compare cmp, Swap swap) {
  int32_t stack_l[kStackDepth], stack_r[kStackDepth];
  int32_t depth = 0;
  stack_l[depth] = 1;
  stack_r[depth] = n;
  ++depth;
  while (depth > 0) {
    --depth;
    int32_t l = stack_l[depth], r = stack_r[depth];
    while (l < r) {
      if (r - l < kSelectionLimit) {
        selection_sort(l, r, cmp, swap);
        break;
      }
      // Median of three; the pivot is tracked by its index as it moves.
      int32_t p = (l + r) / 2 + 1;
      if (cmp(l, p) > 0) swap(l, p);
      if (cmp(p, r) > 0) {
        swap(p, r);
        if (cmp(l, p) > 0) swap(l, p);
      }
      int32_t i = l, j = r;
      do {
        // The bounds only matter for comparisons that are not a consistent
        // order (NaN keys); they never stop a scan early otherwise.
        do --j; while (j > l && cmp(j, p) > 0);
        do ++i; while (i < r && cmp(i, p) < 0);
        if (i < j) {
          swap(j, i);
          if (p == j) {
            p = i;
          } else if (p == i) {
            p = j;
          }
        }
      } while (i < j);
      if (i == j) {
        ++i;
        --j;
      }
      if (r - i < j - l) {
        stack_l[depth] = l;
        stack_r[depth] = j;
        l = i;
      } else {
        stack_l[depth] = i;
        stack_r[depth] = r;
        r = j;
      }
      ++depth;
      if (depth == kStackDepth) {
        selection_sort(l, r, cmp, swap);
        break;
      }
    }
  }
}

int32_t compare_doubles(double a, double b) { return a < b ? -1 : (a == b ? 0 : 1); }

int32_t compare_bytes(const char* a, const char* b, int32_t count) {
  for (int32_t c = 0; c < count; ++c) {
    unsigned char x = static_cast<unsigned char>(a[c]), y = static_cast<unsigned char>(b[c]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace

int32_t ICOMP(double* A, int32_t& N, int32_t& M, int32_t& key, int32_t& i, int32_t& j) {
  return compare_doubles(A[(i - 1) * M + (key - 1)], A[(j - 1) * M + (key - 1)]);
}

void SWOPA(double* A, int32_t& N, int32_t& M, int32_t& i, int32_t& j) {
  if (i == j) return;
  std::swap_ranges(A + (i - 1) * M, A + i * M, A + (j - 1) * M);
}

void QSORTR(double* A, int32_t& N, int32_t& M, int32_t& key, int32_t& direction) {
  if (N < 2 || M < 1 || key < 1 || key > M) return;
  const int32_t m = M, dir = direction;
  const double* keys = A + (key - 1);
  quicksort(
      N,
      [&](int32_t a, int32_t b) {
        return dir * compare_doubles(keys[(a - 1) * m], keys[(b - 1) * m]);
      },
      [&](int32_t a, int32_t b) { SWOPA(A, N, M, a, b); });
}

int32_t IJCOMP(TextRef names, int32_t& N, int32_t& L, int32_t& i, int32_t& j, int32_t& M) {
  int32_t count = std::clamp(L, 0, M);
  return compare_bytes(names.data() + (i - 1) * M, names.data() + (j - 1) * M, count);
}

void SWOPZZ(TextRef names, int32_t& N, int32_t& i, int32_t& j, int32_t& M) {
  if (i == j) return;
  char* base = names.data();
  std::swap_ranges(base + (i - 1) * M, base + i * M, base + (j - 1) * M);
}

void SORTER(TextRef names, int32_t& N, int32_t& L, int32_t& direction, int32_t& M) {
  if (M < 1) return;
  int32_t n = std::min(N, names.size() / M);
  if (n < 2) return;
  const int32_t dir = direction;
  quicksort(
      n, [&](int32_t a, int32_t b) { return dir * IJCOMP(names, n, L, a, b, M); },
      [&](int32_t a, int32_t b) { SWOPZZ(names, n, a, b, M); });
}

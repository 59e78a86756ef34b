#pragma once
// Entity kinds, entity ids and link-cell numbers.
//
// An entity id names any entity in one signed word: a line n, a curve
// 40,000,000 + n, a circle 60,000,000 + n, a symbol 80,000,000 + n, a plane
// 100,000,000 + n (a point is -n in selection lists only). Link cells are
// numbered (family - 1) x 20,000,000 + index in six families; the ids of
// curves, circles, symbols and planes coincide with that cell-style code.
#include <cstdint>

enum EntityKind : int32_t {
  kPoint = 1,
  kLine = 2,
  kCurve = 3,
  kCircle = 4,
  kSymbol = 5,
  kPlane = 6,
  kDrawOrder = 7,  // counter kind of draw-order entries
};

// Numbers per kind and per cell family.
constexpr int32_t kKindSpan = 20000000;
constexpr int32_t kMaxPerKind = kKindSpan;

constexpr int32_t kCurveIdBase = 40000000;
constexpr int32_t kCircleIdBase = 60000000;
constexpr int32_t kSymbolIdBase = 80000000;
constexpr int32_t kPlaneIdBase = 100000000;
constexpr int32_t kKind7IdBase = 120000000;

// Cell families 1..6 hold link cells; the last cell number that has a store.
constexpr int32_t kCellFamilies = 6;
constexpr int32_t kLastCell = kCellFamilies * kKindSpan - 1;  // 119,999,999
// Continuation cells are handed out from here after a clear (families 5, 6).
constexpr int32_t kFirstSpareCell = 80000001;

// Family of a cell-style code; n becomes its index within the family.
// Inline: every link cell written goes through it.
inline int32_t IEN_TYPE(int32_t& code, int32_t& n) {
  const int32_t c = code;
  n = c % kKindSpan;
  return c / kKindSpan + 1;
}

// Kind and number of an entity id by range test (highest offset first): above
// 100,000,000 plane, above 80,000,000 symbol, above 60,000,000 circle, above
// 40,000,000 curve, else line. Returns the kind; n is the number. Inline:
// every user of a point met in a walk goes through it.
inline int32_t entity_kind_of_id(int32_t id, int32_t& n) {
  if (id > kPlaneIdBase) {
    n = id - kPlaneIdBase;
    return kPlane;
  }
  if (id > kSymbolIdBase) {
    n = id - kSymbolIdBase;
    return kSymbol;
  }
  if (id > kCircleIdBase) {
    n = id - kCircleIdBase;
    return kCircle;
  }
  if (id > kCurveIdBase) {
    n = id - kCurveIdBase;
    return kCurve;
  }
  n = id;
  return kLine;
}

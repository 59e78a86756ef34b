/*
 * Reads and writes single entries of eight integer lists, with one store word for each reader and
 * writer pair. The functions differ only in that word: all pass through get or put, which hold the
 * entry number to 0..kMaxPerKind. The same n in two maps therefore names two separate entries.
 */
#include "database/renumber_maps.h"

#include "database/entity_ids.h"
#include "database/record_stores.h"

namespace {

// A null store handle also reads as 0, so a 0 does not tell a missing store from an entry never
// written.
int32_t get(int32_t word, int32_t n) { return checked_ilist_get(word, n, kMaxPerKind); }
void put(int32_t word, int32_t n, int32_t v) { checked_ilist_put(word, n, kMaxPerKind, v); }

}  // namespace

int32_t NEWPT(int32_t& n) { return get(store_word::kMapPoints, n); }
void PNEWPT(int32_t& n, int32_t& v) { put(store_word::kMapPoints, n, v); }
int32_t NEWLN(int32_t& n) { return get(store_word::kMapLines, n); }
void PNEWLN(int32_t& n, int32_t& v) { put(store_word::kMapLines, n, v); }
int32_t NEWCR(int32_t& n) { return get(store_word::kMapCircles, n); }
void PNEWCR(int32_t& n, int32_t& v) { put(store_word::kMapCircles, n, v); }
int32_t NEWCU(int32_t& n) { return get(store_word::kMapCurves, n); }
void PNEWCU(int32_t& n, int32_t& v) { put(store_word::kMapCurves, n, v); }
int32_t NEWPL(int32_t& n) { return get(store_word::kMapPlanes, n); }
void PNEWPL(int32_t& n, int32_t& v) { put(store_word::kMapPlanes, n, v); }
int32_t NEWST(int32_t& n) { return get(store_word::kMapSymbols, n); }
void PNEWST(int32_t& n, int32_t& v) { put(store_word::kMapSymbols, n, v); }
int32_t NEWS1(int32_t& n) { return get(store_word::kSymbolMap2, n); }
void PNEWS1(int32_t& n, int32_t& v) { put(store_word::kSymbolMap2, n, v); }
int32_t ISCR0(int32_t& n) { return get(store_word::kScratchMap, n); }
void PISCR0(int32_t& n, int32_t& v) { put(store_word::kScratchMap, n, v); }

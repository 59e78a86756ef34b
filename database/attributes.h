#pragma once
// Non-graphic attributes: key/value pairs chained to any entity (kinds 1 point
// .. 6 plane, and 7 draw-order entries). A key holds either an integer or a
// text; texts live in the text store.
//
// Each attribute is one four-word cell (key word, value, aux, next). The key
// word is the key for a text value and key + 10000 for an integer value; a
// text's value is its text-store page and aux its reference. The chain of
// entity n of a kind starts at its head cell, base(kind) + n, and ends with
// an all-zero cell; new cells come from one running counter in the kind-7
// store and are never reused until the database is cleared.
#include <cstdint>

#include <string_view>

#include "runtime/fixed_text.h"

inline constexpr int32_t kNgaKinds = 7;
inline constexpr int32_t kNgaIntegerOffset = 10000;
inline constexpr int32_t kNgaNameCount = 1024;   // names the table holds
inline constexpr int32_t kNgaNameSize = 32;      // characters per name field
inline constexpr int32_t kNgaFirstReservedKey = 1000;
inline constexpr int32_t kNgaMaxListedKeys = 256;

// Chain bases of kinds 1..7, the next free cell, the number of names.
struct XjLptxBlock {
  int32_t base[kNgaKinds] = {0, 20000000, 40000000, 60000000, 80000000, 100000000, 120000000};
  int32_t next_free = 120000000;
  int32_t name_count = 0;
};
extern XjLptxBlock XJLPTX;

// The attribute name table: the name of key k (1..1024) is entry k; the first
// `significant` characters are shown.
struct XjNgnmBlock {
  char names[kNgaNameCount][kNgaNameSize];
  int32_t significant = 20;

  XjNgnmBlock();
  // Entry k (1..1024), 32 characters.
  TextRef name(int32_t k) { return TextRef(names[k - 1], kNgaNameSize); }
};
extern XjNgnmBlock XJNGNM;

// Sets integer attribute key to ival (replacing a text or integer value).
void IPUTNGA(int32_t& kind, int32_t& n, int32_t& key, int32_t& ival);
// Sets text attribute key to text(1:len); texts are cut to 255 characters.
// len 0 stores nothing for an absent key and empties a present one. The
// text passes through the string work area.
void PUTNGA(int32_t& kind, int32_t& n, int32_t& key, TextRef text, int32_t& len);
// The value as text (an integer as its digits) with its length. Nothing is
// written when the key is absent, or for an inactive point or an inactive,
// deleted or hidden plane.
void GETNGA(int32_t& kind, int32_t& n, int32_t& key, TextRef text, int32_t& len);
// GETNGA into a blank buffer, read as an integer.
int32_t IGETNGA0(int32_t& kind, int32_t& n, int32_t& key);
// The value word of the key's cell of entity n of the kind, 0 when absent
// (notfound 1). With mode 1 an inactive owner counts as absent.
int32_t IGETNGA(int32_t& kind, int32_t& n, int32_t& key, int32_t& mode, int32_t& notfound);
// The value word of the key's cell, 0 when absent; no activity test.
int32_t IGET_NGAVAL(int32_t& kind, int32_t& n, int32_t& key);
// Entity n of kind 1..6 is inactive, deleted or on a layer that is off.
bool G_INACTIV(int32_t& n, int32_t& kind);
// The keys of the entity's attributes in chain order, at most 256.
void INQNGT(int32_t& kind, int32_t& n, int32_t* keys, int32_t& count);
// Removes attribute key; an absent key changes nothing.
void DELETE_NGA(int32_t& kind, int32_t& n, int32_t& key);
// Removes all attributes of the entity (zeroes its head cell).
void DELETE_NGAS(int32_t& kind, int32_t& n);
// Gives entity `to` a copy of every attribute of entity `from` (same kind):
// integers as integers, texts as texts.
void COPY_NGAS(int32_t& kind, int32_t& from, int32_t& to);
// Writes every attribute of the entity as report lines (message line, or the
// collected report while collecting).
void DISPLAY_NGAS(int32_t& kind, int32_t& n, int32_t& mode);
// Writes one attribute whose value text (len characters) is in the string
// work area: the key's name (or "RESERVED NGA 1000=") and up to 137
// characters, then a continuation line for the rest. Mode 1 writes an empty
// line first.
void DISPLAY_NGA(int32_t& key, int32_t& len, int32_t& mode);
// The chain and its values written to the engine trace (a debugging aid).
void TRACE_NGAS(int32_t& kind, int32_t& n, int32_t& mode);
void TRACE_NGA(int32_t& key, int32_t& len, int32_t& mode);
// text(1:n), 1 <= n <= 15, is blanks and digits with at least one digit and
// reads as an integer.
bool IS_INTEGER(TextRef text, int32_t& n, int32_t& ival);

// The key of an attribute name (its first 32 characters, compared as a
// blank-padded field): the first of keys 1..the name count holding it, 0
// when none does. INDEX_NGA is built on it.
int32_t attribute_name_index(std::string_view name);
// The same, the name appended to the name table when missing; 0 when the
// table already holds 1024 names. The import's INIT_NGA is built on it.
int32_t attribute_name_key(std::string_view name);

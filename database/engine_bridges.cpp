/*
 * Fetches names, layer data and dates into the engine's blank-padded texts and numbers. The reader
 * routines fill a zeroed local buffer and a length, which take_text cuts and copies; the file name
 * comes through a string slot instead. The date is read back from a clock text at fixed positions.
 */
#include "database/engine_bridges.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "database/upcalls.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {

// Copies a NUL-terminated text of at most len characters into out; n = len
// when it is at least 1, else out stays blank and n = 0.
void take_text(TextRef out, int32_t& n, const char* text, int32_t len) {
  out.fill_blank();
  if (len < 1) {
    n = 0;
    return;
  }
  // The cut length is what n reports, even when a NUL ends the text sooner; the rest is blanks.
  if (len > out.size()) len = out.size();
  int32_t real = static_cast<int32_t>(strnlen(text, static_cast<size_t>(len)));
  out.assign(std::string_view(text, static_cast<size_t>(real)));
  n = len;
}

// The number at 1-based position pos of text (leading blanks skipped).
bool number_at(const char* text, size_t length, size_t pos, int32_t& value) {
  if (length < pos) return false;
  const char* p = text + pos - 1;
  while (*p == ' ') ++p;
  // Without a digit, value is left alone, so the caller's default stands.
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  value = static_cast<int32_t>(std::strtol(p, nullptr, 10));
  return true;
}

}  // namespace

void DB_GET_FNAME(TextRef name, int32_t& n) {
  name.fill_blank();
  n = 0;
  get_open_file_name_c();
  int32_t slot = 1, size = name.size(), len = 0;
  RETRIEVE_C_STRING_LEN(slot, name, size, len);
  n = len;
  // Length 0 must go with a blank name, whatever the retrieval left there.
  if (n == 0) name.fill_blank();
}

void GETDXF_DF3NAME(TextRef name, int32_t& n, int32_t& item, int32_t& block, int32_t& status) {
  char buffer[257] = {};
  int32_t len = 0;
  get_df3_name(buffer, len, item, block, status);
  take_text(name, n, buffer, len);
  // Callers get 0 whatever status the reader set.
  status = 0;
}

void GETDXF_LAYER(TextRef name, int32_t& n, int32_t& layer, int32_t& colour, int32_t& ltype,
                  int32_t& state, int32_t& weight, int32_t& current) {
  char buffer[257] = {};
  int32_t len = 0;
  get_layer_record(buffer, len, layer, colour, ltype, state, weight, current);
  take_text(name, n, buffer, len);
}

void GETDXF_ATTRIB_VALUE(TextRef value, int32_t& n) {
  char buffer[257] = {};
  int32_t len = 0;
  dxfin_get_attrib_value(buffer, len);
  // A negative length gives n = 1, while length 0 goes through take_text and gives n = 0.
  if (len < 0) {
    value.fill_blank();
    n = 1;
    return;
  }
  if (len > 255) len = 255;
  take_text(value, n, buffer, len);
}

void GETDXF_UCS(TextRef name, int32_t& n, double* origin, double* x_axis, double* y_axis,
                int32_t& status) {
  char buffer[257] = {};
  int32_t len = 0;
  get_ucs_record(buffer, len, origin, x_axis, y_axis, status);
  // LONGUCSNAME with length 11 becomes LONGUCSN with n = 8.
  if (len > 8) len = 8;
  take_text(name, n, buffer, len);
}

void date_from_clock_text(const char* text, int32_t& year, int32_t& month, int32_t& day) {
  static const char* const kMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
  const size_t length = std::strlen(text);
  year = 99;
  // Position 23 is the third digit of the year, so 2011 gives 11.
  if (length >= 24) number_at(text, length, 23, year);
  day = 0;
  if (length >= 9) number_at(text, length, 8, day);
  month = 13;
  if (length > 6) {
    char m[4] = {};
    for (int i = 0; i < 3; ++i) m[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[4 + i])));
    for (int32_t i = 0; i < 12; ++i) {
      if (std::strcmp(m, kMonths[i]) == 0) {
        month = i + 1;
        break;
      }
    }
  }
}

void get_current_date(int32_t& year, int32_t& month, int32_t& day) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32] = {};
  // %e pads the day with a blank to two places, which keeps the later positions fixed. If
  // localtime_r fails, the text stays empty and the defaults 99, 13 and 0 come out.
  if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
  date_from_clock_text(text, year, month, day);
}

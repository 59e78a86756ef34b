#pragma once
// Fake symbol strings and plane vertices of the display for the database tests.
#include <cstdint>
#include <string>

struct DisplayTextFake {
  int32_t base_pdf = 0;         // symbol GET_BASE_PDF finds (0 = none)
  std::string symbol_string;    // what UNPACK_SYMSTR gives
  int32_t plaver_count = 0;     // what PLAVER gives
  int32_t plaver_first = 0;
};
extern DisplayTextFake display_text_fake;

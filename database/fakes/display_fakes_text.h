#pragma once
// Fake symbol strings of the display for the database tests.
#include <cstdint>
#include <string>

struct DisplayTextFake {
  int32_t base_pdf = 0;         // symbol GET_BASE_PDF finds (0 = none)
  std::string symbol_string;    // what UNPACK_SYMSTR gives
};
extern DisplayTextFake display_text_fake;

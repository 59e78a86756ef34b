#pragma once
// Fake QA symbol services of the views for the views tests: which symbols are
// QA symbols, the text entity and text of each one's number, and the point
// each refers to.
#include <cstdint>
#include <map>
#include <string>

struct FakeQaSymbol {
  int32_t number_text = 0;   // the text entity that shows the number
  std::string number;        // its text
  std::string first_point;   // the "QA_PT1" value, empty when none
};
struct ViewsMarkupFake {
  std::map<int32_t, FakeQaSymbol> symbols;
  double zoom_factor = 10.0;
};
extern ViewsMarkupFake views_markup_fake;
// The key the fake gives the "QA_PT1" attribute.
inline constexpr int32_t kFakeFirstPointKey = 7;

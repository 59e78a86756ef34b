#pragma once
// Test fakes of the mark-up routines the measuring tools call: the label
// blocks record the staged line and answer with a scripted key; the
// dimension pens are plain values.
#include <cstdint>
#include <string>
#include <vector>

struct InquiryMarkupFakes {
  struct Label {
    std::string text;
    int32_t kind = 0, centred = 0, horizontal = 0, vertical = 0;
    double x = 0, y = 0, angle = 0, height = 0, width_factor = 0;
    int32_t dimension_flag = 0;  // the dimension-text flag while it was made
    int32_t lineweight = 0;      // the next entity's line weight then
  };
  std::vector<Label> labels;
  int32_t key = 1;           // the key each placement ends with
  int32_t next_symbol = 1;   // the symbol number the next label gets
  bool make_texts = false;   // a placed label is a text entity of the database
  int32_t dimension_flag = 0;
  int32_t pen = 1, text_pen = 1, text_bg = 0;                      // working
  int32_t active_pen = 1, active_text_pen = 1, active_text_bg = 0;  // active
  int32_t restored = 0;
  int32_t layer_toggles = 0;  // TOGGLE_MARKUP_LAYER calls
  void reset() { *this = InquiryMarkupFakes{}; }
};
extern InquiryMarkupFakes inquiry_markup_fakes;

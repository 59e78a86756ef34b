// Test fakes of the mark-up's routines that the reader calls.
#include "dwgread/entity_props.h"
#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/multiline_text.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "dwgread/viewer_data.h"
#include "runtime/string_slots.h"

// Plays the mark-up and QA side for the reader. Pen choices are logged, settings come from
// reader_fakes, and texts and tags are pulled from the reader by calling back into it. Those
// callbacks leave their answers in the staged data or the string slots, which the next call may
// overwrite, so each answer is copied into the record before going on.
void select_qa_pen() { reader_fakes.log.push_back("select_qa_pen"); }
void select_markup_text_pen() { reader_fakes.log.push_back("select_markup_text_pen"); }
// Takes the runs of the multi-line text as the import's builder does.
void take_text_runs() {
  // Starts non-zero so that a first run is asked for; after that the reader's answer decides.
  int32_t more = 1;
  while (more != 0) {
    int32_t reserved = 0, length = 0, keep_font = 0;
    dxfin_get_mtext_run(more, reserved, length, keep_font);
    // An empty run adds no entry, but the loop still goes on to the height step and the next run.
    if (length > 0) {
      ReaderFakes::TextRun r;
      r.text = staged_text.text;
      r.font = staged_text.font_name;
      r.height = staged_text.height;
      r.width_factor = staged_text.width_factor;
      r.colour = get_staged_colour();
      r.horizontal = staged_text.horizontal;
      r.vertical = staged_text.vertical;
      for (int i = 0; i < 3; ++i) r.insertion[i] = staged.point[i], r.alignment[i] = staged_text.alignment[i];
      reader_fakes.text_runs.push_back(r);
    }
    // Called after every run, empty ones included, once the staged values have been copied.
    dxfin_mtext_set_height();
  }
}
void INSERT_MARKUP_TEXT(int32_t&, int32_t&) {
  ++reader_fakes.markup_texts;
  take_text_runs();
}
void select_dim_text_pen() { reader_fakes.log.push_back("select_dim_text_pen"); }
int32_t get_qa_pen() { return reader_fakes.qa_pen; }
double get_qa_symbol_size() { return reader_fakes.qa_symbol_size; }
double get_markup_text_height() { return reader_fakes.markup_text_height; }
void MATCH_QA_NGA(int32_t& index) {
  reader_fakes.qa_matched.push_back(get_cstring(1));
  // The size after the append is the tag's number counted from 1; a repeated name gets a new
  // number.
  index = int32_t(reader_fakes.qa_matched.size());
}
void IGET_NEXT_TAG(int32_t& index) {
  // A negative index turns into a huge unsigned value, so the upper bound test catches it and the
  // name is empty.
  const size_t i = size_t(index);
  put_cstring(1, i >= 1 && i <= reader_fakes.engine_tags.size() ? reader_fakes.engine_tags[i - 1].c_str() : "");
}
void clear_qa_attrib_tables() { reader_fakes.log.push_back("clear_qa_attrib_tables"); }
void set_qa_attrib_version(int32_t version) { reader_fakes.qa_attrib_version = version; }
void READ_QA_TAGS_FROM_DWG(int32_t& count) {
  reader_fakes.log.push_back("READ_QA_TAGS_FROM_DWG " + std::to_string(count));
  for (int32_t n = 1; n <= count; ++n) {
    // The call gets a copy, which keeps the loop counter out of its reach.
    int32_t k = n;
    ReaderFakes::QaTag t;
    // Has to run before the slots are read, since it fills them.
    t.result = read_qa_tag(k);
    t.name = get_cstring(1);
    // Bit 2 of the result tells whether slot 2 holds a default: result 3 reads it, result 1 leaves
    // the value empty.
    if ((t.result & 2) != 0) t.value = get_cstring(2);
    reader_fakes.qa_tags.push_back(t);
  }
}
void set_qa_number_increment(int32_t& n) { reader_fakes.qa_increment = n; }

// Test fakes of the mark-up services that the reader's mark-up polylines call.
#include "dwgread/fakes/reader_fakes.h"
#include "dwgread/upcalls.h"

void select_qa_pen() { reader_fakes.log.push_back("select_qa_pen"); }
void select_markup_text_pen() { reader_fakes.log.push_back("select_markup_text_pen"); }
void select_dim_text_pen() { reader_fakes.log.push_back("select_dim_text_pen"); }
int32_t get_qa_pen() { return reader_fakes.qa_pen; }
double get_qa_symbol_size() { return reader_fakes.qa_symbol_size; }
double get_markup_text_height() { return reader_fakes.markup_text_height; }

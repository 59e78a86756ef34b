// Fakes of the mark-up settings for tests below the mark-up folder: the
// explode-all choice is kept, not written.
#include "documents/fakes/markup_fakes.h"
#include "documents/upcalls.h"

int32_t g_written_explode_all = -1;

void write_explode_all(int32_t flag) { g_written_explode_all = flag; }

// No mark-ups are made and no QA symbol is used in these tests.
int32_t markups_in_progress() { return 0; }
int32_t qa_symbols_in_use() { return 0; }
int32_t qa_attribute_mode() { return 0; }

// The QA and mark-up settings keep their built-in values.
void load_qa_settings() {}
void load_markup_settings() {}

// PROVISIONAL: import/ stand-in: the drawing import's own routines replace it.
// The least of what the reader's entity walk hands to the import: the
// QA-attribute reset mark is kept.
#include "dwgread/upcalls.h"

namespace {
int32_t reset_qa_attributes = 0;
}  // namespace

void FLAG_RESET_QA_ATTRIBS() { reset_qa_attributes = 1; }
void READ_EXT_NGAS_TO_TEMP() {}

// PROVISIONAL: markup/ stand-in: the mark-up and QA state replaces it. No mark-ups are made on a drawing,
// no QA symbols are in use and the QA attribute mode is off.
#include "documents/upcalls.h"

int32_t qa_symbols_in_use() { return 0; }
int32_t qa_attribute_mode() { return 0; }

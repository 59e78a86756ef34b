// Fake of the QA coordinate export: the call is recorded.
#include "documents/fakes/edition_fakes.h"
#include "documents/upcalls.h"

void export_qa_coords() { edition_fakes.calls.push_back("export_qa_coords"); }

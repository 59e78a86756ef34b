// PROVISIONAL: markup/ stand-in: the QA settings' attribute tables replace it.
// The Windows layer's QA attribute tables do not exist until the
// QA settings are built (they replace this file); there is nothing to empty.
#include "dwgread/upcalls.h"
#include "markup/qa_tags.h"

void reset_qa_attrib_count() {}
void clear_qa_attrib_tables() {}

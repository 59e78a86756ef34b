/*
 * Answers the document question from the fake input world's setting.
 */
#include "graphics/fakes/input_fakes.h"
#include "graphics/upcalls.h"

int32_t IS_PDF_DOCUMENT() { return fake_input_world().pdf_document; }

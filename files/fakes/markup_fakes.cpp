// Test fake of the mark-up routine the native files call.
#include "files/fakes/files_upcall_fakes.h"
#include "files/upcalls.h"

int32_t g_markup_text_extraction = 0;

int32_t markup_text_extraction() { return g_markup_text_extraction; }

MarkupFakesForFiles g_markup_fakes_for_files;

void set_text_edit_source(double& height, int32_t& code_half) {
  g_markup_fakes_for_files.edit_height = height;
  g_markup_fakes_for_files.edit_code_half = code_half;
  ++g_markup_fakes_for_files.edit_sources;
}

/*
 * Saves the incoming status before the scripted one overwrites it.
 */
#include "runtime/fakes/files_fakes.h"
#include "runtime/upcalls.h"

int32_t g_ufexsa_result = 1;
int32_t g_ufexsa_entry = -99;

void UFEXSA(TextRef name, int32_t& status) {
  g_ufexsa_entry = status;
  status = g_ufexsa_result;
}

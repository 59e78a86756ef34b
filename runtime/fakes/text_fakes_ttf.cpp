/*
 * Keeps the latest path from string slot 1 and counts the calls.
 */
#include "runtime/fakes/text_fakes.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

std::string g_ttf_ini_path_given;
int g_ttf_ini_path_calls = 0;

void set_ttf_ini_path() {
  g_ttf_ini_path_given = get_cstring(1);
  ++g_ttf_ini_path_calls;
}

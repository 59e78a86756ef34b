#pragma once
// Test fake of the engine's file search: returns the scripted status.
#include <cstdint>

extern int32_t g_ufexsa_result;    // status UFEXSA gives back
extern int32_t g_ufexsa_entry;     // status it was called with

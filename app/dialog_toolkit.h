#pragma once
// The run-time dialog toolkit's set-up and release, as start-up and exit use
// them.
#include <cstdint>

// Makes the toolkit fonts and their metrics; 0 on failure.
int32_t init_dialog_fonts();
// Writes "errPrint> buffer = %s\n" to the trace (flag 1).
void errPrint(const char* text, int32_t flag);
// Frees the run-time dialogs and their fonts; frees the toolkit's remaining
// list.
void free_runtime_dialogs();
void free_toolkit_list();

#pragma once
// Fatal stops of the engine: the user is told why, the engine is closed and
// the program ends. Neither returns.
#include <cstdint>

// After a failed internal consistency test (the only caller passes code 1:
// the underflow of integer stack 2): "Software error.  Data file corrupt or
// out of disk space." and "Vistrane terminating (code = 1)" in the message
// dialog, then the run ends.
[[noreturn]] void XABORT(int32_t& code);
// After a data-file failure. Mode 2 (a record reader): the line the reader
// composed in the message work line and "Vistrane terminating (code = 11)".
// Mode 1 (the draw-order scratch file is held by another session): the
// multiple-access message with the user's login name. Then the message
// dialog, the engine is closed without a final save and the program ends.
[[noreturn]] void QABORT(int32_t& mode);

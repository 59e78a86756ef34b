#pragma once
// The engine's data files: completing file names, splitting paths, creating
// the drawing and scratch files on their channels, finding files along the
// engine's folders, and asking the user for a typed point.
#include <cstdint>

#include "runtime/fixed_text.h"

// Default extensions by file kind: 1 ".DTA", 2 ".xxx", 3 ".DF3", 4 ".xxx".
struct XjExtnBlock {
  FixedText<4> ext[4] = {FixedText<4>(".DTA"), FixedText<4>(".xxx"), FixedText<4>(".DF3"),
                         FixedText<4>(".xxx")};
};
extern XjExtnBlock XJEXTN;

// Gives name the default extension of kind (1..4), replacing an extension of
// the same length; L = the trimmed length after. A blank name is left alone.
void UFLDTA(TextRef name, int32_t& L, int32_t& kind);
// status 0 when name exists under the work folder, -1 in the program folder;
// else "Error: File does not exist." with the name and status 1.
void UFEXST(TextRef name, int32_t& status);
// Splits path at its last ":", "\", "/" or "*" (or a "_" in position 1):
// folder = the part up to it, split = its position, path = the rest. No
// folder part: folder blank, split 0, path unchanged.
void STRFNM(TextRef path, TextRef folder, int32_t& split);
// 1 when la = lb and a(1..la) equals b(1..lb) in capitals.
int32_t IDIR_SAME(TextRef a, TextRef b, int32_t& la, int32_t& lb);
// Creates the drawing or block file on channel 13 (a relative name goes into
// the work folder). An existing file is replaced only when the channel is
// closed after a complete write. error 0 and name = the full name, or error 1
// after the failure was reported.
void FOUTP1_13(TextRef name, int32_t& error);
// Creates the draw-order scratch file on channel 5, held exclusively while
// open: a file another session holds gives error 1 (reported).
void FOUTP1_5(TextRef name, int32_t& error);
// Finds an existing file along the engine's folders and opens it on the
// channel; record 1 keeps its name in the drawing-name fields. error 0, the
// open status, or 1 when no candidate exists (no message).
void FINPUT(int32_t& channel, TextRef name, int32_t& record, int32_t& error);
// Finds a stroke-font file as FINPUT does and opens it through the
// Windows-layer font reader, which reads its tag; the font store's kind word
// becomes the file's kind (0 when none was found). error 0 once a candidate
// was opened.
void OPEN_SYM_FILE_FOR_READ(TextRef name, int32_t& error);
// Asks the user for a point, proposing x, y, z; cancel set when cancelled.
void READ2V(double& x, double& y, double& z, int32_t& cancel);

#pragma once
// The block display list being recorded: while the block drawer draws a block
// definition for the first time, every drawing operation is appended to the
// block's list as a record of four doubles (opcode, x, y, z), so that later
// references replay the list instead of reading the definition again.
#include <cstdint>

#include "runtime/paged_store.h"

struct BlockListRecorder {
  parray_header* store = nullptr;  // the list being recorded (null: none)
  int32_t count = 0;               // records in it
  int32_t recording = 0;           // the flag the recorders test before PXFIL2
  // Set when something reached the device while the list recorded, outside a
  // recorded call (whose replay draws it again): the list misses that output.
  int32_t uncaptured = 0;
};
extern BlockListRecorder block_list_recorder;

// Opcodes of the list's records: the recorders write them, the replay reads
// them. A record's x, y and z are its routine's arguments.
namespace list_op {
enum : int32_t {
  kEnd = 0,
  kLineStart = 1,        // LINST3
  kLineDraw = 2,         // DRAWL3
  kPenMove = 101,        // MOVEA3 (a 2-D MOVEA records its view point)
  kPenDraw = 102,        // DRAWA0 (a 2-D DRAWA records its view point)
  // A circle's call (CIRDRW): seven records, kCircleFirst to kCircleLast, then kCircleEnd.
  kCircleFirst = 121,    // circle, sweep, ratio
  kCircleCentre = 122,
  kCircleStartPoint = 123,
  kCircleEndPoint = 124,
  kCircleAxis = 125,
  kCircleLast = 126,     // code, width, reverse
  kCircleEnd = 381,
  kFrameOrigin = 127,    // followed by kFrameAngles
  kFrameAngles = 128,    // alone: the pen and dash phase reset of a circle (SET_XPEN0)
  kFrameOff = 129,
  kLineFrom = 201,       // a whole line (LINTDR), followed by kLineTo
  kLineTo = 202,
  kDashPhase = 241,      // LINBRZ
  kLineStyle = 306,      // LINSTY
  kPenAttributes = 313,  // LINSN2
  kLineType = 315,       // LINSN3
  kSolid = 318,          // SOLIDL
  kThin = 319,           // LNTHIN
  kPenWidth = 330,       // LINWDS
  kContinuation = 338,   // LINCON
  kViewMode = 351,       // MTRAN
  kLayer = 360,          // the layer of the entities that follow
  kLayerEnd = 361,
  kLineTypeScale = 372,  // SET_SCALE_LT
  kListEnd = 999,
};
}  // namespace list_op

// While it lives, the recording is suspended: what a recorded call draws is
// not recorded again. The recording flag comes back when it ends, on every
// way out of the call.
class SuspendedRecording {
 public:
  SuspendedRecording();
  ~SuspendedRecording();
  SuspendedRecording(const SuspendedRecording&) = delete;
  SuspendedRecording& operator=(const SuspendedRecording&) = delete;
  // The flag as it was: not 0 while a list records.
  int32_t recording() const { return recording_; }

 private:
  int32_t recording_;
};

// While it lives, the 3-D call it stands for (a pen move or draw, a line
// start or draw) is recorded into the list being recorded, as one record,
// and the recording is suspended.
class RecordedCall {
 public:
  RecordedCall(int32_t opcode, double x, double y, double z);

 private:
  SuspendedRecording suspended_;
};

// Called by the device's drawing entries.
inline void note_device_output() {
  if (block_list_recorder.recording != 0) block_list_recorder.uncaptured = 1;
}

// Record i (1..count) of a list: opcode, x, y, z.
void block_list_record(parray_header*& store, int32_t i, double* record);

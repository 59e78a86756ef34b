// The recorder of the block display list.
#include "graphics/block_display_list.h"

#include "geometry/upcalls.h"
#include "graphics/kernel.h"

// Appends drawing operations to the list being recorded and keeps nested calls out of it. A
// RecordedCall's member first saves and clears the recording flag, then one record is written, and
// the member's destructor puts the saved flag back.
BlockListRecorder block_list_recorder;

namespace {
constexpr int32_t kNewBlockState = 99;  // marks the start of a block's drawing state; not recorded
}

int32_t block_list_recording() { return block_list_recorder.recording; }
void set_block_list_recording(int32_t flag) { block_list_recorder.recording = flag; }

void PXFIL2(int32_t& opcode, double& x, double& y, double& z) {
  BlockListRecorder& r = block_list_recorder;
  if (r.store == nullptr || opcode == kNewBlockState) return;
  // Records are numbered from 1, so the raised count is the new record's index.
  ++r.count;
  const double record[4] = {static_cast<double>(opcode), x, y, z};
  v4_put(r.store, r.count, record);
}

void block_list_record(parray_header*& store, int32_t i, double* record) { v4_get(store, i, record); }

SuspendedRecording::SuspendedRecording() : recording_(block_list_recording()) { set_block_list_recording(0); }

SuspendedRecording::~SuspendedRecording() { set_block_list_recording(recording_); }

RecordedCall::RecordedCall(int32_t opcode, double x, double y, double z) {
  // The flag itself is already 0 here, so the saved value is tested.
  if (suspended_.recording() != 0) PXFIL2(opcode, x, y, z);
}

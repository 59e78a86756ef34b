#pragma once
// XJFILE: the state of the engine's drawing or block file on channel 13: where
// the record layer stands in its chain of records, the record buffer, the
// open file, and the slot table of the sub-drawings a drawing file holds.
// XJFERR: the write latch of the record layer.
#include <cstdint>

#include "runtime/fixed_text.h"
#include "runtime/word_record.h"

inline constexpr int32_t kDrawingChannel = 13;
inline constexpr int32_t kSecondChannel = 14;
inline constexpr int32_t kRecordBytes = 512;
inline constexpr int32_t kRecordWords = 128;
inline constexpr int32_t kDataWords = 124;      // data words of a record
inline constexpr int32_t kSectionEnd = -999;    // the word that ends a section
inline constexpr int32_t kChainEnd = -99999;    // word 127 of a chain's last record
inline constexpr int32_t kReadStart = 999;      // word position before a read
inline constexpr int32_t kReadFailed = 9999;    // word position after a failed read
inline constexpr int32_t kSubdrawingSlots = 240;
inline constexpr int32_t kIndexRecords = 8;     // records 1-8 of a drawing file
inline constexpr int32_t kFirstChainRecord = kIndexRecords + 1;

struct XjFileBlock {
  int32_t current_record = 0;  // writing: record being filled; reading: next record to load
  int32_t last_record = kFirstChainRecord;  // highest record allocated in the file
  int32_t slot_count = 0;      // highest sub-drawing slot ever used
  int32_t word_position = 0;   // 0..124; 999 before a read; 9999 and up after a failed read
  int32_t file_open = 0;       // 1 while a drawing or block file is open on channel 13
  int32_t rewrite = 0;         // 1 while a stream reuses an older chain
  // Words 1-128: the record being filled or last loaded; 129-256: the old
  // record read ahead while rewriting, and the second record of an index pair.
  WordRecord<2 * kRecordWords> buffer;
  int32_t update_context = 0;  // 1 while a drawing file is opened for writing
  int32_t open_context = 0;    // the update context when the open file was opened
  int32_t open_mode = -99;     // mode the open file was opened with (-99: none yet)
  FixedText<256> file_name;    // the file open on channel 13 (blank when none)
  FixedText<256> requested_name;
  // Slot table: [0] first record of the slot's chain (> 0 in use, < 0
  // released, 0 never used), [1] and [2] the two name words, [3] kept as read.
  int32_t slots[4][kSubdrawingSlots] = {};

  int32_t& slot(int32_t table, int32_t i) { return slots[table - 1][i - 1]; }
};
extern XjFileBlock XJFILE;

// The write latch: 0, or the status of the failed write that set it. While it
// is set no word, record or flush of the record layer is written.
struct XjFerrBlock {
  int32_t status = 0;
};
extern XjFerrBlock XJFERR;

// Resets the record state for a new drawing file: current record 0, last
// record 9, no slots in use, slot table zeroed, nothing open.
void UFINIT();

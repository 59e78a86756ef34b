#pragma once
// The progress bar of a drawing read: loading 0-11 %, table records
// 20-48 %, entities 49-90 %; plot and point files count bytes (0-100 %).
#include <cstdint>

struct ReaderProgress {
  int64_t bytes_read = 0;   // byte count of a byte-counted read
  int64_t file_size = 0;
  int64_t step = 1;         // the progress step for table records
  int32_t byte_counted = 0; // 1 for plot and point reads
  int32_t records = 0;      // table records counted
  int32_t records_total = 0;
  int32_t last_shown = 0;
  int32_t entities_done = 0;
  int32_t entities_total = 0;
  int32_t sniff = 0;        // kept counters while another file is peeked
  int64_t saved_bytes = 0;
  int32_t saved_records = 0, saved_last_shown = 0;
};
extern ReaderProgress reader_progress;

// Counts one table record.
void count_table_record();
// Shows the records done (or bytes read) when the count passed the last
// shown value.
void step_import_progress();
// One more entity done (while below the model space's count), shown.
void step_entity_progress();
// The kit's load progress p: 0 + 11 * p / 100 percent.
void load_progress_callback(int32_t percent);
// 1: keeps the counters and marks a sniff; 0: puts them back.
void save_restore_progress(int32_t save);
// All counters back to 0 (a new read).
void reset_reader_progress();

/*
 * Keeps a read's counters in one shared struct and maps them to stretches of the progress bar.
 * Whether last_shown means bytes or records depends on byte_counted. A save and its restore
 * bracket a peek into another file.
 */
#include "dwgread/reader_progress.h"

#include "dwgread/upcalls.h"

ReaderProgress reader_progress;

void count_table_record() { ++reader_progress.records; }

void step_import_progress() {
  ReaderProgress& p = reader_progress;
  if (p.byte_counted != 0) {
    if (p.file_size > 0 && p.bytes_read > p.last_shown) {
      // Multiplying first keeps the fraction: 50 of 200 bytes gives 25, where dividing first would
      // give 0.
      const int32_t percent = int32_t(p.bytes_read * 100 / p.file_size);
      set_progress(0, 100, percent, 100);
      p.last_shown = int32_t(p.bytes_read);
    }
    return;
  }
  if (p.records <= p.last_shown) return;
  set_progress(20, 48, p.records, p.records_total > 0 ? p.records_total : p.records);
  const int32_t step = p.step > 0 && p.step < INT32_MAX ? int32_t(p.step) : 1;
  p.last_shown = p.records - p.records % step;
}

void step_entity_progress() {
  ReaderProgress& p = reader_progress;
  if (p.entities_done >= p.entities_total) return;
  ++p.entities_done;
  set_progress(49, 90, p.entities_done, p.entities_total);
}

void load_progress_callback(int32_t percent) { set_progress(0, 11, percent, 100); }

// There is one set of saved values, so a second save before the restore overwrites the first.
void save_restore_progress(int32_t save) {
  ReaderProgress& p = reader_progress;
  if (save != 0) {
    p.saved_bytes = p.bytes_read;
    p.saved_records = p.records;
    p.saved_last_shown = p.last_shown;
    p.sniff = 1;
  } else {
    p.bytes_read = p.saved_bytes;
    p.records = p.saved_records;
    p.last_shown = p.saved_last_shown;
    p.sniff = 0;
  }
}

void reset_reader_progress() {
  // Survives the reset because init_reader sets it just before calling here.
  const int32_t byte_counted = reader_progress.byte_counted;
  reader_progress = ReaderProgress{};
  reader_progress.byte_counted = byte_counted;
}

#pragma once
// Reading the first drawing of a shown start ahead. A start with a window
// waits a moment before it opens the files of its command line (the window
// appears and paints first); meanwhile the drawing kit reads the first queued
// drawing on a thread of its own. The open that then reads that file as the
// reader drawing takes the finished read instead of reading the file again,
// but only while it is the same file: the same device and inode, size,
// modification and change times (to the nanosecond) as when the read began,
// unchanged through the read. Anything else (a file replaced, rewritten or
// gone) drops the read and the open reads the file as it always does.
//
// The thread runs the kit alone (its own records, its locked name tables)
// and the heap; the load progress it gives is kept and shown by the open that
// takes the read, when a read on the spot would have shown it. Only the
// program's main thread calls these functions.
#include <cstdint>
#include <string>
#include <vector>

#include "dwgkit/kit.h"

// The reader drawing's read as an open does it: the kit's load of the file,
// then its entities put in the order of the drawing's sort tables and its
// points given the figure of the drawing's point style.
dwgkit::LoadResult read_reader_drawing(const std::string& path, const dwgkit::Progress& progress);

// Starts reading the file named (as the kit opens it) ahead; a read held
// before is dropped. Nothing is started for a name that is not a regular file.
void start_read_ahead(const std::string& path);

// The read ahead of this file, when one is held and the file is unchanged:
// waits for the read to end, moves its result and the load progress it gave
// (each step as the kit gave it) out, and returns true; the read is no longer
// held. False, with nothing moved, when none is held for the name; a read of
// a file that changed, or that ran out of memory, is dropped.
bool take_read_ahead(const std::string& path, dwgkit::LoadResult& result, std::vector<int32_t>& progress);

// Stops a read held (at its next progress step), waits for its thread and
// frees what it read. Nothing when none is held.
void drop_read_ahead();

// True while a read ahead is held (running or ended, not taken or dropped).
bool read_ahead_held();
// How many reads ahead opens have taken in this process.
int32_t read_aheads_taken();

#pragma once
// The record layer of the engine's drawing (.DTA) and block (.DF3) files: a
// stream of 32-bit words packed into 512-byte records of 128 little-endian
// words (124 data words, a marker word 127, a link word 128), chained by their
// link words. The U routines serve drawing files, the V routines block files;
// both work on channel 13 and the state of XJFILE, so one stream is open at a
// time. Only the block-file reader has the record cache of XJBLCK; a replay
// from the cache ends (in the failed state) where the file's read ended.
//
// A failed record read leaves the layer in its failed state: every later word
// reads -999 (the end word of every section) until the next USETIT, and
// record_read_failed() tells the readers' word loops to stop.
#include <cstdint>

#include "runtime/fixed_text.h"

// Starts a block-file stream at record 1 (p: word position, 0 to write,
// 999 to read). Starting a write clears the write latch.
void UBEGIN(int32_t& p);
// Sets the word position: 0 before writing a stream, 999 before reading one.
void USETIT(int32_t& p);

void UFILBF(int32_t& w);
void VFILBF(int32_t& w);
// A double as two words, the high 32 bits first.
void UFILB2(double& d);
void VFILB2(double& d);
// n words of text, four characters a word, the first in the lowest byte.
void CHINFL(int32_t& n, TextRef text);
void CHINVL(int32_t& n, TextRef text);
// Ends the stream: writes its last record.
void UFLBUF();
void VFLBUF();
// The record that follows the current one.
void UCKRWT(int32_t& next);

void UGETBF(int32_t& w);
void VGETBF(int32_t& w);
void UGETB2(double& d);
void VGETB2(double& d);
void INCHFL(int32_t& n, TextRef text);
void INCHVL(int32_t& n, TextRef text);

// Shows the message of an I/O status (6413..6422, 6500); others show nothing.
void SHOW_ERR(int32_t& status);

// Steps the reader back over the word just read, so the next read gives it
// again (the word is always still in the buffer). Nothing in the failed state.
void unget_word();
// True while the layer is in its failed read state.
bool record_read_failed();
// A reader met a record it cannot read on from (a damaged file): the layer
// enters its failed read state as after a failed record read, with the same
// message naming the record and the file.
void fail_record_read();
// The I/O status of a system error number (ENOSPC 6422, EACCES 6414, ...).
int32_t io_status_of(int err);

// Raw records of the file on a channel: 0 or the I/O status. Record numbers
// below 1 fail. words holds 128 words.
int32_t read_file_record(int32_t channel, int32_t record, int32_t* words);
int32_t write_file_record(int32_t channel, int32_t record, const int32_t* words);

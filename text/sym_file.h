#pragma once
// The Windows layer's binary reader of stroke-font files. One font file is
// open at a time. open_sym_file, close_sym_file and rewind_sym_file are called
// by the engine's file search (declared in runtime/upcalls.h); the readers
// below by the font loader.
//
// Every read sets status 0 when all bytes came, -1 when the file ended early
// and 1 for any other failure, including a read while no font file is open.
// A swapping read reverses the four bytes of every 32-bit word it reads; a
// byte count that is not a multiple of 4 ends the program (fatal_error_exit).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "runtime/upcalls.h"  // open_sym_file, close_sym_file, rewind_sym_file
#include "text/kept_fonts.h"

// The font file that open_sym_file opened and that is not closed yet: its
// path and stamp (known = false when fstat failed or the file was changed
// too shortly before the read to be kept), or the kept font that
// stands for it when the file at that path is the one the kept font was read
// from (the file is then not opened: the font is taken from memory).
struct OpenedSymFile {
  std::string path;
  FileStamp stamp;
  bool known = false;
  std::shared_ptr<const KeptFont> kept;
};
const OpenedSymFile& opened_sym_file();

// One item of a multi-item read: a buffer and its byte count.
struct SymItem {
  void* data;
  int32_t bytes;
};

// Reads the items one after another as they stand; stops at the first short read.
void read_sym_items(int32_t& status, std::initializer_list<SymItem> items);
// The same, then reverses the bytes of every word of each item.
void read_sym_items_swapped(int32_t& status, std::initializer_list<SymItem> items);
// count 4-byte words as they stand.
void read_sym_words(int32_t& status, int32_t* buffer, int32_t& count);
// 2 bytes, little-endian, as an unsigned value 0..65535.
void read_sym_u16(int32_t& status, int32_t& value);
// bytes bytes, each 4-byte word reversed.
void read_sym_bytes_swapped(int32_t& status, void* buffer, int32_t& bytes);
// Moves the read position forward by bytes.
void skip_sym_bytes(int32_t& bytes);

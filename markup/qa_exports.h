#pragma once
// The QA exports: the attribute export (one line per QA symbol with its
// number and the values of the user tags) and the customer editions'
// coordinates export. The engine composes the lines from the drawing; the
// Windows layer's writers put each field into the export text, quoted as
// RFC 4180 quotes CSV fields, and the file is written under a temporary name
// beside the target and renamed over it.
#include <cstdint>
#include <string>

#include "runtime/fixed_text.h"

// ---- Engine (arguments by reference) ----
// The header line, then one line per QA symbol on the mark-up layer.
void EXPORT_QA_ATTRIBS_CORE();
void WRITE_QA_ATTRIBS_HEADER();
void WRITE_QA_ATTRIBS_DATA();
void WRITE_QA_ATTRIBS0(int32_t& symbol);
// A field: put into string slot 5 without its trailing blanks, then written
// quoted when it must be (WRITE_SVAL) or as it is (WRITE_SVAL0).
void WRITE_SVAL(TextRef text);
void WRITE_SVAL0(TextRef text);
// One line per QA symbol that carries its point: with flag 1 the number text
// and the separator first, then the point's text.
void DUMP_MURDAX_COORDS(int32_t& flag);
void WRITE_QA_COORD_STR(int32_t& symbol, TextRef text);

// ---- Windows layer ----
// The export text being composed and its separator ("," or ";" by the QA
// setting "Separator").
void begin_qa_export_text();
const std::string& qa_export_text();
void write_field();
void write_field_plain();
void write_separator();
void write_newline();
// A field as RFC 4180 writes it: in double quotes, its quotes doubled, when it
// holds the separator, a double quote or a line break; else as it is.
std::string csv_field(const std::string& value, char separator);

// The Save As dialog of the exports: the drawing's name with ".txt" in the
// edition's "SaveFolder" or the drawing's folder; asks before an existing
// file is replaced. 1 with the path chosen, 0 when cancelled.
int32_t choose_export_file(int32_t mode, std::string& path);
// Writes the composed text to path; false (after a box naming the file) when
// it could not be written, the old file then unchanged.
bool write_export_file(const std::string& path);

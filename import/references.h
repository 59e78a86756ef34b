#pragma once
// Block references of a read: each INSERT (one per cell of an array) and
// each dimension's block becomes a reference symbol named by the block file
// that holds the block's entities; the redraw reads that file.
#include <cstdint>
#include <string>

// Symbol n's insert scale := 1 / s (a scale of 0 leaves it unset).
void STORE_REFSYM_INSERT_SCALE(int32_t& n, double& s);

// The reference name of block-file path (folder and base name): upper case
// with "|" appended; with qa_rule, a base name ending in "QASYM" and one more
// character names the shared "QASYM8|" instead.
std::string reference_name(const std::string& path, bool qa_rule);

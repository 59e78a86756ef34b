#pragma once
// The drawings list of the Print dialog: which open drawings print, in which
// order, typed as text ("1,3-5") and shown again in its shortest form.
#include <cstdint>
#include <string>
#include <vector>

// The most drawings a list holds: as many as can be open at once.
inline constexpr int32_t kMaxListedDrawings = 240;

// The drawing numbers (1..open) that the text names: numbers apart or in
// rising ranges "a-b" ("-b" from 1), in the order given, repeats kept; a
// number above the open drawings counts as their number, 0 names none, and
// the list stops once it holds as many entries as drawings are open.
std::vector<int32_t> parse_drawings_list(const std::string& text, int32_t open_drawings);
// The list as text: runs of numbers that rise by one as "first-last", the
// others alone, joined by ",".
std::string format_drawings_list(const std::vector<int32_t>& list);

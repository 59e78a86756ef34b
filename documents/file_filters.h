#pragma once
// The file-type filter lists of the Open, Save and mark-up dialogs, built
// from the string table's filter texts: pairs of description and pattern,
// each ended by a NUL, the whole list ended by an extra NUL. The Open list
// (1009) joins texts 1010 to 1024, extends every pattern naming a type of
// TRANS.INI's "Map" section by the extensions mapped to it, and adds the
// "ExtraFilters" entries.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The list of text id into out; its length (NULs and added characters
// counted), 0 when a text is missing.
int32_t load_file_filters(int32_t id, std::string& out);
// The default extension of filter n (from 0) of the last Open list.
std::string filter_default_extension(int32_t n);
// A NUL-separated list as (description, pattern) pairs.
std::vector<std::pair<std::string, std::string>> filter_pairs(const std::string& list);
// A pair in the form Qt's file dialogs read: the description without its
// own bracketed patterns, then the patterns (each also in upper case, since
// file names here differ in case) in brackets; "*.*" becomes "*".
std::string qt_name_filter(const std::string& description, const std::string& pattern);

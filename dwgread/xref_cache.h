#pragma once
// The cache of translated external references: "dxfxref.ini" in the work
// folder (beside the user's other settings files) lists, for each xref file
// translated once, its name and folder, the block file it was translated to
// (under the work folder's "xref" folder), the source file's write time and
// its insertion base, so that a drawing opened again reuses the block file of
// an unchanged xref. Its [SearchPaths] are folders searched for missing
// xrefs and its [Ignore] list names xrefs that are never asked for.
//
// Entries are keyed by the xref's full path (name and folder): two xrefs of
// one name in different folders are different drawings.
#include <cstdint>
#include <string>

// The full path of the cache file (made once; "" before the work folder is
// known). Before every access the once-per-run check runs: more than 100
// entries empty the cache sections.
const std::string& open_xref_cache();
// Deletes the sections Dates, Xrefs, StoXrefs, Paths and InsBase.
void clear_xref_cache_sections();
// Once per program run, at the first read: empties the cache (its block files
// and sections) when it asks for regeneration, was never set up, or the
// cache is off.
void purge_xref_cache();
// The next run's first read empties the cache.
void regen_xref_cache();
// 1 while the XrefsCache preference keeps translated xrefs.
int32_t xref_cache_on();

// Entries (from 0).
int32_t find_xref_entry(const std::string& path);
void record_xref_in_cache(const std::string& path, const std::string& df3);
int32_t add_xref_cache_entry(const std::string& path, const std::string& df3);
void store_xref_df3_name(int32_t entry, const std::string& name);
std::string read_xref_df3_name(int32_t entry);
void store_xref_insbase(int32_t entry, const double base[3]);
void read_cached_insbase(int32_t entry, double base[3]);
void store_xref_date(int32_t entry, const std::string& path);
void write_xref_date(int32_t entry, uint32_t low, uint32_t high);
void read_xref_date(int32_t entry, uint32_t& low, uint32_t& high);
// 1 when the file's write time differs from the entry's (or cannot be read).
int32_t xref_date_changed(int32_t entry, const std::string& path);
// 0 with the cache off; -1 when the entry has no block file or it cannot be
// opened; else 1 when the source is unchanged, 0 when it changed.
int32_t cached_df3_state(int32_t entry, const std::string& path);
// The block file of an entry as a path (work folder + its name), found
// without regard to letter case ("" when the entry names none).
std::string cached_df3_path(int32_t entry);

// Search paths and the ignore list (keys "1" ... "num").
void add_xref_search_path(const std::string& folder);
// Asks to add the path's folder to the search paths when it is not one yet.
void offer_xref_search_path(const std::string& path);
int32_t find_in_xref_search_paths(const std::string& name, std::string& found);
int32_t xref_is_ignored(const std::string& path);

// Back to the state at program start (tests).
void reset_xref_cache_run();

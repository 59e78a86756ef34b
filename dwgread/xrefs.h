#pragma once
// External references of a read: the list of xref files (found on disk,
// through the search paths or through the user, or not found), each
// translated once into a block file of its own or taken from the cache, and
// queued for the import's translation; the pairs of (xref, parent drawing)
// that stop circular references; the xref inserts.
//
// Paths that drawings name may carry "\" and drive letters: they are
// normalised and looked up without regard to letter case. Indexes of the list
// count from 0.
#include <cstdint>
#include <string>
#include <vector>

// Translate states.
inline constexpr int32_t kXrefListed = -1;
inline constexpr int32_t kXrefWaiting = 1;
inline constexpr int32_t kXrefTranslated = 0;
inline constexpr int32_t kXrefNotFound = 4;
// The longest xref path kept; a longer one is refused.
inline constexpr size_t kXrefPathMax = 259;

struct XrefRecord {
  int32_t idx_block = 0;   // for the trace only
  int32_t ifound = 0;      // nonzero: the file was found
  int32_t ientry = -1;     // its cache entry, -1 with the cache off
  int32_t idx_xref = 0;    // pair list: the xref the pair belongs to
  int32_t state = kXrefListed;
  std::string df3;         // block file, relative to the work folder ("xref/NAME" or "SLOT/NAME")
  std::string fullpath;    // the file found
  std::string szxref;      // the path as the drawing names it (".dwg" added); pairs: the file title
  std::string parent;      // file title of the drawing that first referenced it
  double insbase[3] = {0, 0, 0};
};
std::vector<XrefRecord>& xref_list();
std::vector<XrefRecord>& xref_pairs();

// The xrefs of the open drawing's block table listed and resolved, each in
// turn: count = how many were listed; parent = the file title their parent
// is (the xref being translated in a merge, else the drawing read); status
// = the block walk's start (0, or -1 without block headers).
void identify_xrefs(int32_t& count, std::string& parent, int32_t& status);
// The block-file name of an xref's block (see the .cpp); "" when refused.
std::string xref_df3_name(const std::string& block_name, int32_t entry);
// The list entry of a path (".dwg" added; a path named before is reused);
// -1 when the path is longer than kXrefPathMax.
int32_t add_xref_path(const std::string& path, const std::string& df3);
// Resolves entry i: 2 when it is skipped as circular, else its new state.
int32_t resolve_xref(int32_t i);
int32_t xref_is_circular(int32_t i);
// Finds the file of entry i (asking the user when allowed): 1 found.
int32_t locate_xref(int32_t i);

// The import's translation queue: the first waiting xref (its path in string
// slot 1, its block file in slot 2), its cache entry (-2 when none waits),
// its index and the number waiting. store_xref_in_cache after it was written.
void next_xref_to_translate(int32_t& entry, int32_t& index, int32_t& waiting);
void store_xref_in_cache(int32_t& index);

// The insertion base (the xref drawing's INSBASE) of block n's xref; the
// block's base point when it is linked to none.
void xref_insertion_base(int32_t n, double base[3]);
// For item 217: the staged insert of xref block n (point, X, Y, Z scale),
// rotation, angles about X and Y, the current properties, flags (attributes
// follow + 32 viewer data), status 0; slot 1 takes the xref's block file.
void dxfin_get_xref_insert(int32_t& n, double* insert, double& rotation, double& about_x, double& about_y,
                           int32_t& layer, int32_t& pen, int32_t& linetype, int32_t& lineweight, int32_t& flags,
                           int32_t& status);

// The user said not to be asked about missing xrefs again this run.
int32_t ignore_missing_xrefs();
// Back to the state at program start (tests).
void reset_xrefs_run();

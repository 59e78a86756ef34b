#pragma once
// Non-graphic information of a drawing that becomes the program's key/value
// attributes: the ATTRIBs of a block reference, attribute definitions
// (ATTDEF, staged as texts) and the extended data (XDATA) of the viewer, its
// converters, hyperlinks and an application the drawing names. The readers
// stage one attribute at a time; the import takes its tag, value and
// properties through the accessors here. Tags compare without case.
#include <cstdint>
#include <string>
#include <vector>

#include "dwgkit/record.h"

// ---- Extended data applications ----

inline constexpr int32_t kXdataNone = 0;
inline constexpr int32_t kXdataViewer = 1;      // "VISTRANE"
inline constexpr int32_t kXdataConverter = 2;   // "BRANNIX"
inline constexpr int32_t kXdataShapefile = 3;   // "MOSK"
inline constexpr int32_t kXdataHyperlink = 4;   // "PE_URL"
inline constexpr int32_t kXdataNamedApp = 5;    // named by the drawing's "_INFO_XDATA" block (info_xdata)

// The application kind of the staged entity's extended data.
int32_t staged_xdata_kind();

// The height and width factor of the last attribute staged as a text.
struct LastAttributeSize {
  double height = 1.0, width_factor = 1.0;
};
extern LastAttributeSize last_attribute_size;

// A decimal integer read from the start of a value ("%d"); false when none.
bool parse_decimal(const std::string& text, int32_t& value);

// ---- The attribute tag table ----

inline constexpr size_t kMaxTagLength = 255;
// Tags numbered from 1 (tags[n - 1]); the number of the current tag.
struct AttributeTags {
  std::vector<std::string> tags;
  int32_t current = 0;
};
extern AttributeTags attribute_tags;
// The number of the tag (case ignored), 0 when it is not in the table.
int32_t find_attribute_tag(const std::string& tag);
// Empties the table (after a read).
void free_attribute_tags();

// The attribute flags (DXF 70: 1 invisible, 2 constant) and tag of the
// attribute staged last.
struct StagedAttribute {
  std::string tag;
  int32_t flags = 0;
};
extern StagedAttribute staged_attribute;

// ---- Readers and accessors (engine-facing ones take their arguments by
// reference) ----

// The ATTRIB in the walk's buffer staged; more = 1 when another ATTRIB
// follows (the buffer then holds it); empty_block 1 when the insert's block
// is empty; result 0 staged, 1 nothing, 2 dropped.
void dxfin_read_attribs(int32_t& more, int32_t& empty_block, int32_t& result);
// The next pair of the extended data that check_entity_xdata left open:
// result 0 a pair (its value in the staged text, or the integer value when
// is_integer), 1 nothing more, 2 a pair that is dropped.
void dxfin_read_xdata(int32_t& primary, int32_t& is_integer, int32_t& value, int32_t& restart, int32_t& hyperlink,
                      int32_t& result);
// The current tag (at most 31 characters, in title case when asked) into
// string slot 5; its number out, which is the drawing's attribute key (0
// when there is none).
void read_entity_ngas(int32_t& key, int32_t& zero, int32_t& title_case);
// Insertion point, attribute flags word, layer, pen, 0, line weight.
void dxfin_get_nga_props(double* point, int32_t& flags, int32_t& layer, int32_t& pen, int32_t& zero,
                         int32_t& lineweight);
// Tag (DXF 2) and value (DXF 1, at most 255 characters) of the ATTRIB in the
// walk's buffer; false when the buffer holds no ATTRIB.
bool get_attrib_tag_value(std::string& tag, std::string& value);
// The same of any ATTRIB record.
void attrib_tag_value(const dwgkit::Record& attrib, std::string& tag, std::string& value);
// The numbers of the tags "VW_TL" (thick lines) and "V_PAGE" (pages), added
// to the table when missing.
int32_t get_thick_line_tag();
int32_t get_page_tag();
// Registers the tag (cut to 255 characters) unless known and gives its
// number; an empty value becomes one blank in the staged text. result 0.
void store_attrib_tag(const std::string& tag, int32_t& number, int32_t& result);
// The table starts with the engine's first count tags.
void load_engine_tags(int32_t& count);
// The tag made unique among the INSERT's attributes ("QA_SYM" becomes
// "QA_NUM"; a repeated tag takes the first of tag0 .. tag119 not used) and
// stored; store_attrib_tag's result.
int32_t make_attrib_tag_unique(std::string tag);

/*
 * Builds a drawing in memory with dwgkit and saves it as a DWG file, keeping the work in progress
 * in the shared state "output". wdxf_init clears that state and makes the tables, wdxf_new_drawing
 * opens the kit session and the drawing, and the table, block and header steps then fill it.
 * Layers and blocks pass through name maps, so that later steps find a record under the name it
 * was written with. Texts come in and go out through the numbered string slots, so a slot must be
 * filled just before the call that reads it. wdxf_save_drawing writes and drops the drawing;
 * wdxf_end frees the tables.
 */
#include "dxfwrite/output_drawing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "documents/window_title.h"
#include "dwgkit/text_utils.h"
#include "dwgkit/writer.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_tables.h"
#include "dwgread/reader_messages.h"
#include "dxfwrite/entity_writers.h"
#include "dxfwrite/export_settings.h"
#include "dxfwrite/extended_data.h"
#include "import/dxf_state.h"
#include "runtime/res_strings.h"
#include "runtime/upcalls.h"
#include "runtime/checked_alloc.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

using dwgkit::Handle;
using dwgkit::Kind;
using dwgkit::Record;
using dwgkit::TableKind;
using dwgkit::WriteStatus;

// One export at a time works on this. Its layer, block and reference tables are raw memory that
// free_tables must release, while the slots and handles mean something only as long as the drawing
// in it lives.
OutputState output;

namespace {

// The reader knows the names of line types 1 to 8 as those line types.
const BuiltinLtype kBuiltinTable[kBuiltinLtypes] = {
    {kEditFileLinetypeNames[0], "Solid line", 65, 0, 0, {}},
    {kEditFileLinetypeNames[1], "................", 65, 2, 3.0, {0.15, -2.85}},
    {kEditFileLinetypeNames[2], "__ . __ . __ . __ .", 65, 4, 5.0, {2.5, -1.05, 0.4, -1.05}},
    {kEditFileLinetypeNames[3], "__ __ __ __ __ __ __", 65, 2, 3.0, {1.8, -1.2}},
    {kEditFileLinetypeNames[4], "__ __ __ __ __ __ __", 65, 2, 6.0, {3.6, -2.4}},
    {kEditFileLinetypeNames[5], "___ ... ___ ... ___ ...", 65, 8, 10.0, {4.4, -1.1, 0.4, -1.1, 0.4, -1.1, 0.4, -1.1}},
    {kEditFileLinetypeNames[6], "____ _ ____ _ ____ _ ____ _", 65, 4, 10.0, {5.0, -2.1, 0.8, -2.1}},
    {kEditFileLinetypeNames[7], "_ _ _ _ _ _ _ _ _", 65, 2, 5.0, {2.25, -2.75}},
    {kEditFileLinetypeNames[8], "__ . . __ . . __ . .", 65, 6, 10.0, {5.4, -1.2, 0.5, -1.2, 0.5, -1.2}},
    {"CONSTRUCTION_XJ", "Construction line", 65, 0, 0, {}},
    {"CONSTRUCTION2_XJ", "Construction line", 65, 2, 3.0, {0.1, -2.9}},
};

constexpr size_t kMostNameLength = 255;

// Names written in this export: an engine name maps to one written name, and
// no written name serves two engine names (upper-case keys).
struct NameMap {
  std::map<std::string, std::string> written;  // engine name -> written name
  // Holds more than the values of "written": wdxf_open_own_block also enters names here that no
  // engine name maps to.
  std::set<std::string> used;
  void clear() {
    written.clear();
    used.clear();
  }
  // The written name of an engine name, cleaned; a clean form another engine
  // name already took gets "$2", "$3", ... appended.
  std::string name_for(const std::string& engine, const std::string& cleaned) {
    // Engine names that differ only in case share one key and so one written name.
    const std::string key = dwgkit::upper_case(engine);
    auto it = written.find(key);
    if (it != written.end()) return it->second;
    // A 2000 file holds names of up to 255 characters: a longer one is cut,
    // and a suffix takes the place of its last characters.
    std::string name = cleaned.substr(0, kMostNameLength);
    // With the block names "A.B" and "A|B" both cleaned to "A$B", the first keeps "A$B" and the
    // second becomes "A$B$2". A 255-character name that is taken keeps its first 253 characters
    // before "$2", and 252 before "$10".
    for (int n = 2; used.count(dwgkit::upper_case(name)) != 0; ++n) {
      const std::string suffix = "$" + std::to_string(n);
      name = cleaned.substr(0, kMostNameLength - suffix.size()) + suffix;
    }
    used.insert(dwgkit::upper_case(name));
    written.emplace(key, name);
    return name;
  }
};
// Two separate maps: a layer and a block may carry the same name without either getting a suffix.
NameMap layer_names, block_names;

// The entries of the block and block-file tables by their names in capitals
// (as stored, cut to the table's length), the first entry of a name kept:
// each INSERT and definition finds its block without a walk of the table.
std::unordered_map<std::string, int32_t> block_entries, ref_entries;

// Cuts the name to size - 1 characters and always ends it with a zero byte.
void copy_name(char* to, size_t size, const std::string& from) {
  std::snprintf(to, size, "%s", from.c_str());
}

// Grows a table of plain records by kNameTableStep entries when it is full;
// false (table unchanged) when memory runs out.
template <typename T>
bool grow_when_full(T*& table, int32_t count, int32_t& capacity) {
  // A table starts as a null pointer with capacity 0, so the first call here also makes it.
  // Growing may move the table: a pointer or reference to an entry must not be kept across this
  // call.
  if (count < capacity) return true;
  void* grown = raw_realloc(table, sizeof(T) * size_t(capacity + kNameTableStep));
  if (grown == nullptr) return false;
  table = static_cast<T*>(grown);
  capacity += kNameTableStep;
  return true;
}

// Leaves null pointers and zero counts behind, so a second call does nothing more; wdxf_end and
// the next wdxf_reset both come through here. The name indexes go too, since they hold positions
// in the freed tables.
void free_tables() {
  if (output.layers) std::free(output.layers);
  if (output.layer_handles) std::free(output.layer_handles);
  if (output.blocks) std::free(output.blocks);
  if (output.refs) std::free(output.refs);
  output.layers = nullptr;
  output.layer_handles = nullptr;
  output.blocks = nullptr;
  output.refs = nullptr;
  output.block_count = output.block_capacity = 0;
  output.ref_count = output.ref_capacity = 0;
  block_entries.clear();
  ref_entries.clear();
}

// Makes room for the indices 0 to layer_count inclusive: the engine counts its layers from 1, and
// index 0 is for a layer "0" the engine does not have. On false some tables may already exist, and
// the caller must call free_tables.
bool alloc_tables(int32_t layer_count) {
  if (layer_count < 0) layer_count = 0;
  output.layer_count = layer_count;
  const size_t n = size_t(layer_count) + 1;
  output.layers = static_cast<OutputLayer*>(raw_realloc(nullptr, sizeof(OutputLayer) * n));
  output.layer_handles = static_cast<Handle*>(raw_realloc(nullptr, sizeof(Handle) * n));
  if (output.layers == nullptr || output.layer_handles == nullptr ||
      !grow_when_full(output.blocks, output.block_count, output.block_capacity) ||
      !grow_when_full(output.refs, output.ref_count, output.ref_capacity))
    return false;
  // Zeroed, so that the handle of a layer that was skipped or refused reads as 0.
  std::memset(output.layers, 0, sizeof(OutputLayer) * n);
  std::memset(output.layer_handles, 0, sizeof(Handle) * n);
  return true;
}

// Ends the kit session only when this export began it; one that was already running stays open for
// its owner. The slots are cleared because they hold handles of the dropped drawing.
void drop_drawing() {
  output.drawing.reset();
  output.slots = {};
  if (output.session_started_here) end_kit_session();
  output.session_started_here = false;
}

// The julian date of the present local time.
double julian_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // 2440587.5 is the julian date of 1970-01-01 00:00 UTC. 12:00 UTC on that day, one hour ahead of
  // UTC, gives (43200 + 3600) / 86400 = 0.54167 days, so 2440588.04167.
  return 2440587.5 + (double(now) + double(local.tm_gmtoff)) / 86400.0;
}

// Empty when there is no drawing or no record of that handle.
std::string record_name(Handle h) {
  const Record* r = output.drawing ? dwgkit::record_by_handle(*output.drawing, h) : nullptr;
  return r ? std::string(r->name()) : std::string();
}

// Splits a text at ",".
std::vector<std::string> fields_of(const std::string& text) {
  // Gives at least one field, even for an empty text, so callers may use the first without a
  // check. Empty fields are kept: "a,,b" gives "a", "" and "b".
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

// Keys "1" to "8" of [Linetypes] replace the built-in line types: name,
// description, dash count, pattern length, dashes.
void read_export_linetypes() {
  const std::string& ini = export_ini_path();
  if (ini.empty()) return;
  ini_set_file(ini.c_str());
  ini_set_section("Linetypes");
  // Index 0 and the two construction line types after 8 cannot be replaced from the settings file.
  for (int32_t n = 1; n <= 8; ++n) {
    char text[1027];
    ini_get_string_n(n, "0", text, sizeof text);
    // "0" is the default handed to the lookup, so it stands for a key that is not there, and the
    // built-in line type stays.
    if (std::strcmp(text, "0") == 0) continue;
    const std::vector<std::string> f = fields_of(text);
    BuiltinLtype t;
    t.name = f[0].substr(0, 31);
    t.description = f.size() > 1 ? f[1].substr(0, 47) : std::string();
    t.dash_count = f.size() > 2 ? std::atoi(f[2].c_str()) : 0;
    // The count ends up in 0..12, whatever the file says: 20 becomes 12, and -3 becomes 0 below.
    if (t.dash_count > 11) t.dash_count = 12;
    if (t.dash_count < 0) t.dash_count = 0;
    // The dashes follow from the fifth field on, and those the text lacks are 0. "DASHX,Two
    // parts,2,3.0,1.8,-1.2" gives a count of 2, a length of 3.0 and the dashes 1.8 and -1.2.
    t.pattern_length = f.size() > 3 ? std::atof(f[3].c_str()) : 0;
    for (int32_t k = 0; k < t.dash_count; ++k)
      t.dashes[size_t(k)] = size_t(k) + 4 < f.size() ? std::atof(f[size_t(k) + 4].c_str()) : 0;
    output.ltypes[size_t(n)] = t;
  }
}

void write_linetypes() {
  dwgkit::Drawing& d = *output.drawing;
  const Handle continuous = dwgkit::find_table_record(d, TableKind::LType, "CONTINUOUS");
  if (continuous == 0) kit_failure(123, {dwgkit::WriteError::NoSuchRecord, "no line type CONTINUOUS"});
  // Each index starts as CONTINUOUS, so one whose record is not made below still names a line
  // type.
  output.ltype_handles.fill(continuous);
  // Index 0 is the CONTINUOUS record looked up above and gets no record of its own.
  for (int32_t n = 1; n < kBuiltinLtypes; ++n) {
    const BuiltinLtype& t = output.ltypes[size_t(n)];
    Record r = dwgkit::default_record(d, Kind::LType, t.name);
    // Hands over only the first dash_count values; the rest of the array is not part of the
    // pattern.
    std::vector<double> dashes(t.dashes.begin(), t.dashes.begin() + t.dash_count);
    dwgkit::set_linetype_pattern(r, t.description, dashes);
    dwgkit::set_integer(r, 72, t.alignment);
    dwgkit::set_real(r, 40, t.pattern_length);
    Handle h = 0;
    const WriteStatus s = dwgkit::add_table_record(d, std::move(r), &h);
    if (!s.ok()) {
      // A name the kit refuses leaves that index drawn continuous.
      ctrace_printf("line type %d \"%s\" not written\n", n, t.name.c_str());
      kit_failure(100, s);
      continue;
    }
    output.ltype_handles[size_t(n)] = h;
  }
}

// Writes the style of a slot once per export; an existing style of that
// name is only looked up.
void add_style(StyleSlot& slot) {
  // "created" is set only once a handle is known, so a slot whose style the kit refused is tried
  // again on the next call.
  if (slot.created) return;
  dwgkit::Drawing& d = *output.drawing;
  const Handle existing = dwgkit::find_table_record(d, TableKind::Style, slot.name);
  if (existing != 0) {
    slot.handle = existing;
    slot.created = true;
    return;
  }
  Record r = dwgkit::default_record(d, Kind::Style, slot.name);
  dwgkit::set_real(r, 40, 0.2);
  dwgkit::set_real(r, 41, 1.0);
  dwgkit::set_real(r, 42, 0.2);
  dwgkit::set_text(r, 3, slot.font);
  Handle h = 0;
  const WriteStatus st = dwgkit::add_table_record(d, std::move(r), &h);
  if (!st.ok()) {
    kit_failure(103, st);
    return;
  }
  slot.handle = h;
  slot.created = true;
  // Case is ignored because wdxf_init_styles names this style "ARIAL".
  if (dwgkit::equal_ignore_case(slot.name, "Arial")) output.arial_style_handle = h;
}

// The entry of a written block name; -1 when none.
int32_t find_block(const std::string& name) {
  const auto it = block_entries.find(dwgkit::upper_case(name));
  return it == block_entries.end() ? -1 : it->second;
}

// A new block header of that name; the entry, or -1 (status -3: the table
// cannot grow; -4: the kit refused the block).
int32_t new_block(const std::string& name, int32_t flags, dwgkit::Point3 base, int32_t defined, int32_t& status) {
  // Room is made before the kit is asked, so that no block header comes into being that the table
  // cannot record. It also keeps the reference to the new entry below valid.
  if (!grow_when_full(output.blocks, output.block_count, output.block_capacity)) {
    status = -3;
    return -1;
  }
  Handle h = 0;
  const WriteStatus s = dwgkit::make_block(*output.drawing, name, flags, base, &h);
  if (!s.ok()) {
    kit_failure(4814, s);
    status = -4;
    return -1;
  }
  BlockName& b = output.blocks[output.block_count];
  copy_name(b.name, sizeof b.name, name);
  // The index stored here is the one returned below, as block_count goes up only afterwards.
  block_entries.emplace(dwgkit::upper_case(b.name), output.block_count);
  b.header = h;
  b.defined = defined;
  return output.block_count++;
}

// Empties a block's list but for its BLOCK and ENDBLK and sets its base point.
void reopen_block(Handle header, dwgkit::Point3 base) {
  dwgkit::Drawing& d = *output.drawing;
  const dwgkit::Block* b = dwgkit::entity_list(d, header);
  if (b == nullptr) {
    ctrace_printf("error adSeekBlockheader :\n");
    kit_failure(1061, {dwgkit::WriteError::NoSuchRecord, "no block header"});
    return;
  }
  // The handles are gathered first and deleted after the loop, because deleting changes the list
  // the loop walks.
  std::vector<Handle> inside;
  Handle block_entity = 0;
  for (uint32_t i : b->entities) {
    const Record& r = d.at(i);
    if (r.kind == Kind::Block)
      block_entity = r.handle;
    else if (r.kind != Kind::EndBlk)
      inside.push_back(r.handle);
  }
  dwgkit::delete_entities(d, header, inside);
  if (const Record* r = dwgkit::record_by_handle(d, block_entity)) {
    // Changes a copy and hands it back through replace_record, as the lookup gives only a const
    // record.
    Record copy = *r;
    dwgkit::set_point(copy, 10, base.x, base.y, base.z);
    dwgkit::replace_record(d, std::move(copy));
  }
}

}  // namespace

// Leaves the error and its text in the kit session before the report, which is given only the
// number of the failing place. It does not stop the export: each caller decides whether to go on,
// return a status or set output.failed.
void kit_failure(int32_t site, const WriteStatus& s) {
  kit_session.last_error = int32_t(s.error);
  kit_session.last_message = s.message;
  report_kit_error(site);
}

std::string wdxf_fix_layer_name(const std::string& name) {
  // Blanks, dots, "@" and the like are kept: a name cleaned of them would
  // not match its layer on reopening, and the read would add a copy.
  constexpr std::string_view kNotInNames = "<>/\\\":;?*|=`,";
  std::string out = name;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || kNotInNames.find(c) != std::string_view::npos) c = '_';
  return out;
}

std::string wdxf_fix_block_name(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    // The capital is used for the test only, and the name keeps its case: "part.a" becomes
    // "part$a". Bytes outside ASCII are replaced one by one, so a letter of two bytes gives "$$".
    const char u = dwgkit::ascii_upper(c);
    if (!((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' || u == '$' || u == '-' || u == '_')) c = '$';
  }
  return out;
}

Handle wdxf_ltype_handle(int32_t index) {
  // 0 for an index outside the table; wdxf_add_layer then falls back to index 0.
  return index >= 0 && index < kLtypeHandles ? output.ltype_handles[size_t(index)] : 0;
}

void wdxf_reset() {
  // The drawing goes before the tables, and with it a session left over from an export that never
  // reached its save.
  drop_drawing();
  free_tables();
  output.file.clear();
  output.failed = false;
  output.block_layer_index = 0;
  output.layer_count = 0;
  // Starts above and below the expected indices, so that the first layer written sets the range.
  output.layer_index_min = 100000;
  output.layer_index_max = 0;
  output.ltype_handles = {};
  // Copied afresh because read_export_linetypes may have replaced entries in the export before.
  for (int32_t n = 0; n < kBuiltinLtypes; ++n) output.ltypes[size_t(n)] = kBuiltinTable[n];
  output.styles = {};
  output.arial_style_handle = 0;
  output.regapps = {};
  output.ellipse_blocks = 0;
  symbol_block_mode = false;
  clear_xdata_queue();
  reset_entity_writers();
  // Names left from the last export would count as taken and give this one needless suffixes.
  layer_names.clear();
  block_names.clear();
}

// Leaves the name in string slot 5. When IGET_LAYOUT_NAME returns 1 the name is taken from slot 1,
// else from current_layout_name.
void wdxf_get_layout_name() {
  std::string name;
  if (IGET_LAYOUT_NAME() == 1)
    name = get_cstring(1);
  else
    current_layout_name(name);
  put_cstring(5, name.c_str());
}

// Must come first in an export: it clears what the last one left, reads the settings, makes the
// tables and hands the settings back through its arguments. Status 0 means ready, 2 that memory
// ran out; then the settings arguments are left as they were.
void wdxf_init(int32_t& ltype_points, int32_t& dimensions, int32_t& acadver, int32_t& engine_value,
               int32_t& layer_count, int32_t& curve_n, double& curve_r1, double& curve_r2, int32_t& filters,
               int32_t& status) {
  (void)engine_value;  // handed back unchanged
  wdxf_reset();
  wdxf_read_settings();
  if (!alloc_tables(layer_count)) {
    free_tables();
    import_message_id(2382, 1);
    status = 2;
    return;
  }
  wdxf_settings_taken();
  const ExportSettings& s = export_settings;
  // Two settings packed in one number: with both at 1 it is 4 + 2 = 6.
  ltype_points = s.output_ltypes * 4 + s.points * 2;
  dimensions = s.dimensions;
  acadver = s.acadver;
  curve_n = s.curve_resolution;
  curve_r1 = s.curve_r1;
  curve_r2 = s.curve_r2;
  // One bit per switch, as long as each setting is 0 or 1: construction_lines and
  // ignore_layer_off_entities alone give 2 + 8 = 10.
  filters = s.suppress_terminators + s.construction_lines * 2 + s.ignore_pen_off_entities * 4 +
            s.ignore_layer_off_entities * 8;
  status = 0;
}

void wdxf_new_drawing(int32_t& status) {
  // Taken at once and kept until the save, as later steps put other texts in slot 1.
  output.file = get_cstring(1);
  // Asked before begin_kit_session, after which it could no longer be told who started the
  // session.
  const bool was_started = kit_session.started;
  status = begin_kit_session();
  if (status != 0) return;
  output.session_started_here = !was_started;
  output.drawing = dwgkit::new_drawing();
  if (!output.drawing) {
    int32_t information = 1;
    beep(information);
    kit_failure(4, {dwgkit::WriteError::CannotCreate, "the drawing cannot be made"});
    drop_drawing();
    // Nothing will be written: the tables go now, the settings stay unwritten.
    free_tables();
    status = -1;
    return;
  }
  // A space without a record is only traced: its slot stays 0 and the status is still 0.
  output.slots[kModelSlot] = dwgkit::model_space_record(*output.drawing);
  if (output.slots[kModelSlot] == 0) ctrace_printf("entity LIST ERROR!!\n");
  output.slots[kPaperSlot] = dwgkit::paper_space_record(*output.drawing);
  if (output.slots[kPaperSlot] == 0) ctrace_printf("Paper space entity LIST ERROR!!\n");
  status = 0;
}

void wdxf_add_regapps() {
  // Extended data names its application, which needs an APPID record in the drawing.
  // wdxf_keep_font_style, for one, writes under the second name.
  const char* names[2] = {"VISTRANE", "BRANNIX"};
  for (int i = 0; i < 2; ++i) {
    Handle h = 0;
    const WriteStatus s =
        dwgkit::add_table_record(*output.drawing, dwgkit::default_record(*output.drawing, Kind::AppId, names[i]), &h);
    if (!s.ok()) ctrace_printf("%d:AR err==%s\n", i, names[i]);
    output.regapps[size_t(i)] = h;
  }
}

void wdxf_add_ltypes() {
  // The replacements must be in output.ltypes before the records are made from it. The drawing
  // must exist by then.
  read_export_linetypes();
  write_linetypes();
}

// Writes the layer named in string slot 1 under its engine index. ltype_code counts from 1, so
// code 1 is line type index 0, the continuous one. Index 0 is accepted as well as 1 to
// layer_count, for the added layer "0".
void wdxf_add_layer(int32_t& index, int32_t& pen, int32_t& ltype_code, int32_t& state, int16_t& lineweight) {
  if (index < 0 || index > output.layer_count || !output.drawing) {
    ctrace_printf("wdxf_add_layer: layer index %d outside 0..%d\n", index, output.layer_count);
    return;
  }
  dwgkit::Drawing& d = *output.drawing;
  const std::string engine_name = get_cstring(1);
  const std::string name = layer_names.name_for(engine_name, wdxf_fix_layer_name(engine_name));
  OutputLayer& info = output.layers[index];
  copy_name(info.name, sizeof info.name, name);
  info.colour = int16_t(wdxf_pen_colour(pen));
  // A layer's colour is 1..255: by layer (256) and by block (0), which pens
  // such as 300 or 4022 give, name no colour, so such a layer is white.
  if (info.colour < 1 || info.colour > 255) info.colour = 7;
  info.lineweight = lineweight;
  info.state = int8_t(state);
  info.ltype = int16_t(ltype_code - 1);
  // In a layer's flags 1 is frozen and 4 is locked: state 0 gives frozen, 2 both (5), 3 locked,
  // and any other state neither.
  const int32_t flags = state == 0 ? 1 : state == 2 ? 5 : state == 3 ? 4 : 0;
  Handle ltype = wdxf_ltype_handle(ltype_code - 1);
  if (ltype == 0) ltype = output.ltype_handles[0];

  Record r;
  // A new drawing may already hold layer "0". It is then changed in place under its old handle, as
  // a second record of that name must not arise.
  const Handle zero = name == "0" ? dwgkit::find_table_record(d, TableKind::Layer, "0") : 0;
  if (zero != 0)
    r = *dwgkit::record_by_handle(d, zero);
  else
    r = dwgkit::default_record(d, Kind::Layer, name);
  dwgkit::set_integer(r, 62, info.colour);
  dwgkit::set_integer(r, 70, flags);
  if (ltype != 0) dwgkit::set_text(r, 6, record_name(ltype));
  dwgkit::set_integer(r, 370, lineweight);
  // When the record has no group 290 to set, the plot flag is added.
  if (!dwgkit::set_integer(r, 290, 1)) r.add_bool(290, true);
  // A pen the colour does not give back (mark-up pens, pens above 255)
  // goes with the layer as its BRANNIX group, which the reader takes back.
  if (info.colour != pen) wdxf_attach_pen_xdata(r, pen);
  Handle h = zero;
  const WriteStatus s = zero != 0 ? dwgkit::replace_record(d, std::move(r)) : dwgkit::add_table_record(d, std::move(r), &h);
  if (!s.ok()) {
    kit_failure(zero != 0 ? 1017 : 101, s);
    return;
  }
  // Reached only when the kit took the record, so the index range counts written layers alone.
  output.layer_handles[index] = h;
  if (index < output.layer_index_min) output.layer_index_min = index;
  if (index > output.layer_index_max) output.layer_index_max = index;
}

void wdxf_set_block_layer(int32_t& index) { output.block_layer_index = index; }

void wdxf_init_styles(int32_t& status) {
  // Clears the "created" marks as well, so that add_style makes or looks up the styles in the
  // present drawing.
  output.styles = {};
  output.kept_font_styles.clear();
  output.styles[0].name = "STANDARD";
  output.styles[0].font = "txt";
  output.styles[1].name = "ARIAL";
  output.styles[1].font = "Arial.ttf";
  add_style(output.styles[0]);
  add_style(output.styles[1]);
  // 0 even when a style was refused; add_style has reported that through kit_failure.
  status = 0;
}

// Looks up the font named in string slot 1 under [MapFontsOut], where the value is a style name
// and, after a comma, a font file. Without a file the style takes "txt"; without an entry the slot
// stays as it was.
void wdxf_map_font(int32_t& slot) {
  if (slot < 0 || slot >= kStyleSlots || !output.drawing) return;
  const std::string font = get_cstring(1);
  const std::string& ini = export_ini_path();
  if (ini.empty()) return;
  ini_set_file(ini.c_str());
  ini_set_section("MapFontsOut");
  char text[513];
  ini_get_string(font.c_str(), "0", text, sizeof text);
  if (std::strcmp(text, "0") == 0) return;
  const std::vector<std::string> f = fields_of(text);
  if (f[0].empty()) return;
  // Slots 0 and 1 hold the styles every export has (STANDARD, ARIAL): font 1
  // mapped there makes its style without taking the slot.
  StyleSlot fixed_slot_font;
  StyleSlot& s = slot >= 2 ? output.styles[size_t(slot)] : fixed_slot_font;
  s.name = f[0];
  s.font = f.size() > 1 && !f[1].empty() ? f[1] : "txt";
  // Two fonts mapped to the same style name share one record: the later slot takes over the handle
  // of the earlier.
  for (int32_t other = 0; other < kStyleSlots; ++other) {
    const StyleSlot& o = output.styles[size_t(other)];
    if (&o != &s && o.created && dwgkit::equal_ignore_case(o.name, s.name)) {
      s.handle = o.handle;
      s.created = true;
      return;
    }
  }
  add_style(s);
}

void wdxf_keep_font_style(int32_t& font, int32_t& truetype) {
  // One try per font: a refused font is kept with handle 0 and is not tried again either.
  if (!output.drawing || output.kept_font_styles.count(font) != 0) return;
  dwgkit::Drawing& d = *output.drawing;
  const std::string name = get_cstring(1);
  if (name.empty()) return;
  // The font's own name; another style of that name gets the font number
  // added.
  std::string style = name;
  // With the name "Simplex" already taken, font 12 gets the style "Simplex_12".
  if (dwgkit::find_table_record(d, TableKind::Style, style) != 0) style += "_" + std::to_string(font);
  Record r = dwgkit::default_record(d, Kind::Style, style);
  // A height of 0 leaves it to each text, unlike the 0.2 that add_style sets.
  dwgkit::set_real(r, 40, 0.0);
  dwgkit::set_real(r, 41, 1.0);
  dwgkit::set_real(r, 42, 0.2);
  // Other readers find a font file of the name: a TrueType face's, with
  // the face as the ACAD group, or a stroke font's.
  std::string file = name;
  // Only ASCII letters are lowered: a TrueType "Arial" gives "arial.ttf", a stroke font "ROMANS"
  // gives "romans.shx".
  for (char& c : file)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  dwgkit::set_text(r, 3, file + (truetype != 0 ? ".ttf" : ".shx"));
  if (truetype != 0) {
    dwgkit::add_xdata_application(r, "ACAD");
    r.add_text(1000, name, true);
  }
  dwgkit::add_xdata_application(r, "BRANNIX");
  // The font's own name, as the style name may carry the added number, and then 1 for TrueType or
  // 0 for a stroke font.
  r.add_text(1000, name, true);
  r.add_integer(1070, truetype != 0 ? 1 : 0, true);
  Handle h = 0;
  const WriteStatus st = dwgkit::add_table_record(d, std::move(r), &h);
  if (!st.ok()) {
    // A name the kit refuses: the texts keep the ARIAL style.
    ctrace_printf("style of font \"%s\" not written\n", name.c_str());
    output.kept_font_styles[font] = 0;
    return;
  }
  output.kept_font_styles[font] = h;
}

// Sets the centre, height and aspect of the first "*ACTIVE" viewport record in use and stops
// there. The two leading points are not used, and without such a record nothing changes.
void wdxf_set_active_vport(double*, double*, double& centre_x, double& centre_y, double& height, double& aspect) {
  dwgkit::Drawing& d = *output.drawing;
  for (Handle h : dwgkit::viewport_records(d)) {
    const Record* r = dwgkit::record_by_handle(d, h);
    if (r == nullptr || r->skip || !dwgkit::equal_ignore_case(r->name(), "*ACTIVE")) continue;
    Record copy = *r;
    dwgkit::set_point(copy, 12, centre_x, centre_y, 0);
    dwgkit::set_real(copy, 40, height);
    dwgkit::set_real(copy, 41, aspect);
    const WriteStatus s = dwgkit::replace_record(d, std::move(copy));
    if (!s.ok()) kit_failure(1018, s);
    return;
  }
}

void wdxf_set_dim_header(double& text_size, double& arrow_size, double& dim_text) {
  dwgkit::Header& h = output.drawing->header;
  h.set_real("$TEXTSIZE", 40, text_size);
  h.set_real("$DIMASZ", 40, arrow_size);
  // wdxf_set_header sets $DIMTXT too, to 0.18, so this value stands only when this call comes
  // after that one.
  h.set_real("$DIMTXT", 40, dim_text);
}

void wdxf_set_header(double* ext_min, double* ext_max, double& ltype_scale, int16_t& tile_mode) {
  dwgkit::Drawing& d = *output.drawing;
  dwgkit::Header& h = d.header;
  h.set_point("$EXTMIN", 10, ext_min[0], ext_min[1], ext_min[2]);
  h.set_point("$EXTMAX", 10, ext_max[0], ext_max[1], ext_max[2]);
  h.set_point("$LIMMIN", 10, ext_min[0], ext_min[1], 0, false);
  h.set_point("$LIMMAX", 10, ext_max[0], ext_max[1], 0, false);
  // The view is centred on the extents and as high as they are: (0,0) to (10,4) gives the centre
  // (5,2) and a size of 4. The width plays no part in the size.
  h.set_point("$VIEWCTR", 10, (ext_min[0] + ext_max[0]) / 2, (ext_min[1] + ext_max[1]) / 2, 0, false);
  h.set_real("$VIEWSIZE", 40, ext_max[1] - ext_min[1]);
  h.set_integer("$FILLMODE", 70, 1);
  h.set_integer("$TILEMODE", 70, tile_mode);
  h.set_integer("$COORDS", 70, 1);
  h.set_real("$LTSCALE", 40, ltype_scale);
  h.set_integer("$PLINEGEN", 70, 0);
  h.set_real("$DIMTXT", 40, 0.18);
  h.set_integer("$DWGCODEPAGE", 3, 30);
  const std::string engine_layer = get_cstring(1);
  // Goes through the same map as wdxf_add_layer and so finds the name as written, suffix included.
  // The layers must be added before this call; otherwise the lookup below fails and is reported.
  const std::string layer = layer_names.name_for(engine_layer, wdxf_fix_layer_name(engine_layer));
  const Handle current = dwgkit::find_table_record(d, TableKind::Layer, layer);
  if (current != 0) {
    h.set_text("$CLAYER", 8, record_name(current));
    h.set_handle("$CLAYER#", 340, current);
  } else {
    kit_failure(5690, {dwgkit::WriteError::NoSuchRecord, "no layer " + layer});
  }
  if (output.ltype_handles[0] != 0) {
    h.set_text("$CELTYPE", 6, record_name(output.ltype_handles[0]));
    h.set_handle("$CELTYPE#", 340, output.ltype_handles[0]);
  }
  // Read once, so that the times of creation and update are equal.
  const double now = julian_now();
  h.set_real("$TDCREATE", 40, now);
  h.set_real("$TDUPDATE", 40, now);
}

// Lets an INSERT name a block before its definition is written: an empty block is made with
// "defined" at 0, and wdxf_begin_block fills it later under the same engine name. A block already
// there is returned as it is. On failure the handle is 0 and the whole save is marked as failed.
Handle wdxf_placeholder_block(const std::string& engine_name, dwgkit::Point3 base) {
  if (!output.drawing) return 0;
  const std::string name = block_names.name_for(engine_name, wdxf_fix_block_name(engine_name));
  const int32_t found = find_block(name);
  if (found >= 0) return output.blocks[found].header;
  int32_t status = 0;
  const int32_t made = new_block(name, 0, base, 0, status);
  if (made < 0) {
    output.failed = true;
    return 0;
  }
  return output.blocks[made].header;
}

// Opens the block named in string slot 1 and puts its header in the entity slot, where the entity
// writers then add to it until wdxf_end_block. On failure status is below 0: -4 for a bad slot, no
// drawing or a refused block, -3 when the table cannot grow.
void wdxf_begin_block(double* base, int32_t& slot, int32_t& status, int32_t flags) {
  status = 0;
  if (slot < 0 || slot >= kEntitySlots || !output.drawing) {
    ctrace_printf("wdxf_begin_block: no slot %d\n", slot);
    status = -4;
    return;
  }
  const std::string engine_name = get_cstring(1);
  const std::string name = block_names.name_for(engine_name, wdxf_fix_block_name(engine_name));
  const dwgkit::Point3 at{base[0], base[1], base[2]};
  const int32_t found = find_block(name);
  if (found >= 0) {
    // A place holder gets its definition now; a block defined again keeps its
    // one header and takes the later definition.
    output.blocks[found].defined = 1;
    reopen_block(output.blocks[found].header, at);
    output.slots[size_t(slot)] = output.blocks[found].header;
    return;
  }
  const int32_t made = new_block(name, flags, at, 1, status);
  if (made < 0) {
    output.slots[size_t(slot)] = 0;
    return;
  }
  output.slots[size_t(slot)] = output.blocks[made].header;
}

// Flag 2 marks a block with attributes; the base point is the origin.
void wdxf_open_info_block(const std::string& name, int32_t slot, int32_t& status) {
  wdxf_open_own_block(name, 2, {}, slot, status);
}

void wdxf_open_own_block(const std::string& name, int32_t flags, dwgkit::Point3 base, int32_t slot, int32_t& status) {
  status = 0;
  if (slot < 0 || slot >= kEntitySlots || !output.drawing) {
    status = -4;
    return;
  }
  // Claims the name, so that an engine block asking for it later gets a suffix. The name is used
  // as given, without cleaning, and the block does not enter the block table, so find_block does
  // not know it.
  block_names.used.insert(dwgkit::upper_case(name));
  Handle h = 0;
  const WriteStatus s = dwgkit::make_block(*output.drawing, name, flags, base, &h);
  if (!s.ok()) {
    kit_failure(4814, s);
    output.failed = true;
    status = -4;
  }
  output.slots[size_t(slot)] = h;
}

// The model and paper space slots stay open for the whole export; any other is set to 0, so that
// it no longer names the finished block.
void wdxf_end_block(int32_t& slot) {
  // The kit keeps every block's ENDBLK last: the definition is complete.
  if (slot >= 0 && slot < kEntitySlots && slot != kModelSlot && slot != kPaperSlot) output.slots[size_t(slot)] = 0;
}

// Remembers the reference named in string slot 1 with its path from slot 2, once per name whatever
// its case. With two stored, a new name gives index 2 and count 3; the same name again gives index
// -1 and count 3.
void wdxf_store_ref_drawing(int64_t& value, int32_t& index, int32_t& count) {
  const std::string name = get_cstring(1);
  if (ref_entries.count(dwgkit::upper_case(name)) != 0) {
    index = -1;
    count = output.ref_count;
    return;
  }
  if (!grow_when_full(output.refs, output.ref_count, output.ref_capacity)) {
    // Its block would stay empty: the save fails instead.
    ctrace_printf("wdxf_store_ref_drawing: no memory for %s\n", name.c_str());
    output.failed = true;
    index = -1;
    count = output.ref_count;
    return;
  }
  RefDrawing& r = output.refs[output.ref_count];
  r.value = value;
  copy_name(r.name, sizeof r.name, name);
  ref_entries.emplace(dwgkit::upper_case(r.name), output.ref_count);
  copy_name(r.path, sizeof r.path, get_cstring(2));
  index = output.ref_count++;
  count = output.ref_count;
}

// Hands out entry "index", its name in string slot 1 and its path in slot 2. An index past the end
// becomes -1 with status still 0, which ends a walk from 0 upwards. The count is read afresh each
// time, so entries stored during the walk are reached too.
void wdxf_get_ref_drawing(int64_t& value, int32_t& index, int32_t& status) {
  status = 0;
  if (index < 0 || index >= output.ref_count) {
    index = -1;
    return;
  }
  const RefDrawing& r = output.refs[index];
  value = r.value;
  put_cstring(1, r.name);
  put_cstring(2, r.path);
}

// Returns 0 when the file was written, else 1. A drawing marked as failed is not handed to the
// kit, so no incomplete file is written; the user gets the message and a bell instead.
int32_t wdxf_save_drawing() {
  int32_t result = 1;
  if (!output.drawing) return result;
  WriteStatus s;
  if (output.failed) {
    s = {dwgkit::WriteError::BadValue, "the export met a fault"};
  } else {
    s = dwgkit::save_dwg(*output.drawing, output.file);
  }
  if (s.ok()) {
    result = 0;
  } else {
    const std::string text = format_text(get_res_string(3145), output.file.c_str());
    ctrace_printf("%s\n", text.c_str());
    bell_status_text(text);
    kit_failure(5, s);
  }
  // Dropped after a failure too, so a second call finds no drawing and returns 1. The tables stay
  // until wdxf_end.
  drop_drawing();
  return result;
}

void wdxf_end() {
  free_tables();
  wdxf_write_settings();
}

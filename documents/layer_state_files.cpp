// Layer-state files and the flag sets the Layers Manager applies.
#include "documents/layer_state_files.h"

#include <fstream>
#include <iterator>

#include "database/layer_table.h"
#include "documents/markup_edit_files.h"
#include "documents/window_title.h"
#include "dwgread/drawing_objects.h"
#include "import/dxf_state.h"
#include "import/upcalls.h"
#include "runtime/path_names.h"
#include "runtime/replace_file.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace {

// Keeps a drawing's layer visibility in files and turns it into on/off flags for the engine's
// layers. write_layer_states_file saves the states held in memory; load_layer_flag_sets reads them
// back on top of the current layout's own file, which layout_vtd_path creates when it is absent,
// and layer_flag answers from the result. The sets stay in flag_sets until the next load or
// free_layer_flag_sets. Folders and names travel through string slot 1, so a value must be fetched
// before another call fills the slot.
constexpr const char* kStatesFile = "laystates.vt";
// Larger files are not layer-state files of ours (65535 states of 65535
// names would still fit far below this).
constexpr std::streamoff kMaxFileSize = 256 << 20;

// Layer numbers start at 1, so every set has one more entry than there are layers and entry 0 is
// unused.
std::vector<std::vector<int32_t>> flag_sets;  // set 0 "Default", set k state k
bool all_sets_loaded = false;
// Lives outside layout_vtd_path because write_layer_state_name appends the names to it one call at
// a time.
std::string pending_layout_file;               // the ".vtd" bytes being made

bool read_whole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  // Opened at its end, the stream's position is the size, checked before the bytes are read.
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxFileSize) return false;
  in.seekg(0);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The layer-state file of the current drawing, parsed; false when missing or
// damaged (both traced).
bool read_states_file(bool names_only, std::vector<LayerStateFileRecord>& states) {
  const std::string path = block_file_folder() + kStatesFile;
  std::string bytes, error;
  if (!read_whole(path, bytes)) {
    ctrace_printf("Could not open :%s\n", path.c_str());
    return false;
  }
  if (!parse_layer_states_file(bytes, names_only, states, error)) {
    ctrace_printf("Damaged layer-state file %s: %s\n", path.c_str(), error.c_str());
    states.clear();
    return false;
  }
  return true;
}

int32_t engine_layer(const std::string& name, int32_t layers) {
  FixedText<kLayerNameLength> text(name);
  const int32_t index = IDX_LAYER(text);
  // 0 makes callers skip the name; an index above layers would write past the end of a flag set.
  return index >= 1 && index <= layers ? index : 0;
}

}  // namespace

std::string block_file_folder() {
  // Emptied first so that a string left in the slot cannot pass for the folder.
  put_cstring(1, "");
  GET_ICUR_DF3PATH();
  std::string folder = get_cstring(1);
  add_backslash(folder);
  return folder;
}

void layout_vtd_path(std::string& path) {
  std::string layout;
  if (IGET_LAYOUT_NAME() == 1) layout = get_cstring(1);
  else current_layout_or_view_name(layout);
  if (layout.empty()) layout = "Model";
  const std::string folder = block_file_folder();
  path = folder + safe_name_part(layout) + ".vtd";
  // An existing file is left alone, so it keeps the layers that were off when it was made.
  if (folder.empty() || std::ifstream(path).good()) return;
  pending_layout_file.clear();
  append_layer_state_count(pending_layout_file, size_t(NUM_TURNED_OFF_LAYERS()));
  WRITE_TURNED_OFF_LAYERS();
  if (!replace_file(path, pending_layout_file)) ctrace_printf("Could not open :%s\n", path.c_str());
  pending_layout_file.clear();
}

void write_layer_state_name() { append_layer_state_name(pending_layout_file, get_cstring(1), kLayerStateLayerNameBytes); }

int32_t write_layer_states_file() {
  if (layer_state_count < 1 || layer_states.empty()) return 0;
  std::string folder = get_cstring(1);
  add_backslash(folder);
  std::vector<LayerStateFileRecord> states;
  const size_t count = std::min(layer_states.size(), size_t(layer_state_count));
  for (size_t i = 0; i < count; ++i) {
    const LayerStateRecord& r = layer_states[i];
    LayerStateFileRecord s{r.name, {}};
    for (const LayerStateLayer& l : r.layers) s.layers.push_back({l.name, l.on});
    states.push_back(std::move(s));
  }
  const std::string path = folder + kStatesFile;
  const bool written = replace_file(path, layer_states_file_bytes(states));
  if (!written) ctrace_printf("COULD NOT OPEN :szlaystates_path==%s\n", path.c_str());
  // Runs after a failed write too, once the records have been copied into the file bytes.
  free_layer_states();
  return written ? 0 : -1;
}

std::vector<std::string> layer_state_names() {
  std::vector<LayerStateFileRecord> states;
  std::vector<std::string> names;
  if (read_states_file(true, states))
    for (const LayerStateFileRecord& s : states) names.push_back(s.name);
  return names;
}

void load_layer_flag_sets(int32_t layers, bool all) {
  flag_sets.assign(1, std::vector<int32_t>(size_t(std::max(layers, 0)) + 1, 1));
  all_sets_loaded = false;
  std::string path, bytes, error;
  layout_vtd_path(path);
  std::vector<std::string> off;
  if (!read_whole(path, bytes)) {
    ctrace_printf("Could not open : %s\n", path.c_str());
  } else if (!parse_layout_file(bytes, off, error)) {
    ctrace_printf("Damaged layout file %s: %s\n", path.c_str(), error.c_str());
  }
  for (const std::string& name : off)
    if (const int32_t index = engine_layer(name, layers)) flag_sets[0][size_t(index)] = 0;
  if (!all) return;
  std::vector<LayerStateFileRecord> states;
  read_states_file(false, states);
  for (const LayerStateFileRecord& s : states) {
    // Layers the state does not list keep their Default flag: of 4 layers, with 2 off by default
    // and a state that lists only 3, as hidden, entries 1 to 4 become 1, 0, 0, 1.
    std::vector<int32_t> set = flag_sets[0];
    for (const LayerStateEntry& e : s.layers)
      if (const int32_t index = engine_layer(e.name, layers)) set[size_t(index)] = e.on;
    flag_sets.push_back(std::move(set));
  }
  // Set even when the states file could not be read; then only set 0 exists and layer_flag gives
  // -1 for the others.
  all_sets_loaded = true;
}

bool layer_flag_sets_loaded() { return all_sets_loaded; }

int32_t layer_flag(int32_t set, int32_t index) {
  if (set < 0 || size_t(set) >= flag_sets.size() || index < 1 || size_t(index) >= flag_sets[size_t(set)].size())
    return -1;
  return flag_sets[size_t(set)][size_t(index)];
}

void read_layer_states(int32_t& count) { load_layer_flag_sets(count, false); }

void free_layer_flag_sets() {
  flag_sets.clear();
  all_sets_loaded = false;
}

#pragma once
// Layer states of a drawing kept in its block-file folder: "laystates.vt"
// with the named layer states the drawing brought, and one ".vtd" file per
// layout with the layers that were off when the layout was first changed
// ("Default"). From them the Layers Manager builds flag sets: one on/off
// flag per engine layer, set 0 "Default", set k layer state k.
//
// Both files hold 16-bit little-endian counts and names written as their
// length plus 1, then the bytes with a closing NUL. Every count and length
// read is checked against the file's size and the name limits (state names
// 256 bytes, layer names 122); a damaged file is refused with a trace line
// and offers nothing.
#include <cstdint>
#include <string>
#include <vector>

// One layer state as the file holds it.
struct LayerStateEntry {
  std::string name;  // layer name
  int32_t on = 0;    // 1 shown, 0 hidden
};
struct LayerStateFileRecord {
  std::string name;
  std::vector<LayerStateEntry> layers;
};

// The longest names the files hold, with their closing NUL.
inline constexpr size_t kLayerStateNameBytes = 256, kLayerStateLayerNameBytes = 122;

// Appends a count as the files hold it (the low 16 bits), and a name cut at
// its first NUL and to limit - 1 bytes.
void append_layer_state_count(std::string& out, size_t value);
void append_layer_state_name(std::string& out, const std::string& name, size_t limit);

// The bytes of a layer-state file for these states (names cut to the limits,
// counts to 65535).
std::string layer_states_file_bytes(const std::vector<LayerStateFileRecord>& states);
// Parses a layer-state file: false (why in error) when it is damaged; with
// names_only the layer entries are not read (the dialog's list needs only the
// names).
bool parse_layer_states_file(const std::string& bytes, bool names_only, std::vector<LayerStateFileRecord>& states,
                             std::string& error);
// Parses a layout's ".vtd" file into the names of the layers that were off.
bool parse_layout_file(const std::string& bytes, std::vector<std::string>& names, std::string& error);

// The current drawing's block-file folder, ending in "/".
std::string block_file_folder();
// The current layout's ".vtd" path in the block-file folder (its name made
// safe); the file is made with the layers now off when it does not exist.
void layout_vtd_path(std::string& path);

// The names of the layer states in "laystates.vt" of the current drawing, in
// file order (empty when there is none or it is damaged).
std::vector<std::string> layer_state_names();
// Loads flag set 0 and, with all, every layer state's set (each a copy of set
// 0 with the state's layers, as far as the engine knows them, switched);
// layers is the number of engine layers.
void load_layer_flag_sets(int32_t layers, bool all);
// 1 once every set is loaded.
bool layer_flag_sets_loaded();
// The flag of engine layer index (1..) in set k, -1 when the set or layer
// does not exist.
int32_t layer_flag(int32_t set, int32_t index);

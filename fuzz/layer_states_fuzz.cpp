// Fuzz target: layer-state files ("laystates.vt") and a layout's layer file
// (".vtd"), parsed as the Layers Manager parses them. A file that parses is
// written again and must parse to the same states; a list of names alone
// must be the names of the whole parse.
#include "documents/layer_state_files.h"
#include "fuzz/private_folder.h"

namespace {

bool same(const std::vector<LayerStateFileRecord>& a, const std::vector<LayerStateFileRecord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].layers.size() != b[i].layers.size()) return false;
    for (size_t k = 0; k < a[i].layers.size(); ++k)
      if (a[i].layers[k].name != b[i].layers[k].name || a[i].layers[k].on != b[i].layers[k].on) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<LayerStateFileRecord> states, again, names_only;
  std::string error;
  if (parse_layer_states_file(bytes, false, states, error)) {
    fuzz::require(parse_layer_states_file(layer_states_file_bytes(states), false, again, error) && same(states, again),
                  "a layer-state file written from a parse parses to the same states");
    fuzz::require(parse_layer_states_file(bytes, true, names_only, error), "a file that parses gives its names");
    fuzz::require(names_only.size() == states.size(), "the names alone are as many as the states");
    for (size_t i = 0; i < states.size(); ++i)
      fuzz::require(names_only[i].name == states[i].name && names_only[i].layers.empty(), "the names alone are the states' names");
  } else {
    fuzz::require(states.empty() && !error.empty(), "a damaged layer-state file gives nothing and says why");
    parse_layer_states_file(bytes, true, names_only, error);
  }
  std::vector<std::string> names, names_again;
  if (parse_layout_file(bytes, names, error)) {
    std::string written;
    append_layer_state_count(written, names.size());
    for (const std::string& name : names) append_layer_state_name(written, name, kLayerStateLayerNameBytes);
    fuzz::require(parse_layout_file(written, names_again, error) && names_again == names,
                  "a layout's layer file written from a parse parses to the same names");
  } else {
    fuzz::require(names.empty() && !error.empty(), "a damaged layout file gives nothing and says why");
  }
  return 0;
}

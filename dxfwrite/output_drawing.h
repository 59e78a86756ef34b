#pragma once
// The output drawing of a mark-up export: one AutoCAD 2000 drawing built in
// memory through the drawing kit while the engine's export routines walk the
// viewer's drawing, then saved as a DWG file. The engine calls the wdxf_
// routines below (every argument by reference; texts in the string slots);
// the entity writers rely on the state kept here (entity-list slots, layer
// and line-type handles, styles, applications).
//
// One export at a time; nothing survives from one export to the next but the
// settings (export_settings.h).
#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <string>

#include "dwgkit/drawing.h"
#include "dwgkit/writer.h"

inline constexpr int32_t kEntitySlots = 10;
// Slot 2 holds the block definition being written.
inline constexpr int32_t kDefinitionSlot = 2;
inline constexpr int32_t kModelSlot = 3;
inline constexpr int32_t kPaperSlot = 9;
inline constexpr int32_t kLtypeHandles = 18;
inline constexpr int32_t kBuiltinLtypes = 11;
inline constexpr int32_t kStyleSlots = 121;
inline constexpr int32_t kNameTableStep = 500;

struct OutputLayer {
  char name[256];
  int16_t colour;
  int16_t ltype;  // line-type code - 1
  int16_t lineweight;
  int8_t state;
};

struct BuiltinLtype {
  std::string name;         // at most 31 characters
  std::string description;  // at most 47 characters
  int32_t alignment = 65;
  int32_t dash_count = 0;  // at most 12
  double pattern_length = 0;
  std::array<double, 12> dashes{};
};

struct BlockName {
  char name[256];  // the name written (cleaned, made unique)
  dwgkit::Handle header;
  int32_t defined;  // 0: a place holder made by an INSERT before the definition
};

struct RefDrawing {
  int64_t value;  // kept for the engine, given back unchanged
  char name[256];
  char path[257];
};

struct StyleSlot {
  std::string name;
  std::string font;
  bool created = false;
  dwgkit::Handle handle = 0;
};

struct OutputState {
  std::unique_ptr<dwgkit::Drawing> drawing;
  std::string file;
  bool session_started_here = false;
  // A fault met while building (a table that could not grow, an entity that
  // could not be written): the save is refused.
  bool failed = false;
  // The block record whose entity list each slot receives.
  std::array<dwgkit::Handle, kEntitySlots> slots{};
  int32_t block_layer_index = 0;
  int32_t layer_count = 0;  // engine layers 0..layer_count
  OutputLayer* layers = nullptr;
  dwgkit::Handle* layer_handles = nullptr;
  int32_t layer_index_min = 100000;
  int32_t layer_index_max = 0;
  std::array<dwgkit::Handle, kLtypeHandles> ltype_handles{};
  std::array<BuiltinLtype, kBuiltinLtypes> ltypes;
  BlockName* blocks = nullptr;
  int32_t block_count = 0, block_capacity = 0;
  RefDrawing* refs = nullptr;
  int32_t ref_count = 0, ref_capacity = 0;
  std::array<StyleSlot, kStyleSlots> styles;
  dwgkit::Handle arial_style_handle = 0;
  // The styles that keep the fonts of mark-up texts, by engine font number.
  std::map<int32_t, dwgkit::Handle> kept_font_styles;
  std::array<dwgkit::Handle, 2> regapps{};  // VISTRANE, BRANNIX
  int32_t ellipse_blocks = 0;                // the XJ_ELLIPSE blocks of this export
};
extern OutputState output;

// The engine's entries, in the order of an export.
void wdxf_get_layout_name();
void wdxf_init(int32_t& ltype_points, int32_t& dimensions, int32_t& acadver, int32_t& engine_value,
               int32_t& layer_count, int32_t& curve_n, double& curve_r1, double& curve_r2, int32_t& filters,
               int32_t& status);
void wdxf_new_drawing(int32_t& status);
void wdxf_add_regapps();
void wdxf_add_ltypes();
void wdxf_add_layer(int32_t& index, int32_t& pen, int32_t& ltype_code, int32_t& state, int16_t& lineweight);
void wdxf_set_block_layer(int32_t& index);
void wdxf_init_styles(int32_t& status);
void wdxf_map_font(int32_t& slot);
// The style that keeps engine font `font` (its name in C-string slot 1,
// truetype 1 for a TrueType face) for the texts that name it (wdxf_text),
// written once an export: named after the font, it carries the font's name
// as its BRANNIX group, which the reader draws its texts in.
void wdxf_keep_font_style(int32_t& font, int32_t& truetype);
void wdxf_set_active_vport(double* p1, double* p2, double& centre_x, double& centre_y, double& height,
                           double& aspect);
void wdxf_set_dim_header(double& text_size, double& arrow_size, double& dim_text);
void wdxf_set_header(double* ext_min, double* ext_max, double& ltype_scale, int16_t& tile_mode);
void wdxf_begin_block(double* base, int32_t& slot, int32_t& status, int32_t flags = 0);
void wdxf_end_block(int32_t& slot);
// Opens a block of the viewer's own (an information block, flags 2, base at
// the origin) in a slot. It stays out of the engine's blocks, but its name is
// kept from them: an engine block of that name is written as name$2. Status
// 0, else -4 (the save then fails).
void wdxf_open_info_block(const std::string& name, int32_t slot, int32_t& status);
// The same for any block of the writer's own (flags, base point).
void wdxf_open_own_block(const std::string& name, int32_t flags, dwgkit::Point3 base, int32_t slot, int32_t& status);
void wdxf_store_ref_drawing(int64_t& value, int32_t& index, int32_t& count);
void wdxf_get_ref_drawing(int64_t& value, int32_t& index, int32_t& status);
// Saves and frees the drawing: 0 saved, else the save failed (3145 told).
int32_t wdxf_save_drawing();
void wdxf_end();

// The block header an INSERT names: the block's, or a place holder made once
// with the base point given for a block not defined yet; 0 when it cannot be
// made.
dwgkit::Handle wdxf_placeholder_block(const std::string& name, dwgkit::Point3 base = {});
// A name as a layer name of a 2000 drawing: the characters such a name may
// not hold (control characters and < > / \ " : ; ? * | = ` ,) become "_";
// every other character stays, so that the layer is found by its own name
// when the file is read back.
std::string wdxf_fix_layer_name(const std::string& name);
// A name as a block name: letters, digits, blank, "$", "-" and "_" stay,
// every other character becomes "$".
std::string wdxf_fix_block_name(const std::string& name);
// The line-type handle of the engine's index (0..17); 0 when none.
dwgkit::Handle wdxf_ltype_handle(int32_t index);

// A kit failure to the trace with the site that met it.
void kit_failure(int32_t site, const dwgkit::WriteStatus& s);

// Back to idle, everything released (tests and a failed export).
void wdxf_reset();

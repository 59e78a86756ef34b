#pragma once
// The TrueType font table: the faces the engine has asked for, each named by
// a face spec ("Arial", "Arial Narrow|B1I1", "Times New Roman|C0"), matched
// against the scalable font families installed for the output device, with
// the style chosen for it and two per-face scale factors. Every later text
// call names a face by its index in the table.
//
// Face spec: the face name, then optionally "|" and options: "B1" bold, "I1"
// italic, "C<n>" a character-set number, in any order and either case; other
// characters are ignored.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int32_t kTtfTableSize = 120;
inline constexpr size_t kTtfSpecLength = 255;
inline constexpr size_t kTtfFaceLength = 32;

// The logical font the TrueType output builds its fonts from: a family with
// a weight and an italic flag, a height in pixels (the em height; the sign
// only matters for the width cache's key), an average character width (0 the
// font's own) and an escapement in tenths of a degree, counter-clockwise.
struct TtfLogFont {
  int32_t height = 0;
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 400;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t charset = 0;
  uint8_t out_precision = 0;
  uint8_t quality = 0;
  std::string face_name;  // the family, at most 32 characters
};

struct TtfFontEntry {
  std::string key;        // the face string as the engine gave it (the entry's key)
  std::string face_name;  // the face part of the spec, then the chosen family
  uint8_t italic = 0;
  double height_scale = 1.0;  // 200 / cap height: text height to font height
  int16_t weight = 400;
  int16_t family_index = -2;  // -2 while unresolved
  double width_factor = 1.0;  // 0.8 for an imitated narrow face, 1.2 for a wide one
};

struct TtfFontTable {
  TtfFontEntry entries[kTtfTableSize];
  TtfLogFont styles[kTtfTableSize];  // the style chosen for each entry
  int32_t count = 0;
};
extern TtfFontTable ttf_font_table;

// The scalable families of the output device, in enumeration order: family
// names, full names (family and first style) and the default family's index.
struct TtfFamilyList {
  std::vector<std::string> family_names;
  std::vector<std::string> full_names;
  int32_t default_index = 0;
};
extern TtfFamilyList ttf_family_list;

// Clears the table and rebuilds the family list (when the engine sets up its fonts).
void init_ttf_table();
// Engine entry: the index of the face spec in string slot 1, added when new.
// Status 0; -1 when no font can be had for it (or the table is full); -2
// when TTF.INI's section "ExactMatch" demands the face and another one was
// found. With a status other than 0 nothing is added and index is unchanged.
void get_ttf_font(int32_t& index, int32_t& status);
// Splits a face spec into its face name and options (0 when absent).
void split_font_spec(const std::string& spec, std::string& face, int32_t& bold, int32_t& charset,
                     int32_t& italic);
// Cuts the first weight word (" extra", " bold", " heavy", " black", " thin",
// " light", " semibold", " demibold", tried in that order) and all after it
// from the name; the number of characters cut, 0 when none occurs.
int32_t strip_weight_suffix(std::string& name);
// Frees the family list (program end).
void free_ttf_buffers();
// Multiplies a width factor by the entry's narrow/wide factor.
void apply_face_width_factor(int32_t entry, double& width_factor);
// 1 when index names an entry of the table.
bool ttf_entry_valid(int32_t index);
// The installed family that a face name matches as the table's entries are
// matched (the name, then without its weight word, then its metric-compatible
// twin, else the default face); "" while the family list is not built. Adds
// nothing to the table.
std::string ttf_family_for_face(const std::string& face);
// 1 when the face name (case ignored) is an installed family or has its
// metric-compatible twin installed, which draws it: "Arial" is there
// wherever Liberation Sans is.
int32_t ttf_face_available(std::string_view face);
// The face of a Windows TrueType file whose face has a twin ("arial.ttf"
// gives "Arial"), for a drawing whose style names a file that this system
// does not have; "" for other files.
std::string ttf_face_of_twin_file(std::string_view file_name);

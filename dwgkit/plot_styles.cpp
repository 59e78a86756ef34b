/*
 * Turns a .ctb file into line weights by colour. The loader gathers the file's bytes under a size
 * limit and hands them to the parser, which checks the signature, inflates what follows the header
 * and walks the text line by line with a stack of open blocks. Style indexes and weights are
 * collected separately and joined after the last line, because either block may come first.
 */
#include "dwgkit/plot_styles.h"

#include <zlib.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace dwgkit {
namespace {

constexpr size_t kHeaderSize = 60;
constexpr size_t kMaxFile = size_t(16) << 20;
// A limit of its own for the inflated text, since a small file can expand to far more than its own
// size.
constexpr size_t kMaxText = size_t(64) << 20;

// True only when the zlib stream reaches its proper end; on failure out may already hold part of
// the text.
bool inflate_all(const unsigned char* in, size_t n, std::string& out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<unsigned char*>(in);
  z.avail_in = uInt(n);
  unsigned char chunk[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(reinterpret_cast<char*>(chunk), sizeof chunk - z.avail_out);
    if (out.size() > kMaxText) {
      rc = Z_MEM_ERROR;
      break;
    }
    // With the input used up and room left in the chunk, no more can come; rc stays Z_OK, so the
    // result is false.
    if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // input ended early
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

// Returns a view into the same characters, so the text must outlive it. NULs are cut at the back
// too, so a final "}" followed by a NUL still closes its block.
std::string_view trim_field(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

// The whole field must be a number. "12x" gives false yet leaves 12 in v, so callers must go by
// the result.
bool to_int(std::string_view s, int32_t& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

bool parse_plot_style_table(const std::string& bytes, PlotStyleTable& table, std::string& error) {
  table = PlotStyleTable{};
  if (bytes.size() <= kHeaderSize || bytes.compare(0, 14, "PIAFILEVERSION") != 0) {
    error = "not a plot-style table";
    return false;
  }
  std::string text;
  if (!inflate_all(reinterpret_cast<const unsigned char*>(bytes.data()) + kHeaderSize, bytes.size() - kHeaderSize,
                   text)) {
    error = "the plot-style table is damaged (its compressed data cannot be read)";
    return false;
  }
  // Weight indexes by style number (colour - 1) and the weight table, in any order.
  std::vector<double> weights;
  std::array<int32_t, 256> index_by_style{};
  std::string_view all(text);
  std::vector<std::string_view> blocks;  // the open blocks, outermost first
  int32_t style = -1;
  size_t pos = 0;
  while (pos < all.size()) {
    size_t end = all.find('\n', pos);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = trim_field(all.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty()) continue;
    if (line.back() == '{') {
      std::string_view name = trim_field(line.substr(0, line.size() - 1));
      // Tested before the push, while plot_style is still the innermost block: "6{" there sets
      // style 6, and a name that is no number sets -1.
      if (blocks.size() == 1 && blocks[0] == "plot_style" && !to_int(name, style)) style = -1;
      blocks.push_back(name);
      continue;
    }
    if (line == "}") {
      if (!blocks.empty()) blocks.pop_back();
      // Depth 2 is inside a style; closing a block nested deeper keeps the current style.
      if (blocks.size() < 2) style = -1;
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = trim_field(line.substr(0, eq)), value = trim_field(line.substr(eq + 1));
    if (blocks.size() == 1 && blocks[0] == "custom_lineweight_table") {
      int32_t i;
      double w = 0;
      auto r = std::from_chars(value.data(), value.data() + value.size(), w);
      if (to_int(key, i) && i >= 0 && i < 1024 && r.ec == std::errc()) {
        // Indexes may arrive in any order: "3=0.25" first makes four entries, the lower three 0
        // until their own lines come.
        if (weights.size() <= size_t(i)) weights.resize(size_t(i) + 1, 0.0);
        weights[size_t(i)] = w;
      }
    } else if (blocks.size() == 2 && blocks[0] == "plot_style" && style >= 0 && style < 255 && key == "lineweight") {
      int32_t i;
      if (to_int(value, i)) index_by_style[size_t(style)] = i;
    }
  }
  for (int colour = 1; colour <= 255; ++colour) {
    int32_t i = index_by_style[size_t(colour - 1)];
    table.lineweight_index[size_t(colour)] = i;
    // Style 6 with index 3 and weight 0.25 gives colour 7 the pair 3 and 0.25 mm. An index outside
    // the weight table is kept, with 0 mm.
    table.lineweight_mm[size_t(colour)] = i > 0 && size_t(i) < weights.size() ? weights[size_t(i)] : 0.0;
  }
  return true;
}

bool load_plot_style_table(const std::string& path, PlotStyleTable& table, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::string bytes;
  char buf[65536];
  // A short last read fails but still delivers bytes, which gcount shows: 70000 bytes come as
  // 65536 and then 4464.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    bytes.append(buf, size_t(in.gcount()));
    if (bytes.size() > kMaxFile) {
      error = path + " is too large for a plot-style table";
      return false;
    }
  }
  if (!parse_plot_style_table(bytes, table, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace dwgkit

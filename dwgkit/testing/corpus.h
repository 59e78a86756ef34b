#pragma once
// Test helper: the drawings of testdata/corpus and opening one through the kit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dwgkit/kit.h"
#include "testing/test_paths.h"

namespace dwgkit {

// The corpus folder, with its trailing "/".
inline const std::string corpus_dir = std::string(VT_TESTDATA) + "/corpus/";

// A DXF file of the corpus by its name.
inline std::string dxf_corpus(const std::string& name) { return corpus_dir + "dxf/" + name; }

// Opens a corpus file by its path below the corpus folder; a file that does
// not open fails the test (with the kit's message) and gives null.
inline std::unique_ptr<Drawing> open_corpus(const std::string& path) {
  LoadResult r = load(corpus_dir + path);
  EXPECT_NE(r.drawing, nullptr) << path << ": " << r.message;
  return std::move(r.drawing);
}

// Opens a DXF file of the corpus by its name.
inline std::unique_ptr<Drawing> open_dxf(const std::string& name) { return open_corpus("dxf/" + name); }

}  // namespace dwgkit

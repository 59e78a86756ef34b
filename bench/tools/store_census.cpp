// vt_store_census FILE [-v]: reads one drawing through the whole import into
// an empty database (as the benchmarks of the import do) and prints what the
// import left in the engine's stores: every paged store page by page, the
// point store, the text pages, the counters and tables, and every block file
// the read wrote into its work folder. Each part is printed as its size and
// a 64-bit hash of its bytes; -v prints each element of the paged stores as
// well. Two builds that print the same census for a drawing imported it into
// the same database; compare their outputs with cmp.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "database/counters.h"
#include "database/font_table.h"
#include "database/layer_table.h"
#include "database/record_stores.h"
#include "database/text_store.h"
#include "geometry/view_matrices.h"
#include "runtime/paged_store.h"
#include "text/line_types.h"
// Last: it brings in Qt, which defines a word engine headers use as a name.
#include "bench/bench_import.h"

#include <QApplication>

#include "app/locate_file.h"

namespace {

uint64_t fnv(const void* data, size_t bytes, uint64_t h = 1469598103934665603ull) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

template <typename Block>
void print_block(const char* name, const Block& block) {
  static_assert(std::is_trivially_copyable_v<Block>);
  std::printf("%s %zu bytes %016llx\n", name, sizeof block,
              static_cast<unsigned long long>(fnv(&block, sizeof block)));
}

// A block that begins with the handle of its own store: the rest hashed, the
// store printed apart.
template <typename Block>
void print_block_past_store(const char* name, const Block& block) {
  static_assert(std::is_trivially_copyable_v<Block>);
  const size_t skip = sizeof(parray_header*);
  std::printf("%s %zu bytes %016llx\n", name, sizeof block,
              static_cast<unsigned long long>(fnv(reinterpret_cast<const char*>(&block) + skip, sizeof block - skip)));
}

// Page by page: the store's element size, its pages and the hash of each.
void print_store(const char* name, const parray_header* h, bool each) {
  if (h == nullptr) {
    std::printf("%s absent\n", name);
    return;
  }
  const uint32_t page_bytes = h->page_size != 0 ? h->page_size : kFixedPageBytes;
  std::printf("%s element %u pages %u\n", name, unsigned(h->element_size), h->page_count);
  for (uint32_t page = 0; page < h->page_count; ++page) {
    const unsigned char* p = h->pages[page];
    if (p == nullptr) {
      std::printf("  page %u none\n", page);
      continue;
    }
    std::printf("  page %u %016llx\n", page, static_cast<unsigned long long>(fnv(p, page_bytes)));
    if (!each || h->element_size == 0) continue;
    const uint32_t size = h->element_size, per_page = page_bytes / size;
    for (uint32_t e = 0; e < per_page; ++e) {
      std::printf("    %u:", page * per_page + e);
      for (uint32_t b = 0; b < size; b += 4) {
        int32_t word = 0;
        std::memcpy(&word, p + e * size + b, 4);
        std::printf(" %d", word);
      }
      std::printf("\n");
    }
  }
}

void print_files(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::printf("file %s %zu bytes %016llx\n", std::filesystem::relative(file, folder).c_str(), bytes.size(),
                static_cast<unsigned long long>(fnv(bytes.data(), bytes.size())));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vt_store_census FILE [-v]\n");
    return 2;
  }
  const bool each = argc > 2 && std::string(argv[2]) == "-v";
  // Drawings with paper space or images open widgets while they are read.
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  ImportBench bench("vt_store_census");
  // A file the drawing refers to and that is missing is not asked for.
  set_locate_dialog_hook([](QFileDialog&) { return 0; });
  const int32_t error = ImportBench::read(argv[1]);
  std::printf("read %s error %d\n", std::filesystem::path(argv[1]).filename().c_str(), error);
  print_block("XJCONT", XJCONT);
  print_block("XJOFF", XJOFF);
  print_block("XJLIMT", XJLIMT);
  print_block("DRWORDER", DRWORDER);
  print_block("XJNEXT", XJNEXT);
  print_block_past_store("XJLAY0", XJLAY0);
  print_store("layer records", XJLAY0.store, false);
  print_block("XJFONT", XJFONT);
  print_block_past_store("XJLTYP", XJLTYP);
  print_store("line types", XJLTYP.store, false);
  print_block("XJM11", XJM11);
  for (int32_t w = 1; w <= store_word::kCount; ++w)
    print_store(("store " + std::to_string(w)).c_str(), XJPTRS[w], each);
  std::printf("points fixed %016llx\n",
              static_cast<unsigned long long>(fnv(pnt_store.fixed, sizeof pnt_store.fixed)));
  print_store("points paged", pnt_store.paged, each);
  print_store("text pages", XJTEX1.pages, false);
  std::printf("text fill %d %d %016llx\n", XJTEX1.fill_page, XJTEX1.fill_pointer,
              static_cast<unsigned long long>(fnv(XJTEX1.buffer, sizeof XJTEX1.buffer)));
  print_files(bench.root() + "/work");
  return 0;
}

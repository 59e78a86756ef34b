// The fuzz targets' entry point as an ordinary program: runs each file named
// on the command line (or each file of a named folder) once through the
// target, so the targets build and run with the ordinary test suite.
// With FUZZ_TIME_REPORT set it prints each file's run time and its rate in
// seconds per MB, so that a fuzzer's corpus can be searched for slow files.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool run_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", p.c_str());
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto start = std::chrono::steady_clock::now();
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  static const bool report = std::getenv("FUZZ_TIME_REPORT") != nullptr;
  if (report) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double mb = double(bytes.size() > 0 ? bytes.size() : 1) / (1 << 20);
    std::printf("%.6f s %zu bytes %.3f s/MB %s\n", seconds, bytes.size(), seconds / mb, p.c_str());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int files = 0;
  bool ok = true;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(p)) {
        if (!e.is_regular_file()) continue;
        ok = run_file(e.path()) && ok;
        ++files;
      }
    } else {
      ok = run_file(p) && ok;
      ++files;
    }
  }
  std::printf("%d files run\n", files);
  return ok && files > 0 ? 0 : 1;
}

#pragma once
// Saving a file safely: the bytes go to a uniquely named temporary file in
// the target's folder, which is renamed over the target only when every byte
// is written and the file closed. On any failure the temporary file is
// removed and the target stays as it was.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dwgkit/writer.h"

namespace dwgkit {

// Buffered output to the temporary file; a failed write is remembered and
// ends the save.
class FileSink {
 public:
  void put(std::string_view bytes) {
    if (bytes.size() > kBuffer - used_) {
      flush();
      if (bytes.size() >= kBuffer) {
        write_out(bytes.data(), bytes.size());
        return;
      }
    }
    buffer_.replace(used_, bytes.size(), bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void put(char c) {
    if (used_ == kBuffer) flush();
    buffer_[used_++] = c;
  }
  bool failed() const { return failed_; }
  uint64_t written() const { return written_ + used_; }

 private:
  friend WriteStatus save_file(const std::string&, const std::function<void(FileSink&)>&);
  static constexpr size_t kBuffer = size_t(1) << 20;
  int fd_ = -1;
  std::string buffer_ = std::string(kBuffer, '\0');
  size_t used_ = 0;
  uint64_t written_ = 0;
  bool failed_ = false;
  int error_ = 0;

  void flush() {
    write_out(buffer_.data(), used_);
    used_ = 0;
  }
  void write_out(const char* p, size_t n);
};

// Runs write() into a temporary file beside path and renames it over path.
WriteStatus save_file(const std::string& path, const std::function<void(FileSink&)>& write);

// Test hook: the n-th write to the file system of the saves that follow
// fails (counting from 1 over all saves; 0 turns the hook off).
void fail_file_write_at(int32_t n);

}  // namespace dwgkit

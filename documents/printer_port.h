#pragma once
// A printer port that plot files are sent to raw: a device or file path
// (any name holding "/"), opened as it exists and never created, or the
// name of a CUPS queue, printed raw by `lp` (run with an argument vector,
// the data on its standard input). One port carries a whole sending run.
#include <cstdint>
#include <memory>
#include <string>

class QProcess;

class PrinterPort {
 public:
  PrinterPort();
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // false with the reason in error when the port cannot be opened.
  bool open(const std::string& port, std::string& error);
  // Writes up to size bytes; the number written (at least 1), or -1 with the
  // reason in error. A write waits at most 1 s plus 20 ms per byte.
  int64_t write(const char* data, int64_t size, std::string& error);
  // Ends the run: abandon drops what a print queue holds so far. false with
  // the reason when the queue refused the job.
  bool close(bool abandon, std::string& error);

 private:
  int fd_ = -1;
  std::unique_ptr<QProcess> lp_;
};

// A CUPS queue name that may be handed to `lp`: not empty, no leading "-",
// printable characters without blanks, "/", "#", "\" or quotes.
bool is_valid_queue_name(const std::string& name);

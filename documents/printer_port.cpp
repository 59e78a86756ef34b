#include "documents/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <cstring>

#include "resources/string_table.h"
#include "runtime/text_format.h"

namespace {

// The system's text of an error number, as the other error boxes show it.
std::string error_text(int code) { return str_printf("%s: (%d) %s", res_text(11), code, std::strerror(code)); }

// Write time-outs of a port that has none: 20 ms per byte and 1 s for the write.
int write_timeout_ms(int64_t size) {
  const int64_t ms = 1000 + 20 * size;
  return ms > 600000 ? 600000 : int(ms);
}

}  // namespace

bool is_valid_queue_name(const std::string& name) {
  if (name.empty() || name.size() > 127 || name[0] == '-') return false;
  for (unsigned char c : name) {
    if (c <= ' ' || c == 127 || c == '/' || c == '#' || c == '\\' || c == '"' || c == '\'') return false;
  }
  return true;
}

PrinterPort::PrinterPort() = default;

PrinterPort::~PrinterPort() {
  std::string ignored;
  close(true, ignored);
}

bool PrinterPort::open(const std::string& port, std::string& error) {
  if (port.find('/') != std::string::npos) {
    // Non-blocking, so a FIFO without a reader or a device that does not
    // answer gives an error instead of hanging the program; the writes wait
    // with a time-out instead.
    fd_ = ::open(port.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
      error = error_text(errno);
      return false;
    }
    return true;
  }
  if (!is_valid_queue_name(port)) {
    error = str_printf("%s: not a printer queue name or a device path", res_text(11));
    return false;
  }
  lp_ = std::make_unique<QProcess>();
  lp_->setProgram(QStringLiteral("lp"));
  lp_->setArguments({QStringLiteral("-s"), QStringLiteral("-d"), QString::fromLocal8Bit(port.c_str()),
                     QStringLiteral("-o"), QStringLiteral("raw")});
  lp_->setProcessChannelMode(QProcess::SeparateChannels);
  lp_->start(QIODevice::ReadWrite);
  if (!lp_->waitForStarted(10000)) {
    error = lp_->error() == QProcess::FailedToStart
                ? str_printf("%s: the print command \"lp\" was not found (install the package cups-client)", res_text(11))
                : str_printf("%s: %s", res_text(11), lp_->errorString().toLocal8Bit().constData());
    lp_.reset();
    return false;
  }
  return true;
}

int64_t PrinterPort::write(const char* data, int64_t size, std::string& error) {
  if (size <= 0) return 0;
  if (lp_) {
    const int64_t n = lp_->write(data, size);
    if (n < 0 || !lp_->waitForBytesWritten(write_timeout_ms(size))) {
      const QString why = lp_->state() == QProcess::NotRunning
                              ? QString::fromLocal8Bit(lp_->readAllStandardError()).trimmed()
                              : lp_->errorString();
      error = str_printf("%s: %s", res_text(11), why.toLocal8Bit().constData());
      return -1;
    }
    return n;
  }
  if (fd_ < 0) {
    error = error_text(EBADF);
    return -1;
  }
  pollfd p{fd_, POLLOUT, 0};
  const int ready = ::poll(&p, 1, write_timeout_ms(size));
  if (ready == 0) {
    error = error_text(ETIMEDOUT);
    return -1;
  }
  if (ready < 0) {
    error = error_text(errno);
    return -1;
  }
  const ssize_t n = ::write(fd_, data, size_t(size));
  if (n < 0) {
    if (errno == EAGAIN || errno == EINTR) return 0;
    error = error_text(errno);
    return -1;
  }
  return n;
}

bool PrinterPort::close(bool abandon, std::string& error) {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!lp_) return true;
  std::unique_ptr<QProcess> lp = std::move(lp_);
  if (abandon) {
    lp->kill();
    lp->waitForFinished(5000);
    return true;
  }
  lp->closeWriteChannel();
  if (!lp->waitForFinished(60000) || lp->exitStatus() != QProcess::NormalExit || lp->exitCode() != 0) {
    const QString why = QString::fromLocal8Bit(lp->readAllStandardError()).trimmed();
    error = str_printf("%s: %s", res_text(11), (why.isEmpty() ? lp->errorString() : why).toLocal8Bit().constData());
    if (lp->state() != QProcess::NotRunning) {
      lp->kill();
      lp->waitForFinished(5000);
    }
    return false;
  }
  return true;
}

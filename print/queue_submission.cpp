/*
 * Turns a QueueJob into an argument list for `lp`, runs the program and reads the outcome from its
 * exit status and its two output channels. submit_to_queue checks the queue name before it starts
 * a process, then waits in two stages, for the start and for the end, so the caller blocks until
 * `lp` is done or a limit passes. The probe with `lpstat` is separate from submitting;
 * missing_printer_reason uses it to choose its message.
 */
#include "print/queue_submission.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "documents/printer_port.h"

namespace {

constexpr int kLpStartMs = 10000;
// A job of a large drawing is copied to the scheduler's spool by lp.
constexpr int kLpRunMs = 120000;

// An empty title is left out, a copy count below 1 becomes 1, and a sides value other than 1 or 2
// adds no option, which leaves the choice to the queue. Queue Q, no title, copies 0 and sides 2
// give: -d Q -n 1 -o sides=two-sided-short-edge -- FILE.
QStringList lp_arguments(const QueueJob& job) {
  QStringList args{QStringLiteral("-d"), QString::fromStdString(job.queue)};
  if (!job.title.empty()) args << QStringLiteral("-t") << QString::fromLocal8Bit(job.title.c_str());
  args << QStringLiteral("-n") << QString::number(std::max(job.copies, 1));
  if (job.sides == 1) args << QStringLiteral("-o") << QStringLiteral("sides=two-sided-long-edge");
  if (job.sides == 2) args << QStringLiteral("-o") << QStringLiteral("sides=two-sided-short-edge");
  if (job.grey) args << QStringLiteral("-o") << QStringLiteral("print-color-mode=monochrome");
  // The "--" ends the options, so a file name that begins with a dash is still taken as a file.
  args << QStringLiteral("--") << QString::fromLocal8Bit(job.file.c_str());
  return args;
}

// The first line lp wrote on its error output, without its "lp: " prefix.
std::string lp_complaint(QProcess& lp) {
  // Trimming comes before the split: a leading blank line would otherwise be picked as the first
  // line and give an empty reason.
  QString text = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
  text = text.section(QLatin1Char('\n'), 0, 0).trimmed();
  if (text.startsWith(QStringLiteral("lp: "))) text = text.mid(4);
  return text.toLocal8Bit().toStdString();
}

}  // namespace

// The arguments are joined with plain spaces and no quoting, so a title with spaces cannot be
// split back into its arguments.
std::string queue_job_arguments_text(const QueueJob& job) { return lp_arguments(job).join(' ').toStdString(); }

bool submit_to_queue(const QueueJob& job, std::string& job_id, std::string& reason) {
  job_id.clear();
  if (!is_valid_queue_name(job.queue)) {
    reason = "\"" + job.queue + "\" is not a print queue name.";
    return false;
  }
  QProcess lp;
  lp.setProgram(QStringLiteral("lp"));
  lp.setArguments(lp_arguments(job));
  // The job id is read from standard output and the complaint from standard error; merged channels
  // would mix the two.
  lp.setProcessChannelMode(QProcess::SeparateChannels);
  lp.start(QIODevice::ReadOnly);
  if (!lp.waitForStarted(kLpStartMs)) {
    reason = lp.error() == QProcess::FailedToStart
                 ? "The print command \"lp\" was not found (install the package cups-client)."
                 : lp.errorString().toStdString();
    return false;
  }
  if (!lp.waitForFinished(kLpRunMs)) {
    // kill() does not wait for the process to go, so a second, short wait follows before lp leaves
    // scope.
    lp.kill();
    lp.waitForFinished(5000);
    reason = "The print scheduler did not take the job within two minutes.";
    return false;
  }
  if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
    reason = lp_complaint(lp);
    if (reason.empty()) reason = "The print scheduler refused the job.";
    return false;
  }
  // "request id is QUEUE-7 (1 file(s))"
  const QString said = QString::fromLocal8Bit(lp.readAllStandardOutput()).trimmed();
  // The phrase is 14 characters long, and the id runs from there to the next space: "QUEUE-7" in
  // the line above. Output without the phrase still counts as success and leaves job_id empty.
  const qsizetype at = said.indexOf(QStringLiteral("request id is "));
  if (at >= 0) job_id = said.mid(at + 14).section(QLatin1Char(' '), 0, 0).toStdString();
  return true;
}

bool print_scheduler_running() {
  QProcess lpstat;
  lpstat.setProgram(QStringLiteral("lpstat"));
  lpstat.setArguments({QStringLiteral("-r")});
  lpstat.start(QIODevice::ReadOnly);
  if (!lpstat.waitForStarted(kLpStartMs)) return false;
  if (!lpstat.waitForFinished(kLpStartMs)) {
    lpstat.kill();
    lpstat.waitForFinished(5000);
    return false;
  }
  const QString said = QString::fromLocal8Bit(lpstat.readAllStandardOutput());
  return lpstat.exitCode() == 0 && said.contains(QStringLiteral("scheduler is running"));
}

std::string missing_printer_reason() {
  if (!print_scheduler_running()) return "The print scheduler (CUPS) is not running or cannot be reached.";
  // The queue list is consulted only once the scheduler has answered, so an empty list can be put
  // down to missing queues.
  return QPrinterInfo::availablePrinterNames().isEmpty() ? "No printer is installed (no CUPS print queue)."
                                                         : "No printer of that name is installed.";
}

#include "TProcess.h"

#include <signal.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "calc/TRunControl.h"

namespace aquarond {

namespace {

/// Hands every complete line the process has written to output; with flush also the rest.
void PassLines(QProcess& process, const std::function<void(const std::string&)>& output, bool flush) {
  while (process.canReadLine()) {
    QByteArray line = process.readLine();
    while (!line.isEmpty() && (line.endsWith('\n') || line.endsWith('\r'))) line.chop(1);
    output(line.toStdString());
  }
  if (flush) {
    const QByteArray rest = process.readAll();
    if (!rest.isEmpty()) output(rest.toStdString());
  }
}

/// Time a stopped program and its group get to end after SIGTERM before they are killed, ms.
constexpr int TerminateGraceMs = 2000;

/// Ends the program and every process of its group (grandchildren included): SIGTERM first, so
/// that they may clean up, SIGKILL for what is left after TerminateGraceMs.
void EndProcessGroup(QProcess& process) {
  const auto group = static_cast<pid_t>(process.processId());
  if (group > 0) ::kill(-group, SIGTERM);
  if (!process.waitForFinished(TerminateGraceMs)) process.kill();
  process.waitForFinished(-1);
  // The program has ended; what it started may still run in its group.
  if (group > 0) ::kill(-group, SIGKILL);
}

}  // namespace

TProgramResult RunProgramProcess(const TProgramRequest& request, const TRunControl& control,
                                 const std::function<void(const std::string&)>& output) {
  TProgramResult result;
  if (request.Arguments.empty()) {
    result.Error = "No program";
    return result;
  }
  QProcess process;
  process.setProgram(QString::fromStdString(request.Arguments.front()));
  QStringList arguments;
  for (std::size_t i = 1; i < request.Arguments.size(); ++i) arguments << QString::fromStdString(request.Arguments[i]);
  process.setArguments(arguments);
  if (!request.Directory.empty()) process.setWorkingDirectory(QString::fromStdString(request.Directory.string()));
  process.setProcessChannelMode(output ? QProcess::MergedChannels : QProcess::ForwardedChannels);

  // The program and whatever it starts form a process group of their own: a stop ends them
  // all, and the terminal's Ctrl+C reaches this process only, which decides.
  process.setChildProcessModifier([] { ::setpgid(0, 0); });
  process.start(QIODevice::ReadWrite);
  if (!process.waitForStarted(-1)) {
    result.Error = process.errorString().toStdString();
    return result;
  }
  result.Started = true;
  process.closeWriteChannel();  // the program reads no input from the batch run

  while (process.state() != QProcess::NotRunning) {
    if (process.waitForFinished(100)) break;
    if (output) PassLines(process, output, false);
    if (control.StopProcess || control.Terminated()) {
      EndProcessGroup(process);
      result.Stopped = true;
      break;
    }
  }
  if (output) PassLines(process, output, true);
  if (result.Stopped) {
    result.Error = "Stopped";
  } else if (process.exitStatus() == QProcess::CrashExit) {
    result.Error = process.errorString().toStdString();
  } else {
    result.ExitCode = process.exitCode();
  }
  return result;
}

}  // namespace aquarond

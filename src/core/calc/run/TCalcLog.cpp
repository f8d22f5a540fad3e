/*
 * Sends calculation log lines to the host's view and, once a file is set, to that file as well.
 * SetFile resets the state so that the next line or Clear empties the file. Any failed open or
 * write goes to GiveUpFile, which stops file output until the next SetFile.
 */
#include "calc/run/TCalcLog.h"

#include "calc/run/TCalcHost.h"
#include "support/NumberText.h"
#include "support/TextFile.h"

namespace aquarond {

std::string RunningTimeText(double seconds) { return "Running time : " + FormatFixed(seconds, 2) + " seconds"; }

void TCalcLog::SetFile(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  if (stream_.is_open()) stream_.close();
  file_ = file;
  started_ = false;
  failed_ = false;
  fileFailed_ = false;
}

void TCalcLog::OpenFile(bool truncate) {
  if (file_.empty() || failed_) return;
  if (stream_.is_open()) stream_.close();
  stream_.open(file_, std::ios::binary | (truncate ? std::ios::trunc : std::ios::app));
  started_ = true;
  // A failed open is reported once; WriteLine then sees failed_ and skips writing.
  if (!stream_) GiveUpFile();
}

void TCalcLog::GiveUpFile() {
  failed_ = true;
  fileFailed_ = true;
  if (stream_.is_open()) stream_.close();
  host_.LogLine(CannotWriteLogFileText + file_.string());
}

void TCalcLog::WriteLine(const std::string& line) {
  std::lock_guard lock(mutex_);
  host_.LogLine(line);
  if (file_.empty() || failed_) return;
  // started_ is false after SetFile, so the first line truncates the file and later lines append
  // through the open stream.
  if (!started_) OpenFile(true);
  if (failed_) return;
  stream_ << Utf8ToCp1252(line) << "\r\n";
  // Flushing each line keeps the file whole if the program ends during a run.
  stream_.flush();
  if (!stream_) GiveUpFile();
}

void TCalcLog::Clear() {
  std::lock_guard lock(mutex_);
  host_.ClearLog();
  if (!file_.empty() && !fileFailed_) OpenFile(true);
}

}  // namespace aquarond

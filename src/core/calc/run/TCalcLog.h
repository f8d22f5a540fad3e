#pragma once
/// The calculation log: every line goes to the host's log view and, when a log file is set, is
/// appended to that file at once.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "calc/TLogSink.h"

namespace aquarond {

class TCalcHost;

/// "Running time : " + the seconds (2 decimals) + " seconds", as the log and the steady panel
/// show a run's duration.
std::string RunningTimeText(double seconds);

/// Start of the log line that says the log file cannot be written; the file's name follows.
inline constexpr const char* CannotWriteLogFileText = "\tCannot write the log file ";

/// The log of one calculation. Lines go to the host and, with a log file, are appended to it
/// (Windows-1252, CR LF) and flushed line by line, so the file always holds the whole log since
/// it was last cleared, also when the program is ended during a run. The file is started empty
/// by the first line and by Clear. Lines may come from any thread (the worker, or the window's
/// thread for a dialog's choice); they are kept in order. A file that cannot be opened or
/// written is given up: the log view gets the line CannotWriteLogFileText + the file's name once
/// and every line after it, and FileFailed() tells the caller (the batch runner then ends with a
/// failure).
class TCalcLog : public TLogSink {
public:
  /// A log showing its lines on host (not owned).
  explicit TCalcLog(TCalcHost& host) : host_(host) {}

  /// Writes the log to file from now on (empty: no file). The file is emptied by the next line.
  void SetFile(const std::filesystem::path& file);
  /// The log file, empty for none.
  const std::filesystem::path& File() const { return file_; }
  /// Appends line to the view and the file.
  void WriteLine(const std::string& line) override;
  /// Empties the view and the file.
  void Clear();
  /// True when the log file of this log could not be written (since SetFile).
  bool FileFailed() const { return fileFailed_; }

private:
  void OpenFile(bool truncate);
  /// Stops writing the file and says so once in the view.
  void GiveUpFile();

  TCalcHost& host_;
  std::mutex mutex_;
  std::filesystem::path file_;
  std::ofstream stream_;
  bool started_ = false;                 ///< the file has been emptied for this log
  bool failed_ = false;                  ///< the file could not be written
  std::atomic<bool> fileFailed_{false};  ///< the same, kept until the next SetFile
};

}  // namespace aquarond

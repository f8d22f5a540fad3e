#pragma once
/// The sink of the calculation log: the core never prints, it hands every log line to a sink.

#include <algorithm>
#include <string>

namespace aquarond {

/// Receives the lines of the calculation log in order. The calculation window and the batch
/// runner implement it; tests collect the lines. Lines are UTF-8 and carry their own leading
/// tab where the log has one; they never contain a line end.
class TLogSink {
public:
  virtual ~TLogSink() = default;
  /// Appends one line to the log.
  virtual void WriteLine(const std::string& line) = 0;
};

/// A message as one log line: its line breaks (CR and LF) become blanks.
inline std::string OneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

}  // namespace aquarond

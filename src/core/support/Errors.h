#pragma once
/// The exception types of the program. A bug is an assertion; bad input from a file or from the
/// user is one of these exceptions, caught once per user command and shown or printed there.

#include <stdexcept>
#include <string>

namespace aquarond {

/// Base of every error the user is told about: the text is complete and ready to show.
class TAquarondError : public std::runtime_error {
public:
  explicit TAquarondError(const std::string& message) : std::runtime_error(message) {}
};

/// A file could not be opened, read or written, or its contents are damaged. The message names
/// the file and, where there is one, the 1-based line.
class TFileError : public TAquarondError {
public:
  /// message: the complete text shown to the user.
  explicit TFileError(const std::string& message) : TAquarondError(message) {}
  /// Builds "<what> in file <fileName>, line <line>"; without a line (0) "<what>" and, on the
  /// next line, "[<fileName>]", the form of the common file-error messages.
  TFileError(const std::string& what, const std::string& fileName, int line)
      : TAquarondError(Compose(what, fileName, line)), fileName_(fileName), line_(line), what_(what) {}

  /// A failure of file fileName whose message is composed already (the common file-error texts
  /// name the file themselves, or not at all); Reason() is the message's first line.
  static TFileError Composed(const std::string& message, const std::string& fileName) {
    TFileError error(message);
    error.fileName_ = fileName;
    error.what_ = message.substr(0, message.find('\n'));
    return error;
  }

  const std::string& FileName() const { return fileName_; }  ///< file concerned, may be empty
  int Line() const { return line_; }                         ///< 1-based line, 0 when unknown
  const std::string& Reason() const { return what_; }        ///< the message without the place

  static std::string Compose(const std::string& what, const std::string& fileName, int line) {
    std::string text = what;
    if (fileName.empty()) return text;
    if (line > 0) return text + " in file " + fileName + ", line " + std::to_string(line);
    return text + "\n[" + fileName + "]";
  }

private:
  std::string fileName_;
  int line_ = 0;
  std::string what_;
};

/// A value given by the user or by a command is not acceptable (out of range, wrong kind).
class TDataError : public TAquarondError {
public:
  explicit TDataError(const std::string& message) : TAquarondError(message) {}
};

}  // namespace aquarond

#pragma once
/// Text files as the program keeps them: Windows-1252 bytes with CR LF line ends on disk, UTF-8
/// in memory. TTextReader reads numbers in free format and lines; TTextWriter collects lines and
/// saves them atomically.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace aquarond {

/// UTF-8 text of Windows-1252 bytes. The five bytes without a character (0x81, 0x8D, 0x8F,
/// 0x90, 0x9D) become the control characters of the same number, so every byte round-trips.
std::string Cp1252ToUtf8(std::string_view bytes);

/// Windows-1252 bytes of UTF-8 text; a character without a byte, and every byte of a damaged
/// UTF-8 sequence, becomes "?".
std::string Utf8ToCp1252(std::string_view text);

/// Writes bytes to path without ever leaving a half-written file: the bytes go to a new
/// temporary file in the same folder ("<name>.saving-<number>.tmp"), are flushed to disk, and
/// the file is renamed over path; then the folder is flushed too, so that after a power loss
/// path holds the old bytes or the new ones, never an empty file. Temporary files of path that
/// an earlier save left behind (killed between writing and renaming) are removed first; those
/// of a save still in progress are locked and stay. A write-protected file at path (no write
/// permission, whoever saves) is not replaced: "File access denied". On any failure the
/// temporary file is removed, an existing file at path is left as it was, and the TFileError of
/// the system's failure (FileErrorOf: "File not found" for a missing folder, "Invalid file
/// name", "File access denied", "Disk is full", ...) naming path is thrown.
void SaveBytesAtomic(const std::filesystem::path& path, std::string_view bytes);

/// The bytes of the plain file at path, all read at once. Throws the TFileError of the system's
/// failure (FileErrorOf: "File not found" when it does not exist, "File access denied" when it
/// cannot be read or is no plain file: a folder, a device, a pipe, ...) naming path as given.
std::string ReadFileBytes(const std::filesystem::path& path);

/// Reads a whole text file at once and hands it out in free format: numbers separated by
/// blanks (space, tab) and line ends, and lines. CR LF and LF both end a line; a CR just before
/// a line end or at the end of the file is dropped. Lines are numbered from 1. Failures throw
/// TFileError naming the file and the line: "Invalid numeric input" where a number was expected
/// and something else stands, "End of file not expected" when the file ends before a number.
class TTextReader {
public:
  /// Reads the file at path; throws the TFileError of the system's failure (FileErrorOf: "File
  /// not found" when it does not exist, "File access denied" when it cannot be read or is no
  /// plain file: a folder, a device, a pipe, ...). The file's name in messages is path as given.
  explicit TTextReader(const std::filesystem::path& path);

  /// A reader of bytes already in memory (Windows-1252), named displayName in messages.
  static TTextReader FromBytes(std::string_view bytes, std::string displayName);

  /// The next integer: skips blanks and line ends, then reads one blank-delimited word.
  int ReadInt();
  /// The next real number, as ReadInt; "nan" and "inf" are not numbers.
  double ReadDouble();
  /// The rest of the current line (without its line end); moves to the start of the next line.
  /// At the end of the file answers "".
  std::string ReadLine();
  /// Moves to the start of the next line (nothing at the end of the file).
  void SkipLine();
  /// Up to count characters of the current line, fewer where the line ends first.
  std::string ReadChars(std::size_t count);

  /// True at a line end or at the end of the file; blanks before it count as text.
  bool AtLineEnd() const;
  /// Skips blanks, then answers AtLineEnd().
  bool SeekLineEnd();
  /// True when nothing is left to read.
  bool AtEnd() const;
  /// Skips blanks and line ends, then answers AtEnd().
  bool SeekEnd();

  /// 1-based line of the read position; at the end of the file the last line (1 when empty).
  int LineNumber() const { return line_; }
  /// The file's name as used in messages.
  const std::string& FileName() const { return fileName_; }

private:
  TTextReader() = default;
  /// Takes the file's bytes as the text: line ends to '\n', Windows-1252 to UTF-8.
  void Load(std::string bytes);
  /// Skips blanks and line ends, then answers the next blank-delimited word; throws at the end.
  std::string_view NextWord();
  [[noreturn]] void ThrowInvalidNumber() const;

  std::string fileName_;
  std::string text_;     ///< UTF-8, every line end a single '\n'
  std::size_t pos_ = 0;  ///< read position in text_
  int line_ = 1;         ///< 1-based line of pos_
};

/// Collects the lines of a text file in memory and saves them as Windows-1252 with CR LF after
/// every line.
class TTextWriter {
public:
  /// Appends one line (UTF-8, without a line end).
  void WriteLine(std::string_view line);
  /// Number of lines written so far.
  std::size_t LineCount() const { return lineCount_; }
  /// The file's bytes: every line in Windows-1252 followed by CR LF.
  const std::string& Text() const { return bytes_; }
  /// Saves Text() to path with SaveBytesAtomic.
  void SaveAtomic(const std::filesystem::path& path) const;

private:
  std::string bytes_;
  std::size_t lineCount_ = 0;
};

}  // namespace aquarond

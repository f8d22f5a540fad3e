#include "support/TextFile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/Errors.h"
#include "support/FileErrorText.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

/// Unicode characters of the Windows-1252 bytes 0x80 ... 0x9F. The five unassigned bytes keep
/// their own number (C1 control characters), so text read and written again is unchanged.
constexpr std::array<char32_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

char32_t CodePointOf(unsigned char byte) {
  return (byte >= 0x80 && byte < 0xA0) ? HighControlRange[byte - 0x80] : char32_t{byte};
}

/// Writes the UTF-8 bytes of c (below U+10000: Windows-1252 has nothing beyond) to out;
/// answers their number, 1 to 3.
std::size_t EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

/// The Windows-1252 byte of a character, or '?' when it has none.
char Cp1252ByteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
    if (HighControlRange[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

/// Decodes one UTF-8 character at text[pos]; answers its length in bytes, 0 when the sequence
/// is damaged (wrong continuation, overlong, surrogate, beyond U+10FFFF).
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& c) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, c = lead & 0x07;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

/// True when one of count bytes from data is 0x80 or above; eight bytes at a time.
bool HasHighByte(const char* data, std::size_t count) {
  constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
  std::size_t k = 0;
  for (; k + 8 <= count; k += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, data + k, 8);
    if ((word & HighBits) != 0) return true;
  }
  for (; k < count; ++k) {
    if (static_cast<unsigned char>(data[k]) >= 0x80) return true;
  }
  return false;
}

/// Temporary files of a save of target are named "<target's name>.saving-<number>.tmp", so the
/// next save of the same target recognises what a save that was killed left behind.
constexpr std::string_view TemporaryInfix = ".saving-";
constexpr std::string_view TemporarySuffix = ".tmp";

/// A name for a new temporary file beside target; differs from call to call.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target, unsigned attempt) {
  static std::atomic<std::uint64_t> counter{0};
  const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::uint64_t unique = (ticks ^ (counter.fetch_add(1) << 20)) + attempt;
  std::filesystem::path temporary = target;
  temporary.replace_filename(target.filename().string() + std::string(TemporaryInfix) +
                             std::to_string(unique % 100000000) + std::string(TemporarySuffix));
  return temporary;
}

/// True when name is that of a temporary file of a save of the file targetName.
bool IsTemporaryOf(const std::string& name, const std::string& targetName) {
  const std::size_t start = targetName.size() + TemporaryInfix.size();
  if (name.size() <= start + TemporarySuffix.size() || !name.starts_with(targetName) ||
      name.compare(targetName.size(), TemporaryInfix.size(), TemporaryInfix) != 0 || !name.ends_with(TemporarySuffix))
    return false;
  const std::string_view digits = std::string_view(name).substr(start, name.size() - start - TemporarySuffix.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// Removes the temporary files that earlier saves of target left behind when they were killed
/// between writing and renaming. A save in progress holds a lock on its temporary file until
/// the rename is done, so only files nobody holds are removed.
void RemoveLeftTemporaries(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string targetName = target.filename().string();
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryOf(name, targetName)) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
    ::close(fd);
  }
}

/// Writes all bytes to fd; false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

/// Flushes the folder that holds path to disk, so that a rename in it survives a power loss.
void SyncFolderOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

/// Throws the common file error of a failed save of path for the system's error number (a
/// write that failed without a reason counts as a full disk).
[[noreturn]] void ThrowSaveError(const std::filesystem::path& path, int errorNumber) {
  if (errorNumber == 0) throw FileErrorOf(FileErrorCode::DiskFullOnWrite, path.string());
  throw FileErrorOf(std::error_code(errorNumber, std::generic_category()), path.string());
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    char encoded[3];
    out.append(encoded, EncodeUtf8(CodePointOf(b), encoded));
  }
  return out;
}

/// Appends the Windows-1252 bytes of UTF-8 text to out (see Utf8ToCp1252).
static void AppendCp1252(std::string& out, std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
      out.push_back(text[pos++]);
      continue;
    }
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(text, pos, c);
    if (length == 0) {
      out.push_back('?');
      ++pos;
    } else {
      out.push_back(Cp1252ByteOf(c));
      pos += length;
    }
  }
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendCp1252(out, text);
  return out;
}

void SaveBytesAtomic(const std::filesystem::path& path, std::string_view bytes) {
  // A write-protected file is not replaced: the rename would pass over its protection. Without
  // any write permission the file counts as write-protected also for a user whom permissions
  // do not stop.
  struct stat old {};
  const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (replacing && ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0))
    throw FileErrorOf(FileErrorCode::AccessDenied, path.string());
  RemoveLeftTemporaries(path);

  std::filesystem::path temporary;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = TemporaryNameBeside(path, attempt);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);  // never an existing file
    if (fd < 0 && errno != EEXIST) ThrowSaveError(path, errno);
  }
  if (fd < 0) ThrowSaveError(path, EEXIST);
  // Held until the rename is done: the clean-up of another save leaves this file alone.
  ::flock(fd, LOCK_EX);

  const auto fail = [&](int errorNumber) {
    ::close(fd);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    ThrowSaveError(path, errorNumber);
  };
  if (!WriteAll(fd, bytes)) fail(errno);
  // The new file keeps the access rights of the one it replaces.
  if (replacing) ::fchmod(fd, old.st_mode & 07777);
  // On disk before the rename: a power loss then leaves the old file or the new one, never an
  // empty one.
  if (::fsync(fd) != 0) fail(errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) fail(errno);
  SyncFolderOf(path);
  ::close(fd);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  const std::string name = path.string();
  // Only plain files: a folder, a device (one that never ends) or a pipe (that would wait for a
  // writer) is no file of the program.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) throw FileErrorOf(FileErrorCode::AccessDenied, name);
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    const int reason = errno != 0 ? errno : EACCES;
    throw FileErrorOf(std::error_code(reason, std::generic_category()), name);
  }
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);  // fails for a folder
  if (ec) {
    std::fclose(file);
    throw FileErrorOf(ec, name);
  }
  // One read of the whole file; a file that grew meanwhile is read on to its end.
  std::string bytes(static_cast<std::size_t>(size), '\0');
  const std::size_t count = std::fread(bytes.data(), 1, bytes.size(), file);
  if (count == bytes.size()) {
    char chunk[4096];
    for (std::size_t more = 0; (more = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, more);
  } else {
    bytes.resize(count);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) throw FileErrorOf(FileErrorCode::AccessDenied, name);
  return bytes;
}

TTextReader::TTextReader(const std::filesystem::path& path) : fileName_(path.string()) { Load(ReadFileBytes(path)); }

TTextReader TTextReader::FromBytes(std::string_view bytes, std::string displayName) {
  TTextReader reader;
  reader.fileName_ = std::move(displayName);
  reader.Load(std::string(bytes));
  return reader;
}

void TTextReader::Load(std::string bytes) {
  // Converted in place, so a large file occupies one buffer only.
  text_ = std::move(bytes);
  // Forward: drop the CR of every line end (and one at the very end), count the extra bytes the
  // characters from 0x80 on need in UTF-8.
  char* const data = text_.data();
  const std::size_t size = text_.size();
  std::size_t kept = 0;
  std::size_t extra = 0;
  for (std::size_t i = 0; i < size;) {
    // The run up to the next CR moves as a block; its bytes from 0x80 on are only counted.
    const void* cr = std::memchr(data + i, '\r', size - i);
    const std::size_t runEnd = cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - data) : size;
    if (HasHighByte(data + i, runEnd - i)) {
      for (std::size_t k = i; k < runEnd; ++k) {
        const auto b = static_cast<unsigned char>(data[k]);
        char encoded[3];
        if (b >= 0x80) extra += EncodeUtf8(CodePointOf(b), encoded) - 1;
      }
    }
    if (kept != i) std::memmove(data + kept, data + i, runEnd - i);
    kept += runEnd - i;
    i = runEnd;
    if (i < size) {
      // A CR: dropped when it ends a line or the file, otherwise text.
      if (i + 1 < size && data[i + 1] != '\n') data[kept++] = '\r';
      ++i;
    }
  }
  text_.resize(kept + extra);
  // Backward: widen those characters, from the end so nothing is overwritten before it is read.
  std::size_t to = kept + extra;
  for (std::size_t from = kept; extra > 0 && from-- > 0;) {
    const auto b = static_cast<unsigned char>(text_[from]);
    if (b < 0x80) {
      text_[--to] = static_cast<char>(b);
      continue;
    }
    char encoded[3];
    const std::size_t length = EncodeUtf8(CodePointOf(b), encoded);
    to -= length;
    std::copy(encoded, encoded + length, text_.begin() + static_cast<std::ptrdiff_t>(to));
    extra -= length - 1;
  }
  pos_ = 0;
  line_ = 1;
}

std::string_view TTextReader::NextWord() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '\n') {
      ++pos_;
      if (pos_ < text_.size()) ++line_;  // the line end closing the text opens no line
    } else if (IsBlank(c)) {
      ++pos_;
    } else {
      break;
    }
  }
  if (pos_ >= text_.size()) throw TFileError("End of file not expected", fileName_, line_);
  const std::size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != '\n' && !IsBlank(text_[pos_])) ++pos_;
  return std::string_view(text_).substr(start, pos_ - start);
}

void TTextReader::ThrowInvalidNumber() const { throw TFileError("Invalid numeric input", fileName_, line_); }

int TTextReader::ReadInt() {
  int value = 0;
  if (!ParseInt(NextWord(), value)) ThrowInvalidNumber();
  return value;
}

double TTextReader::ReadDouble() {
  double value = 0.0;
  if (!ParseDouble(NextWord(), value)) ThrowInvalidNumber();
  return value;
}

std::string TTextReader::ReadLine() {
  const std::size_t start = pos_;
  std::size_t end = text_.find('\n', pos_);
  if (end == std::string::npos) end = text_.size();
  std::string line = text_.substr(start, end - start);
  pos_ = end;
  SkipLine();
  return line;
}

void TTextReader::SkipLine() {
  const std::size_t end = text_.find('\n', pos_);
  if (end == std::string::npos) {
    pos_ = text_.size();
    return;
  }
  pos_ = end + 1;
  if (pos_ < text_.size()) ++line_;
}

std::string TTextReader::ReadChars(std::size_t count) {
  const std::size_t start = pos_;
  for (; count > 0 && pos_ < text_.size() && text_[pos_] != '\n'; --count) {
    ++pos_;
    // Step over the continuation bytes of a character of more than one byte.
    while (pos_ < text_.size() && (static_cast<unsigned char>(text_[pos_]) & 0xC0) == 0x80) ++pos_;
  }
  return text_.substr(start, pos_ - start);
}

bool TTextReader::AtLineEnd() const { return pos_ >= text_.size() || text_[pos_] == '\n'; }

bool TTextReader::SeekLineEnd() {
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  return AtLineEnd();
}

bool TTextReader::AtEnd() const { return pos_ >= text_.size(); }

bool TTextReader::SeekEnd() {
  while (pos_ < text_.size() && (IsBlank(text_[pos_]) || text_[pos_] == '\n')) {
    ++pos_;
    if (text_[pos_ - 1] == '\n' && pos_ < text_.size()) ++line_;
  }
  return AtEnd();
}

void TTextWriter::WriteLine(std::string_view line) {
  AppendCp1252(bytes_, line);
  bytes_ += "\r\n";
  ++lineCount_;
}

void TTextWriter::SaveAtomic(const std::filesystem::path& path) const { SaveBytesAtomic(path, bytes_); }

}  // namespace aquarond

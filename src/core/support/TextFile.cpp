#include "support/TextFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

#include "support/Errors.h"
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

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    // Windows-1252 has nothing beyond the Basic Multilingual Plane.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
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

/// A name for a new temporary file beside target; differs from call to call.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target, unsigned attempt) {
  static std::atomic<std::uint64_t> counter{0};
  const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::uint64_t unique = (ticks ^ (counter.fetch_add(1) << 20)) + attempt;
  std::filesystem::path temporary = target;
  temporary.replace_filename(target.filename().string() + "." + std::to_string(unique % 100000000) + ".tmp");
  return temporary;
}

[[noreturn]] void ThrowSaveError(const std::filesystem::path& path, int errorNumber) {
  throw TFileError(errorNumber == ENOSPC ? "Disk is full" : "File access denied", path.string(), 0);
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    if (b < 0x80) {
      out.push_back(byte);
    } else {
      AppendUtf8(out, CodePointOf(b));
    }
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
  namespace fs = std::filesystem;
  fs::path temporary;
  std::FILE* file = nullptr;
  for (unsigned attempt = 0; attempt < 100 && file == nullptr; ++attempt) {
    temporary = TemporaryNameBeside(path, attempt);
    errno = 0;
    file = std::fopen(temporary.c_str(), "wbx");  // "x": never reuse an existing file
    if (file == nullptr && errno != EEXIST) ThrowSaveError(path, errno);
  }
  if (file == nullptr) ThrowSaveError(path, EEXIST);

  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  const int closeError = errno;
  std::error_code ignored;
  if (!written || !closed) {
    fs::remove(temporary, ignored);
    ThrowSaveError(path, written ? closeError : writeError);
  }
  // The new file keeps the access rights of the one it replaces.
  const fs::file_status old = fs::status(path, ignored);
  if (fs::is_regular_file(old)) fs::permissions(temporary, old.permissions(), ignored);
  std::error_code renameError;
  fs::rename(temporary, path, renameError);
  if (renameError) {
    fs::remove(temporary, ignored);
    ThrowSaveError(path, renameError.value());
  }
}

TTextReader::TTextReader(const std::filesystem::path& path) : fileName_(path.string()) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw TFileError("File not found", fileName_, 0);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr || std::filesystem::is_directory(path, ec)) {
    if (file != nullptr) std::fclose(file);
    throw TFileError("File access denied", fileName_, 0);
  }
  std::string bytes;
  std::array<char, 65536> chunk{};
  std::size_t count = 0;
  while ((count = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) bytes.append(chunk.data(), count);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) throw TFileError("File access denied", fileName_, 0);
  Load(bytes);
}

TTextReader TTextReader::FromBytes(std::string_view bytes, std::string displayName) {
  TTextReader reader;
  reader.fileName_ = std::move(displayName);
  reader.Load(bytes);
  return reader;
}

void TTextReader::Load(std::string_view bytes) {
  text_.clear();
  text_.reserve(bytes.size() + bytes.size() / 16);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\r' && (i + 1 == bytes.size() || bytes[i + 1] == '\n')) continue;
    if (b < 0x80) {
      text_.push_back(static_cast<char>(b));
    } else {
      AppendUtf8(text_, CodePointOf(b));
    }
  }
  // A line end at the very end of the text closes the last line rather than opening a new one.
  lastLine_ = 1;
  for (std::size_t i = 0; i + 1 < text_.size(); ++i) {
    if (text_[i] == '\n') ++lastLine_;
  }
  pos_ = 0;
  line_ = 1;
}

std::string_view TTextReader::NextWord() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '\n') {
      ++pos_;
      if (line_ < lastLine_) ++line_;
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
  if (line_ < lastLine_) ++line_;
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
    if (text_[pos_] == '\n' && line_ < lastLine_) ++line_;
    ++pos_;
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

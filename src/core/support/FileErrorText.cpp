/*
 * Turns input/output error codes and std::error_code failures into the texts the user reads and
 * into TFileError exceptions. Operating-system failures are first mapped, through their generic
 * error condition, to one of the FileErrorCode numbers and then share that code's text. A failure
 * with no mapping falls back to the system's own message. The exception builders add the file's
 * name in brackets whenever the text does not already contain it, so every message names the
 * failing file.
 */
#include "support/FileErrorText.h"

#include <cerrno>

namespace aquarond {

namespace {

// Each "&" becomes "&&": "a&b.dat" becomes "a&&b.dat"; every message uses this form of the name.
std::string DoubledAmpersands(const std::string& name) {
  std::string out;
  out.reserve(name.size() + 4);
  for (char c : name) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

std::string WithBracketedName(const std::string& text, const std::string& name) {
  return text + MessageBreak + "[" + name + "]";
}

}  // namespace

std::string FileErrorText(int code, const std::string& fileName) {
  const std::string name = DoubledAmpersands(fileName);
  switch (code) {
    case FileErrorCode::FileNotFound: return WithBracketedName("File not found", name);
    case FileErrorCode::InvalidFileName: return WithBracketedName("Invalid file name", name);
    case FileErrorCode::TooManyOpenFiles: return "Too many open files";
    case FileErrorCode::AccessDenied: return WithBracketedName("File access denied", name);
    case FileErrorCode::InvalidDrive: return "Invalid drive number";
    case FileErrorCode::UnexpectedEnd: return "End of file not expected";
    // Both disk-full codes give one text with no file name; FileErrorOf adds the name afterwards.
    case FileErrorCode::DiskFull:
    case FileErrorCode::DiskFullOnWrite: return "Disk is full";
    // Unlike the bracketed texts, the name follows on its own line without brackets.
    case FileErrorCode::NoAccess: return std::string("No access to file") + MessageBreak + name;
    case FileErrorCode::InvalidNumber: return "Invalid numeric input";
    case FileErrorCode::WriteProtected: return "Disk is write protected";
    case FileErrorCode::DriveNotReady: return "Drive not ready";
    // Any other code is read as a system error number and described by std::system_category.
    default: return WithBracketedName(std::system_category().message(code), name);
  }
}

std::optional<int> FileErrorCodeOf(const std::error_code& error) {
  if (!error) return std::nullopt;
  // The default error condition maps platform-specific codes to portable errno values; a condition
  // outside the generic category has no code.
  const std::error_condition condition = error.default_error_condition();
  if (condition.category() != std::generic_category()) return std::nullopt;
  switch (condition.value()) {
    case ENOENT:
    case ENOTDIR: return FileErrorCode::FileNotFound;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return FileErrorCode::InvalidFileName;
    case EMFILE:
    case ENFILE: return FileErrorCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EBUSY:
    case ETXTBSY: return FileErrorCode::AccessDenied;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return FileErrorCode::DiskFull;
    case EROFS: return FileErrorCode::WriteProtected;
    case ENODEV:
    case ENXIO: return FileErrorCode::DriveNotReady;
    default: return std::nullopt;
  }
}

std::string FileErrorText(const std::error_code& error, const std::string& fileName) {
  // A mapped code gets the common message; an unmapped failure gets the error's own message with
  // the bracketed name.
  if (const std::optional<int> code = FileErrorCodeOf(error)) return FileErrorText(*code, fileName);
  return WithBracketedName(error.message(), DoubledAmpersands(fileName));
}

namespace {

/// The failure with text as its message, the file's name added where the text lacks it.
TFileError NamingTheFile(const std::string& text, const std::string& fileName) {
  const std::string name = DoubledAmpersands(fileName);
  // The search uses the doubled-ampersand form, as the texts contain it. "File not found\n[x]" is
  // kept as it is, while "Disk is full" gets "\n[x]" appended. With an empty name the search
  // always succeeds, so nothing is added.
  if (text.find(name) != std::string::npos) return TFileError::Composed(text, fileName);
  return TFileError::Composed(WithBracketedName(text, name), fileName);
}

}  // namespace

TFileError FileErrorOf(int code, const std::string& fileName) {
  return NamingTheFile(FileErrorText(code, fileName), fileName);
}

TFileError FileErrorOf(const std::error_code& error, const std::string& fileName) {
  return NamingTheFile(FileErrorText(error, fileName), fileName);
}

}  // namespace aquarond

#pragma once
/// The common message of a failed file operation, by input/output error code, and the codes of
/// the operating system's failures: the one place where a system error becomes the text the
/// user reads.

#include <optional>
#include <string>
#include <system_error>

#include "support/Errors.h"

namespace aquarond {

/// Line break inside a message text (the message boxes show it as a new line).
inline constexpr const char* MessageBreak = "\n";

/// Input/output error codes of the common messages.
namespace FileErrorCode {
inline constexpr int FileNotFound = 2;
inline constexpr int InvalidFileName = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int InvalidDrive = 15;
inline constexpr int UnexpectedEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int NoAccess = 103;
inline constexpr int InvalidNumber = 106;
inline constexpr int DiskFullOnWrite = 112;
inline constexpr int WriteProtected = 150;
inline constexpr int DriveNotReady = 152;
}  // namespace FileErrorCode

/// The message of input/output error code for the file fileName (every "&" of the name doubled
/// first): 2 "File not found", 3 "Invalid file name" and 5 "File access denied", each followed
/// by a line break and the name in brackets; 4 "Too many open files"; 15 "Invalid drive number";
/// 100 "End of file not expected"; 101 and 112 "Disk is full"; 103 "No access to file", a line
/// break and the name; 106 "Invalid numeric input"; 150 "Disk is write protected"; 152 "Drive
/// not ready". Any other code: the system's text of that error number, a line break and the name
/// in brackets.
std::string FileErrorText(int code, const std::string& fileName);

/// The input/output error code of an operating-system failure: no such file or folder (also a
/// plain file where the path needs a folder) 2, a name too long or not valid 3, too many open
/// files 4, no permission (also a folder where a file was expected, a busy file) 5, no space
/// left or file too large 101, a read-only file system 150, no such device 152. Nothing for
/// other failures and for no failure.
std::optional<int> FileErrorCodeOf(const std::error_code& error);

/// FileErrorText of the failure's code, or, for a failure without one, the system's text of
/// the failure, a line break and the name in brackets.
std::string FileErrorText(const std::error_code& error, const std::string& fileName);

/// The exception of a failed operation on the file fileName: FileErrorText of the input/output
/// error code, or of the operating-system failure; a text that does not name the file ("Disk
/// is full", "Disk is write protected", ...) gets the name in brackets on a line of its own, so
/// that every message says which file failed. FileName() is fileName.
TFileError FileErrorOf(int code, const std::string& fileName);
TFileError FileErrorOf(const std::error_code& error, const std::string& fileName);

}  // namespace aquarond

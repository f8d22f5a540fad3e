#pragma once
/// File and folder names of batch files: "\" and "/" both separate folders, and a name that
/// does not exist with the case it was written in is looked up without regard to case.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace aquarond {

/// True when text names a folder part ("\" or "/" in it).
bool HasFolderPart(std::string_view text);

/// The path text names, "\" read as "/"; a relative path is taken from base.
std::filesystem::path BatchPath(std::string_view text, const std::filesystem::path& base);

/// The existing folder at path, each part that does not exist with its case looked up in its
/// parent without regard to the case of ASCII letters; made absolute and normal. Nothing when
/// there is no such folder.
std::optional<std::filesystem::path> FindFolder(const std::filesystem::path& path);

/// The existing file at path (case-insensitive fallback as FindFolder), or path itself when
/// there is none, so that the reader reports it as not found.
std::filesystem::path ExistingFileOr(const std::filesystem::path& path);

/// A file to write at path: its name keeps the case it was written in; when its folder does not
/// exist with that case, the folder found without regard to case is taken (as FindFolder).
std::filesystem::path OutputFile(const std::filesystem::path& path);

/// Text of a path in the log: "/" between folders.
std::string PathText(const std::filesystem::path& path);

/// Text of a folder in the log: as PathText with a "/" at the end.
std::string FolderText(const std::filesystem::path& folder);

}  // namespace aquarond

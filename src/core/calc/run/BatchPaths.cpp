/*
 * Resolves the file and folder names written in batch lines to filesystem paths. BatchPath reads
 * "\" as "/" and anchors relative names at a base folder. FindPath then walks the absolute path
 * part by part; a part that does not exist as written is replaced by its case-insensitive match
 * from MatchInFolder. FindFolder, ExistingFileOr and OutputFile wrap FindPath for folders, for
 * files to read and for files to write. PathText and FolderText give the "/"-separated forms used
 * in log lines.
 */
#include "calc/run/BatchPaths.h"

#include <system_error>

#include "calc/run/BatchLine.h"

namespace aquarond {

namespace fs = std::filesystem;

bool HasFolderPart(std::string_view text) { return text.find_first_of("/\\") != std::string_view::npos; }

fs::path BatchPath(std::string_view text, const fs::path& base) {
  std::string generic(text);
  for (char& c : generic) {
    // Converted on every platform, so "sub\a.fem" with base "m" gives "m/sub/a.fem".
    if (c == '\\') c = '/';
  }
  fs::path path(generic);
  if (path.is_relative()) path = base / path;
  return path.lexically_normal();
}

namespace {

/// The entry of folder whose name equals name without regard to ASCII case (first in name
/// order), or nothing.
std::optional<fs::path> MatchInFolder(const fs::path& folder, const fs::path& name) {
  const std::string wanted = UpperAscii(name.string());
  std::optional<fs::path> best;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path candidate = it->path().filename();
    if (UpperAscii(candidate.string()) != wanted) continue;
    // When several entries differ only in case, the smallest path wins, so the result does not
    // depend on the order of the directory listing.
    if (!best || candidate < *best) best = candidate;
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

/// Walks path part by part, taking each part as written when it exists and otherwise its
/// case-insensitive match.
std::optional<fs::path> FindPath(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error).lexically_normal();
  if (error) return std::nullopt;
  // A path that exists as written is returned without any folder scans.
  if (fs::exists(absolute, error)) return absolute;
  fs::path found = absolute.root_path();
  for (const fs::path& part : absolute.relative_path()) {
    if (part.empty()) continue;
    fs::path next = found / part;
    if (!fs::exists(next, error)) {
      std::optional<fs::path> match = MatchInFolder(found, part);
      if (!match) return std::nullopt;
      next = *match;
    }
    found = next;
  }
  return found;
}

}  // namespace

std::optional<fs::path> FindFolder(const fs::path& path) {
  std::optional<fs::path> found = FindPath(path);
  std::error_code error;
  if (!found || !fs::is_directory(*found, error)) return std::nullopt;
  return found;
}

fs::path ExistingFileOr(const fs::path& path) {
  std::optional<fs::path> found = FindPath(path);
  std::error_code error;
  // A folder is never taken as a file; the unchanged path lets the reader report it as not found.
  if (!found || fs::is_directory(*found, error)) return path;
  return *found;
}

fs::path OutputFile(const fs::path& path) {
  std::error_code error;
  const fs::path folder = path.parent_path();
  // The case lookup is used only when the folder is missing as written.
  if (folder.empty() || fs::is_directory(folder, error)) return path;
  const std::optional<fs::path> found = FindFolder(folder);
  return found ? *found / path.filename() : path;
}

std::string PathText(const fs::path& path) { return path.generic_string(); }

std::string FolderText(const fs::path& folder) {
  std::string text = folder.generic_string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

}  // namespace aquarond

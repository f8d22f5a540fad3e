#pragma once
/// The project file (".fpr"): one line per registered file that has a name, in the registry's
/// order, "<project key>=<path>". The path is the bare file name for a file in the project's
/// folder and the full path otherwise. The project holds no data of its own.
///
///   Base-model=polder.fem
///   Label 2=polder.lb2
///   Thickness=polder.thi
///   Drain system H1=polder.dh1
///   Drain system C1=polder.dc1
///   Batch-file=/data/runs/winter.feb

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/TBestanden.h"
#include "files/TPrompt.h"

namespace aquarond {

class TEFileInOut;

/// How a file is named in a project file kept in projectDir: the bare name when the file lies
/// in that folder, the full path otherwise; always with "/" between folders.
std::string ProjectPathText(const std::string& fileName, const std::filesystem::path& projectDir);

/// The bytes of the project file projectFileName for the files in use (Windows-1252, CR LF).
/// Untitled files are left out and counted in untitledCount.
std::string ProjectFileText(const TBestanden& registry, const std::string& projectFileName, int& untitledCount);

/// Writes the project file fileName atomically. On success the project is registered under
/// fileName as saved (the file dialogs point to its folder), and when untitled files were left
/// out the user is warned: "<n> untitled file is" (or "<n> untitled files were") " not saved
/// into the project file", a line break, "Use \"Save All\" to save and rename all files".
/// Throws TFileError naming the file on failure; the old file and the registration are then
/// unchanged.
void WriteProjectFile(TBestanden& registry, const std::string& fileName, TPrompt& prompt);

/// Reads the project file fileName line by line while a model file is in use (so a project
/// whose first line is not the model file stops after that line). The key before the first "="
/// chooses the reader; the path after it is resolved against the project's folder
/// (ListedPath, FindListedFile). A missing file shows "File \"<path>\" not found" and is
/// skipped; a failing parameter file is reported and skipped; a failing model file ends the
/// read with an empty model. A line that would read into a drain, river, evaporation or
/// wadi-recharge system that no line of this project created (a resistance before its level,
/// a fourth drain system) is reported with its line and skipped. Afterwards, when a model file
/// is in use, the project is registered under fileName as saved. Answers whether a model file
/// is in use.
bool ReadProjectFile(TEFileInOut& io, const std::string& fileName);

/// The path a project or batch file names: "\" and "/" both separate folders; a relative path
/// (also a bare name) is taken from baseDir. A path with a drive letter ("C:\...") is kept as
/// it is.
std::filesystem::path ListedPath(std::string_view text, const std::filesystem::path& baseDir);

/// The existing file at path; where a part of the path does not exist with that exact case it
/// is looked up in its folder ignoring the case of ASCII letters (the first match in name
/// order). Nothing when there is no such file (a folder does not count).
std::optional<std::filesystem::path> FindListedFile(const std::filesystem::path& path);

}  // namespace aquarond

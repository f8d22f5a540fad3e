#pragma once
/// Helpers shared by the tests: fixture paths, temporary folders, whole-file reads and writes.

#include <filesystem>
#include <string>

namespace aquarond::test {

/// Absolute path of a file under tests/fixtures (relative: "network/scrambled.fen").
std::filesystem::path FixturePath(const std::string& relative);

/// A fresh empty folder under the system's temporary folder, removed when the object goes.
class TTempDir {
public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

/// The bytes of a file, exactly; throws std::runtime_error when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
/// Writes bytes exactly (no line-end translation); throws std::runtime_error on failure.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

/// Copies the files of the bundled example folder `name` (below the folder named by the
/// environment variable AQUAROND_EXAMPLES) into destination; false when the example has no files
/// or a copy fails.
bool CopyExample(const std::string& name, const std::filesystem::path& destination);

}  // namespace aquarond::test

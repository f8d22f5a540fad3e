/*
 * Supplies shared test helpers: fixture paths under the compile-time AQUAROND_FIXTURE_DIR, a
 * temporary folder removed on destruction, exact binary file reads and writes, and copying an
 * example folder named through an environment variable.
 */
#include "TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace aquarond::test {

std::filesystem::path FixturePath(const std::string& relative) {
  return std::filesystem::path(AQUAROND_FIXTURE_DIR) / relative;
}

TTempDir::TTempDir() {
  // The counter is static and atomic, so names differ within one process even when random_device
  // repeats. create_directory returns false for an existing folder, so a collision leads to
  // another attempt.
  static std::atomic<int> counter{0};
  std::random_device device;
  auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("aquarond-test-" + std::to_string(device()) + "-" + std::to_string(counter++));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TTempDir::~TTempDir() {
  // This uses the error_code overload, so a failed removal cannot throw from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Checking again after the write catches a failure of the write itself, not only of the open.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

bool CopyExample(const std::string& name, const std::filesystem::path& destination) {
  const char* examples = std::getenv("AQUAROND_EXAMPLES");
  if (examples == nullptr) return false;
  std::error_code error;
  int copied = 0;
  // With the error_code overload, a missing folder sets error and yields an empty range instead of
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(examples) / name, error)) {
    if (!entry.is_regular_file()) continue;
    if (!std::filesystem::copy_file(entry.path(), destination / entry.path().filename(),
                                    std::filesystem::copy_options::overwrite_existing, error))
      return false;
    ++copied;
  }
  // The result is false when the folder could not be read or held no regular files.
  return !error && copied > 0;
}

}  // namespace aquarond::test

#pragma once
/// Running the batch program as a real process from the tests.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace aquarond::test {

/// What a run of the batch program printed and how it ended.
struct TCliRun {
  int Status = -1;
  std::string Output;  ///< standard output
  std::string Errors;  ///< standard error
};

/// The text quoted for the shell that starts the test's command.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

/// Runs the batch program with args in folder, its settings kept under settingsHome (so the
/// user's own settings are never read). prefix is put before the program (e.g. "timeout ...").
inline TCliRun RunBatchIn(const std::filesystem::path& folder, const std::filesystem::path& settingsHome,
                          const std::vector<std::string>& args, const std::string& prefix = {}) {
  const std::filesystem::path errors = settingsHome / "stderr.txt";
  std::filesystem::create_directories(settingsHome);
  std::string command = "cd " + Quoted(folder.string()) + " && XDG_CONFIG_HOME=" + Quoted(settingsHome.string()) + " " +
                        prefix + " " + Quoted(AQUAROND_BATCH_EXE);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  command += " 2>" + Quoted(errors.string());
  TCliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.Output.append(buffer.data(), got);
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Errors = ReadBytes(errors);
  return run;
}

/// A log as the golden files keep it: the folder of the run is "<DIR>" and every running time
/// reads "X.XX seconds".
inline std::string NormalisedLog(std::string log, const std::filesystem::path& folder) {
  const std::string path = folder.generic_string();
  for (std::size_t at = log.find(path); at != std::string::npos; at = log.find(path, at))
    log.replace(at, path.size(), "<DIR>");
  static const std::regex time("unning time : [0-9]+\\.[0-9]{2} seconds");
  return std::regex_replace(log, time, "unning time : X.XX seconds");
}

}  // namespace aquarond::test

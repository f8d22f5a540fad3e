// The project-file reader, in a folder that holds a small project's files, so that the names a
// project lists are found and read. A project that reads writes back and reads again to the
// same project.

#include <filesystem>

#include "FuzzSupport.h"
#include "files/ProjectFile.h"
#include "files/TBestanden.h"
#include "files/TEFileInOut.h"
#include "options/TCalcOptions.h"
#include "support/Errors.h"

using namespace aquarond;

namespace {

/// Answers every question with Yes and shows nothing.
class TYesPrompt final : public TPrompt {
public:
  TAnswer Ask(const std::string&, TButtons) override { return TAnswer::Yes; }
  void Show(TMessageKind, const std::string&) override {}
  std::optional<std::string> ChooseOpenFile(const TFileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile(const TFileDialogRequest&) override { return std::nullopt; }
  std::optional<int> AskInteger(const std::string&, const std::string&, int, int, int proposed) override {
    return proposed;
  }
};

/// Reads the project file; answers the text of the project as it would be saved ("" when no
/// model file is in use).
std::string ReadAndWriteBack(const std::filesystem::path& file) {
  TModel model;
  TBestanden registry;
  TCalcOptions options;
  options.LoadDefaults(false);
  model.SetRegistryLink(&registry);
  TYesPrompt prompt;
  TEFileInOut io(model, registry, options, prompt);
  if (!ReadProjectFile(io, file.string())) return {};
  int untitled = 0;
  return ProjectFileText(registry, file.string(), untitled);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const auto& entry : std::filesystem::directory_iterator(FUZZ_PROJECT_DIR)) {
    if (entry.is_regular_file())
      std::filesystem::copy_file(entry.path(), fuzz::ScratchFolder() / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  try {
    text = ReadAndWriteBack(fuzz::ScratchFile("fuzz.fpr", fuzz::Bytes(data, size)));
  } catch (const TAquarondError&) {
    return 0;
  }
  if (text.empty()) return 0;
  std::string again;
  try {
    again = ReadAndWriteBack(fuzz::ScratchFile("again.fpr", text));
  } catch (const TAquarondError& error) {
    fuzz::Require(false, "a written project reads", error.what() + std::string("\n") + text);
  }
  fuzz::Require(again == text, "a written project reads back the same", text + "\n----\n" + again);
  return 0;
}

// The readers of one line per node: thickness, anisotropy, storativity, extra registers, label
// sets and the single-quantity layouts. Built once per layout (FUZZ_LAYOUT). A file that reads
// writes back in the same layout and reads again to the same data.

#include "FuzzSupport.h"
#include "files/ParameterFiles.h"
#include "files/QuantityFiles.h"
#include "model/TParamLaag.h"
#include "support/Errors.h"

using namespace aquarond;

namespace {

enum class TLayout { Thickness = 1, Anisotropy, Storativity, Xtra, Label, Plain, XY, XYAll };
constexpr auto Layout = static_cast<TLayout>(FUZZ_LAYOUT);

/// Never asked: every file is read as if the user said Yes.
class TNoPrompt final : public TPrompt {
public:
  TAnswer Ask(const std::string&, TButtons) override { return TAnswer::Yes; }
  void Show(TMessageKind, const std::string&) override {}
  std::optional<std::string> ChooseOpenFile(const TFileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile(const TFileDialogRequest&) override { return std::nullopt; }
  std::optional<int> AskInteger(const std::string&, const std::string&, int, int, int proposed) override {
    return proposed;
  }
};

/// The file's name: its extension chooses the layout of the single-quantity readers.
const char* FileName() {
  switch (Layout) {
    case TLayout::Thickness: return "fuzz.thi";
    case TLayout::Anisotropy: return "fuzz.ani";
    case TLayout::Storativity: return "fuzz.sto";
    case TLayout::Xtra: return "fuzz.xtr";
    case TLayout::Label: return "fuzz.lb2";
    case TLayout::Plain: return "fuzz.ppn";
    case TLayout::XY: return "fuzz.&ppn1";
    case TLayout::XYAll: return "fuzz.&&2";
  }
  return "fuzz";
}

/// Reads the file into model.
void Read(TModel& model, const std::filesystem::path& file) {
  TNoPrompt prompt;
  switch (Layout) {
    case TLayout::Thickness: ReadThickness(model, file, "0", prompt, true, "fuzz.fem"); return;
    case TLayout::Anisotropy: ReadAnisotropy(model, file, "0", prompt, true); return;
    case TLayout::Storativity: ReadStorativity(model, file, "0", prompt, true); return;
    case TLayout::Xtra: ReadXtra(model, file, "0", prompt, true); return;
    case TLayout::Label: ReadLabelSet(model, 1, file, "0", prompt, true); return;
    case TLayout::Plain:
    case TLayout::XY:
    case TLayout::XYAll:
      ReadQuantity(model, ParamKind::Precipitation, 1, file, LayoutOfExtension(file), "0", prompt, true);
      return;
  }
}

/// The file the model's data of the layout is written as.
std::string Text(const TModel& model, const std::filesystem::path& file) {
  switch (Layout) {
    case TLayout::Thickness: return ThicknessText(model, "0");
    case TLayout::Anisotropy: return AnisotropyText(model, "0");
    case TLayout::Storativity: return StorativityText(model, "0");
    case TLayout::Xtra: return XtraText(model, "0");
    case TLayout::Label: return LabelSetText(model, 1, "0");
    case TLayout::Plain:
    case TLayout::XY:
    case TLayout::XYAll: return QuantityText(model, ParamKind::Precipitation, 1, LayoutOfExtension(file), "0", ',');
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  const int nodeCount = fuzz::NodeCountOfLines(bytes);
  TModel model;
  fuzz::BuildNodes(model, nodeCount, 2);
  const std::filesystem::path file = fuzz::ScratchFile(FileName(), bytes);
  try {
    Read(model, file);
  } catch (const TAquarondError&) {
    return 0;
  }
  const std::string text = Text(model, file);
  TModel again;
  fuzz::BuildNodes(again, nodeCount, 2);
  try {
    Read(again, fuzz::ScratchFile(FileName(), text));
  } catch (const TAquarondError& error) {
    fuzz::Require(false, "a written file reads", error.what() + std::string("\n") + text);
  }
  fuzz::Require(Text(again, file) == text, "a written file reads back the same", text);
  return 0;
}

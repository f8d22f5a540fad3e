/*
 * Two menu commands move the quantity shown in the main status (its kind and index) between the
 * model and a text file. Import asks for a file through the prompt and hands it to the document.
 * Export first asks a layout from a dialog of proposed extensions, then asks a file name, and
 * hands both to the document. Both do nothing on a model without nodes or when a dialog is
 * cancelled. A folder is remembered only when the document reports success.
 */
#include "AsciiQuantityCommands.h"

#include <QFileInfo>

#include "TDocument.h"
#include "TfrmAsciiExport.h"
#include "files/QuantityFiles.h"
#include "files/TPrompt.h"
#include "model/TParamLaag.h"
#include "modes/TCommandEntry.h"

namespace aquarond {

namespace {

/// The name of quantity (kind, index) as the dialogs show it ("T1", "H0", "LB2").
QString QuantityCaption(int kind, int index) {
  // The quantity's file code in capitals followed by its index.
  return QString::fromStdString(QuantityFileCode(kind)).toUpper() + QString::number(index);
}

/// The model file's name without folder and extension, and its folder ("" while untitled).
std::pair<std::string, std::string> ModelNameAndFolder(const TBestanden& registry) {
  const TFemFile& model = registry.ModelFile();
  // An untitled model gives two empty strings, so callers fall back to an empty initial folder and
  // the name "export".
  if (model.IsUntitled()) return {};
  const QFileInfo file(QString::fromStdString(model.FileName));
  return {file.completeBaseName().toStdString(), file.absolutePath().toStdString()};
}

}  // namespace

void ImportAsciiQuantity(TCommandContext& context) {
  TDocument& document = context.Document();
  if (document.Model().NodeCount() == 0) return;
  const int kind = context.MainStatus().Kind, index = context.MainStatus().Index;
  // The quantity's own parameter-file pattern, its file code followed by its index, offered as one
  // filter.
  const std::string own = "*." + QuantityFileCode(kind) + std::to_string(index);
  TFileDialogRequest request;
  request.Title = "Import special ASCII file";
  request.Filter =
      "x, y and value (*.&*)|*.&*|x, y and every aquifer (*.&&*)|*.&&*|CSV table (*.csv)|*.csv|"
      "Parameter file (" +
      own + ")|" + own + "|All files (*.*)|*.*";
  // The last open folder wins; only when it is empty is the model file's folder used, which is
  // itself empty while untitled.
  request.InitialDir = document.Registry().OpenDir.empty() ? ModelNameAndFolder(document.Registry()).second
                                                           : document.Registry().OpenDir;
  const std::optional<std::string> chosen = context.Prompt().ChooseOpenFile(request);
  if (!chosen) return;
  if (document.ImportSpecialFile(kind, index, *chosen, context.Prompt())) document.Registry().RememberOpenDir(*chosen);
}

void ExportAsciiQuantity(TCommandContext& context) {
  TDocument& document = context.Document();
  if (document.Model().NodeCount() == 0) return;
  const int kind = context.MainStatus().Kind, index = context.MainStatus().Index;
  const int layers = document.Model().LayerCount();
  std::vector<QString> extensions;
  // One proposed extension per layout from Plain through Csv, so the dialog's answer indexes this
  // vector directly.
  for (int variant = QuantityLayout::Plain; variant <= QuantityLayout::Csv; ++variant)
    extensions.push_back(QString::fromStdString(ProposedExtension(variant, kind, index, layers)));
  const std::optional<int> layout = TfrmAsciiExport::Ask(QuantityCaption(kind, index), extensions, context.Window());
  if (!layout) return;

  const std::string extension = extensions[static_cast<std::size_t>(*layout)].toStdString();
  const auto [modelName, modelFolder] = ModelNameAndFolder(document.Registry());
  TFileDialogRequest request;
  request.Title = "Export special ASCII file";
  request.Filter = "Special ASCII file (*" + extension + ")|*" + extension + "|All files (*.*)|*.*";
  // The proposed name is the model's name, or "export" while untitled, with the chosen layout's
  // extension.
  request.FileName = (modelName.empty() ? std::string("export") : modelName) + extension;
  request.InitialDir = document.Registry().SaveDir.empty() ? modelFolder : document.Registry().SaveDir;
  request.DefaultExt = extension;
  const std::optional<std::string> chosen = context.Prompt().ChooseSaveFile(request);
  if (!chosen) return;
  // The extension chooses the layout, as it will when the file is read; the marked nodes are
  // the dialog's choice alone.
  const int variant = *layout == QuantityLayout::XYMarked ? QuantityLayout::XYMarked : LayoutOfExtension(*chosen);
  if (document.ExportSpecialFile(kind, index, *chosen, variant)) document.Registry().RememberSaveDir(*chosen);
}

}  // namespace aquarond

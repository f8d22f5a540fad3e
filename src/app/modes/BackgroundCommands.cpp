/*
 * Holds the background and import commands of the map. It draws arrows or circles for the current
 * quantity and lays a coordinate grid. It reads DXF drawings and images as layers or as the
 * background, and writes the connectivity list. Each command first stops the map's drawing, then
 * asks through a dialog or the prompt, then changes the network view's layers. It redraws only
 * when something was added or removed. DXF reading shares one cancellable progress window, and
 * file failures go to the document's file reporting.
 */
#include "modes/BackgroundCommands.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <memory>
#include <string>

#include "TDocument.h"
#include "TMapWidget.h"
#include "TQtPictureDecoder.h"
#include "TQtPrompt.h"
#include "TVivi.h"
#include "TfrmMapGrid.h"
#include "TfrmVectors.h"
#include "files/ConnectivityList.h"
#include "files/DxfFile.h"
#include "mapview/TCircleTekening.h"
#include "mapview/TDXFTekening.h"
#include "mapview/TETekenVectors.h"
#include "mapview/TImageTekening.h"
#include "mapview/TKMGridTekening.h"
#include "mapview/TStromingTekening.h"
#include "model/TModel.h"
#include "modes/TCommandEntry.h"
#include "options/TGlobalOptions.h"
#include "support/Errors.h"

namespace aquarond {

namespace {

/// Yellow: DXF drawings while a generator runs.
constexpr TColor GeneratorDxfColor = MakeColor(255, 255, 0);

/// The code of the quantity (kind, index) as the data panel names it ("Q1").
std::string QuantityCode(TCommandContext& context, TParamLaag quantity) {
  // Codes set in the calculation options win. Otherwise the kind's file code is joined with the
  // index, so index 2 ends in "2".
  for (const TQuantityCode& code : context.Document().Options().CalcOptions.NodeQuantityCodes)
    if (code.Quantity.Kind == quantity.Kind && code.Quantity.Index == quantity.Index) return code.Code;
  return QuantityFileCode(quantity.Kind) + std::to_string(quantity.Index);
}

bool GeneratorRunning(TCommandContext& context) { return IsGeneratorMode(context.Map().Netwerk().Mode()); }

/// The files chosen in the open dialog of the preset (several at once); empty when cancelled.
QStringList ChooseFiles(TCommandContext& context, TSideDialog preset) {
  const TFileDialogRequest request = context.Document().FileInOut().PrepareSideDialog(preset);
  QFileDialog dialog(context.Window(), QString::fromStdString(request.Title),
                     QString::fromStdString(request.InitialDir));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilters(TQtPrompt::NameFilters(request.Filter));
  // A cancelled dialog gives an empty list, so the import callers then add nothing.
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

/// A progress window "Working..." that lets the user cancel.
std::unique_ptr<QProgressDialog> Working(TCommandContext& context, const QString& text) {
  // The range 0 to 1000 makes the value per mille of the file read. The window only appears when
  // work lasts over 500 ms.
  auto progress = std::make_unique<QProgressDialog>(text, QStringLiteral("Cancel"), 0, 1000, context.Window());
  progress->setWindowTitle(QStringLiteral("Working..."));
  progress->setMinimumDuration(500);
  progress->setWindowModality(Qt::WindowModal);
  return progress;
}

/// Reads a DXF file with the progress window; false (reported) when it failed or was cancelled.
bool ReadDrawing(TCommandContext& context, const QString& file, TDxfStream& stream) {
  auto progress = Working(context, QStringLiteral("Reading ") + QFileInfo(file).fileName());
  try {
    // Example: 250 of 1000 units read gives 250. A total of 0 gives 0, which avoids a division by
    // zero. Processing events keeps the Cancel button live, and returning false asks the reader to
    // stop.
    const TDxfResult result = ReadDXF(file.toStdString(), stream, [&progress](std::size_t read, std::size_t total) {
      progress->setValue(total > 0 ? static_cast<int>(1000.0 * read / total) : 0);
      QApplication::processEvents();
      return !progress->wasCanceled();
    });
    // Any result other than Complete, such as a cancelled read, answers false here without a
    // report. Only exceptions are reported.
    return result == TDxfResult::Complete;
  } catch (const std::exception& failure) {
    context.Document().FileInOut().ReportFailure(failure, file.toStdString());
    return false;
  }
}

}  // namespace

void DrawVectorsOrCircles(TCommandContext& context) {
  TMapWidget& map = context.Map();
  TNetwerk& view = map.Netwerk();
  // The quantity is the current kind and index of the main status.
  const TParamLaag quantity{static_cast<std::uint8_t>(context.MainStatus().Kind), context.MainStatus().Index};
  const bool arrows = TETekenVectors::VectorsOffered(quantity), circles = TETekenVectors::CirclesOffered(quantity);
  if (!arrows && !circles) {
    QApplication::beep();
    return;
  }
  // Drawing stops before the modal dialog, so the map does not draw while the layers change.
  map.StopDrawing();
  // An existing layer of the quantity supplies the dialog's values.
  TVectorChoice choice;
  choice.Arrows = arrows;
  // An arrow layer supplies the values only when arrows are offered. Otherwise any circle layer of
  // the quantity does, and with neither the dialog keeps the defaults.
  if (const TStromingTekening* layer = TETekenVectors::FindVectors(view, quantity.Index); arrows && layer) {
    choice.MaxLength = layer->MaxLength;
    choice.NonMarkedOnly = layer->NonMarkedOnly;
  } else if (const TCircleTekening* circle = TETekenVectors::FindCircles(view, quantity); circle) {
    choice.MaxSize = circle->Size;
    choice.Discs = circle->Discs;
    choice.NonMarkedOnly = circle->NonMarkedOnly;
  }
  TfrmVectors dialog(choice, arrows, circles, context.Window());
  if (dialog.exec() != QDialog::Accepted) return;
  choice = dialog.Choice();
  TETekenVectors& drawer = context.Vivi().Vectors;
  drawer.Beep = [] { QApplication::beep(); };
  const TColor color = context.Document().Options().Palette(context.DrawColorIndex());
  // The dialog's Arrows choice decides between arrows and circles. Circles also get the quantity's
  // code as the data panel names it.
  const TSymbolOutcome outcome =
      choice.Arrows ? drawer.Vectors(view, quantity.Index, choice.MaxLength, choice.NonMarkedOnly, color)
                    : drawer.Circles(view, quantity, QuantityCode(context, quantity), choice.MaxSize, choice.Discs,
                                     choice.NonMarkedOnly, color);
  if (!outcome.Warning.empty())
    ShowMessage(&context.Prompt(), context.Window(), TMessageKind::Warning, QString::fromStdString(outcome.Warning));
  if (!outcome.Status.empty()) context.ShowStatusMessage(QString::fromStdString(outcome.Status));
  // The map redraws only when a layer came out. Warnings and status text are shown even when none
  // did.
  if (outcome.Layer != nullptr) map.RedrawLayers();
}

void DrawMapGrid(TCommandContext& context) {
  TMapWidget& map = context.Map();
  map.StopDrawing();
  // The spacing is proposed from the map's scale, and both offsets start at zero.
  TfrmMapGrid dialog(ProposedGridSpacing(map.Netwerk().Scale()), 0.0, 0.0, context.Window());
  dialog.SetPrompt(&context.Prompt());
  if (dialog.exec() != QDialog::Accepted) return;
  ShowMapGrid(map.Netwerk(), dialog.Spacing(), dialog.OffsetX(), dialog.OffsetY(),
              context.Document().Options().Palette(context.DrawColorIndex()));
  map.RedrawLayers();
}

int ImportDxfFiles(TCommandContext& context, QStringList files) {
  // An empty list means the command came from the menu, so the dialog asks. A test or caller
  // passes the files to skip it.
  if (files.isEmpty()) files = ChooseFiles(context, TSideDialog::DxfImport);
  TMapWidget& map = context.Map();
  map.StopDrawing();
  // While a generator runs, drawings are yellow instead of the current draw colour.
  const TColor color =
      GeneratorRunning(context) ? GeneratorDxfColor : context.Document().Options().Palette(context.DrawColorIndex());
  int added = 0;
  for (const QString& file : files) {
    auto layer = std::make_unique<TDXFTekening>(QFileInfo(file).fileName().toStdString(), color);
    layer->FileName = file.toStdString();
    // A file that failed or was cancelled is skipped, and its layer is dropped.
    if (!ReadDrawing(context, file, layer->Stream)) continue;
    map.Netwerk().AddLayer(std::move(layer));
    ++added;
  }
  if (added == 0) return 0;
  // With no nodes there is nothing else to fit to, so the map fits to the new drawings.
  if (context.Document().Model().NodeCount() == 0) map.Fit();
  map.Redraw();
  return added;
}

int ImportImageFiles(TCommandContext& context, QStringList files) {
  if (files.isEmpty()) files = ChooseFiles(context, TSideDialog::ImageImport);
  TMapWidget& map = context.Map();
  map.StopDrawing();
  TQtPictureDecoder decoder;
  int added = 0;
  QString status;
  for (const QString& file : files) {
    auto progress = Working(context, QStringLiteral("Loading image"));
    QApplication::processEvents();
    auto layer = std::make_unique<TImageTekening>(QFileInfo(file).fileName().toStdString(), file.toStdString());
    // A progress window is made for each file. Processing events lets it show before the load
    // blocks.
    if (!layer->Load(decoder)) {
      // A picture that cannot be shown is only mentioned: the other layers draw as before.
      status = QFileInfo(file).fileName() + QStringLiteral(" not loaded: ") + QString::fromStdString(layer->Reason());
      continue;
    }
    // Only the last message is kept, so a later file's failure or note replaces an earlier one.
    if (!layer->Note().empty()) status = QString::fromStdString(layer->Note());
    // Pictures go to the front of the layer list, while DXF layers are appended with AddLayer.
    map.Netwerk().InsertLayerFront(std::move(layer));
    ++added;
  }
  if (!status.isEmpty()) context.ShowStatusMessage(status);
  if (added == 0) return 0;
  if (context.Document().Model().NodeCount() == 0) map.Fit();
  map.Redraw();
  return added;
}

void ExportConnectivityList(TCommandContext& context) {
  TEFileInOut& files = context.Document().FileInOut();
  const auto name = context.Prompt().ChooseSaveFile(files.PrepareSideDialog(TSideDialog::ConnectivityList));
  // A cancelled save dialog writes nothing.
  if (!name) return;
  try {
    WriteConnectivityList(*name, context.Document().Model().Nodes);
  } catch (const std::exception& failure) {
    files.ReportFailure(failure, *name);
  }
}

void ToggleDxfBackground(TCommandContext& context) {
  TMapWidget& map = context.Map();
  TNetwerk& view = map.Netwerk();
  map.StopDrawing();
  // The same command both removes and sets the background: a present background is dropped without
  // asking for a file.
  if (view.Background) {
    view.Background.reset();
    map.Redraw();
    return;
  }
  const auto file =
      context.Prompt().ChooseOpenFile(context.Document().FileInOut().PrepareSideDialog(TSideDialog::DxfImport));
  if (!file) return;
  auto layer = std::make_unique<TDXFTekening>(QFileInfo(QString::fromStdString(*file)).fileName().toStdString(),
                                              GeneratorDxfColor);
  layer->FileName = *file;
  // A failed or cancelled read leaves the map without a background.
  if (!ReadDrawing(context, QString::fromStdString(*file), layer->Stream)) return;
  view.Background = std::move(layer);
  if (context.Document().Model().NodeCount() == 0) map.Fit();
  map.Redraw();
}

}  // namespace aquarond

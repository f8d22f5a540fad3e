#include "modes/FlowCommands.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <memory>

#include "TDocument.h"
#include "TMapWidget.h"
#include "TTraceRunner.h"
#include "TVivi.h"
#include "TfrmContours.h"
#include "TfrmFlowline.h"
#include "files/TBestanden.h"
#include "files/TPrompt.h"
#include "flow/FlowlineFile.h"
#include "flow/TFlowLineTekening.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "modes/TCommandEntry.h"
#include "options/TGlobalOptions.h"
#include "support/Errors.h"

namespace aquarond {

namespace {

/// The code of the quantity (kind, index) as the data panel names it ("H1").
std::string QuantityName(TCommandContext& context, int kind, int index) {
  for (const TQuantityCode& code : context.Document().Options().CalcOptions.NodeQuantityCodes)
    if (code.Quantity.Kind == kind && code.Quantity.Index == index) return code.Code;
  return QuantityFileCode(kind) + std::to_string(index);
}

/// What an interactive trace needs until it ends.
struct TTraceSession {
  std::unique_ptr<TMapFlowlineHost> Host;
  std::unique_ptr<TFlowlineFileWriter> File;
  TFlowLineTekening* Layer = nullptr;  ///< in the map's list; null without a flowline file
};

}  // namespace

void DrawContours(TCommandContext& context) {
  TMapWidget& map = context.Map();
  TNetwerk& view = map.Netwerk();
  map.StopDrawing();
  const TMainStatus& status = context.MainStatus();
  const TETekenContouren& drawer = context.Vivi().Contouren;
  auto layer = drawer.NewLayer(view, status.Kind, status.Index, QuantityName(context, status.Kind, status.Index));
  const bool constant = layer->Minimum == layer->Maximum;
  if (constant) {
    if (!TfrmContours::AskConstantValue(context.Window())) return;
  } else {
    drawer.ChooseInterval(view, *layer);
  }
  TfrmContours dialog(*layer, context.Window());
  dialog.SetPrompt(&context.Prompt());
  if (dialog.exec() != QDialog::Accepted) return;
  TCommandContext* c = &context;
  layer->OnRefused = [] { QApplication::beep(); };
  layer->OnLegend = [c](const TParTekening& drawn) { c->ShowLegend(drawn); };
  drawer.AddLayer(view, std::move(layer));
  if (!constant) map.RedrawLayers();
}

void DrawFlowlines(TCommandContext& context) {
  TModel& model = context.Document().Model();
  const TMainStatus& status = context.MainStatus();
  const int kind = status.Kind, aquifer = status.Index;
  const bool offered = (kind == ParamKind::Transmissivity || kind == ParamKind::Head || kind == ParamKind::Discharge) &&
                       aquifer >= 0 && aquifer <= model.LayerCount() && (aquifer > 0 || model.HasThickness());
  const Tnode* current = model.Node(model.CurrentNode);
  if (!offered || current == nullptr || context.Tracing().Running()) {
    QApplication::beep();
    return;
  }
  TEDrawFlowlines& tracer = context.Vivi().Flowlines;
  TFlowlineFileNames& names = tracer.Names;
  const bool manyLines = aquifer > 0 && current->Layers[static_cast<std::size_t>(aquifer)].Q != 0.0;
  const bool threeD = model.HasThickness();  // through the layer stack
  const std::string base = names.NameToChoose ? context.Document().Registry().ModelFile().FileName : names.FileName;
  TfrmFlowline dialog(context.Window());
  dialog.SetPrompt(&context.Prompt());
  dialog.Prepare(tracer.Settings, threeD, manyLines, aquifer != 0, model.LabelSetCount(),
                 QString::fromStdString(context.Document().Options().UnitText()),
                 QString::fromStdString(names.Propose(base, 2)));
  if (dialog.exec() != QDialog::Accepted) return;
  tracer.Settings = dialog.Settings(tracer.Settings);
  tracer.Settings.ThreeD = threeD;
  if (!threeD && tracer.Settings.FileMode == 1) tracer.Settings.FileMode = 2;  // short files come with 3D tracing

  TMapWidget& map = context.Map();
  TNetwerk& view = map.Netwerk();
  map.StopDrawing();
  auto session = std::make_shared<TTraceSession>();
  const std::string fileName = dialog.FileName().toStdString();
  try {
    if (tracer.Settings.FileMode > 0) {
      session->File = std::make_unique<TFlowlineFileWriter>(fileName, tracer.Header(model.CurrentNode, aquifer));
      names.Started(fileName, tracer.Settings.FileMode);
    }
    if (tracer.Settings.FileMode == 2) {
      auto layer = std::make_unique<TFlowLineTekening>(QFileInfo(dialog.FileName()).fileName().toStdString(),
                                                       view.DrawingColor, threeD);
      session->Layer = layer.get();
      view.AddLayer(std::move(layer));
      view.Redraw(TRedrawKind::Layers);
    }
    TCommandContext* c = &context;
    session->Host = std::make_unique<TMapFlowlineHost>(view, view.DrawingColor);
    session->Host->OnStatus = [c](const std::string& text) { c->ShowStatusMessage(QString::fromStdString(text)); };
    TTraceRunner* runner = &context.Tracing();
    session->Host->OnStopRequest = [runner] { return runner->StopRequested(); };
    session->Host->OnHold = [runner](int milliseconds) {
      runner->Hold(milliseconds);
      return true;
    };
    tracer.Begin(model, aquifer, model.CurrentNode,
                 FlowlineStartNodes(model, model.CurrentNode, tracer.Settings.ActiveLabel), *session->Host,
                 session->File.get(), session->Layer ? &session->Layer->Path : nullptr);
    map.update();
    runner->Start(tracer, [c, session, &tracer] {
      try {
        if (session->File) session->File->Finish();
      } catch (const TAquarondError& error) {
        if (session->Layer) session->Layer->Invalid = true;
        c->Prompt().Show(TMessageKind::Error, error.what());
      }
      const int node = tracer.Lines().empty() ? 0 : tracer.Lines().back().EndNode;
      c->ShowStatusMessage(QString::fromStdString(tracer.Settings.ThreeD ? FlowStopText3D(tracer.LastStop(), node)
                                                                         : FlowStopText(tracer.LastStop())));
      if (session->Layer) c->Map().RedrawLayers();
    });
  } catch (const TAquarondError& error) {
    if (session->Layer) session->Layer->Invalid = true;
    context.Prompt().Show(TMessageKind::Error, error.what());
    map.RedrawLayers();
  }
}

int AddFlowlineFiles(TCommandContext& context, const QStringList& files) {
  TNetwerk& view = context.Map().Netwerk();
  context.Map().StopDrawing();
  int added = 0;
  for (const QString& file : files) {
    auto layer =
        std::make_unique<TFlowLineTekening>(QFileInfo(file).fileName().toStdString(), view.DrawingColor, false);
    try {
      layer->Path.ThreeD = ReadFlowlineFile(file.toStdString(), layer->Path) == TFlowlineKind::ThreeD;
    } catch (const TAquarondError& error) {
      context.Prompt().Show(TMessageKind::Error, error.what());
      continue;
    }
    view.AddLayer(std::move(layer));
    ++added;
  }
  if (added > 0) context.Map().RedrawLayers();
  return added;
}

void AddContinuedFlowlines(TCommandContext& context, const std::string& name, TStroomBaan& path) {
  TNetwerk& view = context.Map().Netwerk();
  auto layer = std::make_unique<TFlowLineTekening>(name, view.DrawingColor, true);
  layer->Path = std::move(path);
  layer->Path.Color = layer->Color;
  layer->Path.ThreeD = true;
  view.AddLayer(std::move(layer));
  context.Map().RedrawLayers();
}

void ImportFlowlines(TCommandContext& context) {
  const QString model = QString::fromStdString(context.Document().Registry().ModelFile().FileName);
  const QFileInfo info(model);
  const QString proposed = info.dir().filePath(info.completeBaseName() + ".#??");
  const QStringList files =
      QFileDialog::getOpenFileNames(context.Window(), QStringLiteral("Open a Flowline file"), proposed,
                                    QStringLiteral("Flowline files (*.#??);;All files (*.*)"));
  if (!files.isEmpty()) AddFlowlineFiles(context, files);
}

}  // namespace aquarond

/*
 * Drives one network-grid or mesh generation session inside the main window. Start clears the
 * document and opens a session with a docked input form, a grid form or a mesh form. It then fills
 * the form from new project information or from an opened network file. The toolbar commands act
 * only while Ready, that is while a session exists and its generator is not running. Commands that
 * replace input first pass SaveFirst, which may save through Save. End removes the dock, form and
 * session; CreateAquifers ends the session and hands the generated file to the document.
 */
#include "TGridController.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolButton>
#include <filesystem>

#include "TDocument.h"
#include "TGridSession.h"
#include "TMapWidget.h"
#include "TfrmHexagon.h"
#include "TfrmNewGrid.h"
#include "TfrmProjectInformation.h"
#include "TfrmRadIvuz.h"
#include "TfrmVerEvev.h"
#include "files/NetworkFile.h"
#include "files/TEFileInOut.h"
#include "files/TPrompt.h"
#include "modes/MeshCommands.h"
#include "network/TGrid.h"
#include "network/TMesh.h"

namespace aquarond {

namespace {

const char* const NetworkFilter = "Network files (*.fen)|*.fen|All files (*.*)|*.*";

}  // namespace

// The three dialogs are held as callable members, and Start and Hexagon call these members rather
// than the forms.
TGridController::TGridController(TCommandContext& context, QObject* parent) : QObject(parent), context_(context) {
  ChooseNewGrid = [this] { return TfrmNewGrid::Ask(context_.Window()); };
  AskProjectInformation = [this](std::array<std::string, 14>& lines) {
    return TfrmProjectInformation::Ask(context_.Window(), lines);
  };
  AskHexagon = [this](double& x, double& y, double& radius) {
    return TfrmHexagon::Ask(context_.Window(), x, y, radius);
  };
}

TGridController::~TGridController() = default;

// False with no session and while a generation step runs, which makes every toolbar command but
// Escape do nothing.
bool TGridController::Ready() const { return session_ && !session_->Generator().Running(); }

// form_ holds either kind of form; each cast answers null when the other kind is shown.
TfrmVerEvev* TGridController::Form() const { return qobject_cast<TfrmVerEvev*>(form_); }

TfrmRadIvuz* TGridController::MeshForm() const { return qobject_cast<TfrmRadIvuz*>(form_); }

void TGridController::ShowError(const std::string& message) { context_.Prompt().Show(TMessageKind::Error, message); }

void TGridController::Start() {
  // A second Start during a running session is ignored.
  if (session_) return;
  TDocument& document = context_.Document();
  // Unsaved work is asked about first, because Begin clears the document.
  if (!document.FileInOut().SaveChangesQuery()) return;
  const int choice = ChooseNewGrid();
  if (choice == NewGridChoice::Cancelled) return;
  std::array<std::string, 14> lines;
  lines.fill(" ");
  std::string file;
  // Provisional for an opened file: the mode CheckNetworkFile finds in the file replaces it below.
  bool mesh = choice == NewGridChoice::NewMesh || choice == NewGridChoice::OpenWithMesh;
  const bool newInput = choice == NewGridChoice::NewGrid || choice == NewGridChoice::NewMesh;
  if (newInput) {
    if (!AskProjectInformation(lines)) return;
    const std::filesystem::path folder = document.Registry().SaveDir.empty()
                                             ? std::filesystem::current_path()
                                             : std::filesystem::path(document.Registry().SaveDir);
    // The file is named from the first project-information line, in the last save folder, or else
    // in the current working directory.
    file = (folder / NetworkFileNameOf(lines[0])).string();
  } else {
    TFileDialogRequest request;
    request.Title = "Open a Network file";
    request.Filter = NetworkFilter;
    request.InitialDir = document.Registry().OpenDir;
    const std::optional<std::string> chosen = context_.Prompt().ChooseOpenFile(request);
    if (!chosen) return;
    const std::optional<int> mode = CheckNetworkFile(*chosen, choice);
    // When CheckNetworkFile answers no mode, the file is refused before any session is begun.
    if (!mode) {
      ShowError(InvalidNetworkFileText);
      return;
    }
    mesh = *mode == NewGridChoice::OpenWithMesh;
    file = *chosen;
  }

  Begin(mesh);
  TGridGenerator& grid = session_->Generator();
  grid.FileName = file;
  if (newInput) {
    // TextLines counts from 1: lines[0] goes to TextLines[1] and lines[13] to TextLines[14]. An
    // empty line is stored as a single space.
    for (std::size_t i = 0; i < lines.size(); ++i) grid.TextLines[i + 1] = lines[i].empty() ? " " : lines[i];
    EmptyTables();
    // The new network has no file yet, so the first Save asks where to write it.
    savedOnce_ = false;
    context_.Window()->setWindowTitle(QString("Aquarond - ") +
                                      QString::fromStdString(std::filesystem::path(file).filename().string()));
  } else {
    try {
      const std::string info = grid.OpenDataFile(file);
      if (!info.empty()) context_.Prompt().Show(TMessageKind::Information, info);
    } catch (const std::exception& error) {
      ShowError(error.what());
      End();
      return;
    }
    // An opened file counts as saved, so Save writes back to it without asking.
    savedOnce_ = true;
    document.Registry().RememberOpenDir(file);
    context_.Window()->setWindowTitle(QString("Aquarond - ") +
                                      QString::fromStdString(std::filesystem::path(file).stem().string()));
  }
  grid.SetFixedNodeReady(true);
  grid.SetEdgeReady(true);
  form_->Refill();
  context_.Map().Fit();
  context_.Map().RedrawNetwork();
  UpdateCommands();
}

void TGridController::Begin(bool mesh) {
  TDocument& document = context_.Document();
  context_.Map().StopDrawing();
  document.Clear();  // back in walking mode, the registry closed
  // Begin clears the document before the session is made, so the session starts from an empty
  // model.
  session_ = std::make_unique<TGridSession>(document, context_.Map(), nullptr, mesh);
  connect(session_.get(), &TGridSession::statusText, this,
          [this](const QString& text) { context_.ShowStatusMessage(text); });
  auto* window = qobject_cast<QMainWindow*>(context_.Window());
  dock_ = new QDockWidget(mesh ? "RadIvuz" : "Network grid generator", window);
  dock_->setObjectName("dockGridInput");
  // Without dock features the user cannot close or float the panel; only End removes it.
  dock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  if (mesh) {
    form_ = new TfrmRadIvuz(session_->Mesh(), dock_);
  } else {
    form_ = new TfrmVerEvev(session_->Grid(), dock_);
  }
  dock_->setWidget(form_);
  if (window) window->addDockWidget(Qt::RightDockWidgetArea, dock_);
  // The mesh panel is widened to TfrmRadIvuz::PanelWidth, but only when the window is a
  // QMainWindow.
  if (mesh && window) window->resizeDocks({dock_}, {TfrmRadIvuz::PanelWidth}, Qt::Horizontal);
  // Every edit in the input tables refreshes which generation commands are enabled.
  connect(form_, &TfrmGridInvoer::inputChanged, this, [this] { UpdateCommands(); });
  context_.SetMode(mesh ? moMesh : moGrid);
  emit activeChanged(true);
}

void TGridController::End() {
  if (dock_) {
    dock_->hide();
    dock_->deleteLater();
  }
  // The form is the dock's child and goes with it, so the pointer is cleared before the session is
  // destroyed.
  form_ = nullptr;
  session_.reset();
  emit activeChanged(false);
}

void TGridController::UpdateCommands() {
  if (!session_) return;
  const bool mesh = session_->IsMesh();
  // Command may answer null; each missing action is skipped below.
  QAction* next = context_.Command(mesh ? MeshNextStepName : GridNextStepName);
  QAction* create = context_.Command(mesh ? MeshCreateAquifersName : GridCreateAquifersName);
  const TGridGenerator& grid = session_->Generator();
  if (next) {
    next->setEnabled(grid.NextStepEnabled());
    // The next-step button's text shows the caption of the generator's current step.
    next->setIconText(TGridGenerator::StepCaption(grid.Step()));
  }
  if (create) create->setEnabled(grid.CreateAquifersEnabled());
}

void TGridController::Escape() {
  // Only asks for an interrupt; the running step stops by itself, and Ready stays false until it
  // does.
  if (session_ && session_->Generator().Running()) session_->RequestInterrupt();
}

bool TGridController::SaveFirst() {
  if (!session_) return true;
  const TGridGenerator& grid = session_->Generator();
  // Nothing is asked at the fixed-node step or when the input is unmodified.
  if (grid.Step() == GenerationStep::FixedNodes || !grid.Modified) return true;
  switch (context_.Prompt().Ask("Save a FEN-file first ?", TButtons::YesNoCancel)) {
    // Yes continues only when the save succeeded. Cancel, and any answer not listed, stops the
    // caller.
    case TAnswer::Yes: return Save();
    case TAnswer::No: return true;
    case TAnswer::Cancel: return false;
  }
  return false;
}

// Expects a session; every caller checks Ready or SaveFirst before this is reached.
bool TGridController::Save() {
  TGridGenerator& grid = session_->Generator();
  std::string file = grid.FileName.string();
  // The dialog is shown when the network was never saved or has no name, and it proposes the
  // current name and folder.
  if (!savedOnce_ || file.empty()) {
    // The first save asks where, proposing the name from the project information.
    TFileDialogRequest request;
    request.Title = "Save network file";
    request.Filter = NetworkFilter;
    request.FileName = std::filesystem::path(file).filename().string();
    request.InitialDir = std::filesystem::path(file).parent_path().string();
    request.DefaultExt = ".fen";
    const std::optional<std::string> chosen = context_.Prompt().ChooseSaveFile(request);
    if (!chosen) return false;
    file = *chosen;
  }
  try {
    grid.SaveDataFile(file);
  } catch (const TGeneratorInputError& error) {
    ShowError(error.what());
    if (form_) form_->SelectFixedNodeRow(error.FixedNodeRow());
    return false;
  } catch (const std::exception& error) {
    ShowError(error.what());
    return false;
  }
  savedOnce_ = true;
  if (form_) form_->Refill();
  UpdateCommands();
  return true;
}

// --- the toolbar ---------------------------------------------------------------------------------

void TGridController::Cancel() {
  // Leaves the document empty after the session ends.
  if (!Ready() || !SaveFirst()) return;
  End();
  context_.Document().Clear();
}

void TGridController::EmptyTables() {
  TGridGenerator& generator = session_->Generator();
  // Both kinds get three unchecked duplicate flags and three blank fixed-node rows: three cells
  // each for a mesh, two for a grid. A grid keeps one blank segment row and one blank region row,
  // while a mesh's triangle and quadrangle tables are emptied.
  generator.DuplicateChecked.assign(3, false);
  if (session_->IsMesh()) {
    TMesh& mesh = session_->Mesh();
    mesh.FixedNodeRows.assign(3, {"", "", ""});
    mesh.TriangleRows.clear();
    mesh.QuadrangleRows.clear();
  } else {
    TGrid& grid = session_->Grid();
    grid.FixedNodeRows.assign(3, {"", ""});
    grid.SegmentRows.assign(1, {"", ""});
    grid.RegionRows.assign(1, {"", ""});
  }
}

void TGridController::ClearInput() {
  if (!Ready() || !SaveFirst()) return;
  TGridGenerator& grid = session_->Generator();
  // The generator is reset before the tables are emptied and DataReset runs last.
  grid.Reset();
  EmptyTables();
  grid.DataReset();
  form_->Refill();
  context_.Map().RedrawNetwork();
  UpdateCommands();
}

void TGridController::ExampleInput() {
  if (!Ready() || !SaveFirst()) return;
  if (session_->IsMesh()) {
    session_->Mesh().ExampleInput();
  } else {
    session_->Grid().ExampleInput();
  }
  form_->Refill();
  context_.Map().RedrawNetwork();
  UpdateCommands();
}

void TGridController::Hexagon() {
  if (!Ready() || !SaveFirst()) return;
  // Proposes a hexagon centred on (0, 0) with radius 5000; the dialog may change all three.
  double x = 0.0, y = 0.0, radius = 5000.0;
  if (!AskHexagon(x, y, radius)) return;
  try {
    if (session_->IsMesh()) {
      session_->Mesh().Hexagon(x, y, radius);
    } else {
      session_->Grid().Hexagon(x, y, radius);
    }
  } catch (const std::exception& error) {
    ShowError(error.what());
    return;
  }
  form_->Refill();
  context_.Map().RedrawNetwork();
  UpdateCommands();
}

void TGridController::AddXYFile() {
  // XY points add fixed nodes to a grid only; in a mesh session the command does nothing.
  if (!Ready() || session_->IsMesh()) return;
  TFileDialogRequest request;
  request.Title = "Open";
  request.Filter = "XY points file|*.&*|All files (*.*)|*.*";
  request.FileName = "*.&*";
  request.InitialDir = context_.Document().Registry().OpenDir;
  const std::optional<std::string> file = context_.Prompt().ChooseOpenFile(request);
  if (!file) return;
  try {
    const std::string info = session_->Grid().AddFixedNodesFromXY(*file);
    if (!info.empty()) context_.Prompt().Show(TMessageKind::Information, info);
  } catch (const std::exception& error) {
    ShowError(error.what());
    return;
  }
  form_->Refill();
  UpdateCommands();
}

void TGridController::InsertOrDelete() {
  if (!Ready()) return;
  // The pop-up menu opens 50 pixels above the toolbar button.
  QPoint at = QCursor::pos();
  if (QAction* action = context_.Command(session_->IsMesh() ? "actionMeshInsertDelete" : "actionGridInsertDelete")) {
    for (QObject* object : action->associatedObjects()) {
      if (auto* button = qobject_cast<QToolButton*>(object); button && button->isVisible()) {
        at = button->mapToGlobal(QPoint(0, -50));
        break;
      }
    }
  }
  form_->PopupAt(at);
}

void TGridController::NextStep() {
  if (!Ready()) return;
  TGridGenerator& grid = session_->Generator();
  if (!grid.NextStepEnabled()) return;
  const TGenerationReport report = session_->NextStep();
  const bool clamped =
      session_->IsMesh() ? !session_->Mesh().ClampedSpacings.empty() : !session_->Grid().ClampedSpacings.empty();
  // The form is refilled only when spacings were clamped or the report is of the fixed-node step,
  // since only then do its tables change.
  if (clamped || report.Step == GenerationStep::FixedNodes) form_->Refill();
  if (!report.Message.empty()) {
    // Failed outranks Warning; a message with neither flag is shown as information.
    const TMessageKind kind = report.Failed    ? TMessageKind::Error
                              : report.Warning ? TMessageKind::Warning
                                               : TMessageKind::Information;
    context_.Prompt().Show(kind, report.Message);
  }
  if (!report.Notice.empty()) context_.Prompt().Show(TMessageKind::Warning, report.Notice);
  // A row above 0 names the fixed-node row the report concerns; 0 or less selects nothing.
  if (report.FixedNodeRow > 0) form_->SelectFixedNodeRow(report.FixedNodeRow);
  UpdateCommands();
}

void TGridController::SaveDataFile() {
  if (!Ready()) return;
  Save();
}

void TGridController::CreateAquifers() {
  // The checks run in this order, so the save question comes only when aquifers can be created.
  if (!Ready() || !session_->Generator().CreateAquifersEnabled() || !SaveFirst()) return;
  // Asks a count from 1 to MaxAquifers, proposing 1.
  const std::optional<int> aquifers = context_.Prompt().AskInteger("Aquifers", "Number of aquifers", 1, MaxAquifers, 1);
  if (!aquifers) return;
  TGridGenerator& grid = session_->Generator();
  try {
    grid.CreateAquifers(*aquifers);
  } catch (const std::exception& error) {
    ShowError(error.what());
    return;
  }
  // The name is copied before End, because End destroys the session and its generator.
  const std::string file = grid.FileName.string();
  End();
  // Leaves generation: walking mode, the new model with its "Node points".
  context_.Document().AdoptGeneratedModel(file);
}

}  // namespace aquarond

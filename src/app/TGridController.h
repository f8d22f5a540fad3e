#pragma once
/// Grid generation in the main window: starting a generator from "&New grid...", the input
/// form beside the map, the generator toolbar's commands and leaving generation again.

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "modes/GridCommands.h"

class QDockWidget;

namespace aquarond {

class TGridSession;
class TfrmGridInvoer;
class TfrmRadIvuz;
class TfrmVerEvev;

/// The generation controller of the main window. Works through the window's command context
/// (not owned, outlives the controller). A generator exists from Start until Cancel or Create
/// aquifers.
class TGridController : public QObject, public TGeneratorCommands {
  Q_OBJECT
public:
  explicit TGridController(TCommandContext& context, QObject* parent = nullptr);
  ~TGridController() override;

  /// "&New grid...": the "New grid" dialog, then a new grid or mesh with its project information
  /// or a network file opened with the generator chosen (or the one its line 16 names); enters
  /// grid or mesh generation mode.
  void Start();
  /// True while a generator exists.
  bool Active() const { return session_ != nullptr; }
  /// Esc: asks the running step to stop.
  void Escape();
  /// The unsaved-data question "Save a FEN-file first ?" when the generator has passed step 0
  /// and holds changes: true to go on (Yes and saved, or No), false for Cancel.
  bool SaveFirst();
  /// The session (null without a generator).
  TGridSession* Session() const { return session_.get(); }
  /// The grid generator's input form (null without the grid generator).
  TfrmVerEvev* Form() const;
  /// The mesh generator's input form (null without the mesh generator).
  TfrmRadIvuz* MeshForm() const;

  // The generator toolbar.
  void Cancel() override;
  void ClearInput() override;
  void ExampleInput() override;
  void Hexagon() override;
  void AddXYFile() override;
  void InsertOrDelete() override;
  void NextStep() override;
  void SaveDataFile() override;
  void CreateAquifers() override;

  /// The dialogs of Start and Hexagon; tests replace them. ChooseNewGrid answers a
  /// NewGridChoice; AskProjectInformation fills the 14 lines (false: cancelled); AskHexagon the
  /// centre and radius (false: cancelled).
  std::function<int()> ChooseNewGrid;
  std::function<bool(std::array<std::string, 14>&)> AskProjectInformation;
  std::function<bool(double&, double&, double&)> AskHexagon;

signals:
  /// The generator started or ended (the window shows or hides the generator's pieces).
  void activeChanged(bool active);

private:
  /// True when a command may run now: a generator exists and no step runs.
  bool Ready() const;
  /// Creates the generator (the mesh generator when mesh is true), its session and its form;
  /// clears the model.
  void Begin(bool mesh);
  /// Releases the generator, its session and its form.
  void End();
  /// The input tables of a new generator: three empty fixed nodes, the rest as the generator
  /// starts.
  void EmptyTables();
  /// Enables "Next step" and "Create aquifers" and shows the step's caption.
  void UpdateCommands();
  /// Saves to the generator's file name, asking for one on the first save; false when not saved.
  bool Save();
  void ShowError(const std::string& message);

  TCommandContext& context_;
  std::unique_ptr<TGridSession> session_;
  QPointer<QDockWidget> dock_;
  TfrmGridInvoer* form_ = nullptr;
  bool savedOnce_ = false;  ///< the data file was saved (or opened) under its name
};

}  // namespace aquarond

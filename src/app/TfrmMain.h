#pragma once
/// The main window: the plan view of the network, the Files menu and a status line with the
/// model's counts and extent.

#include <QMainWindow>
#include <functional>
#include <memory>

class QLabel;

namespace aquarond {

class TDocument;
class TNetworkView;
class TPrompt;

/// Main window over one document (not owned). The file commands ask the user through the
/// window's prompt: Qt dialogs over this window unless a test sets another (SetPrompt).
/// Opening a network asks the number of aquifers through AquiferQuestion (the "Aquifers"
/// dialog unless a test replaces it); errors go to ErrorReporter (the prompt's error box
/// unless replaced). Closing the window asks for the modified files.
class TfrmMain : public QMainWindow {
  Q_OBJECT
public:
  explicit TfrmMain(TDocument& document, QWidget* parent = nullptr);
  ~TfrmMain() override;

  /// Opens a project, model, network or batch file by its extension; true when the file was
  /// read and a model is loaded. A failure is reported; a failed model leaves an empty model.
  bool OpenFile(const QString& fileName);

  /// The prompt the file commands ask from now on (not owned); null restores the dialogs.
  void SetPrompt(TPrompt* prompt);

  /// Asks the number of aquifers for a network; 0 cancels.
  std::function<int()> AquiferQuestion;
  /// Shows an error message to the user.
  std::function<void(const QString&)> ErrorReporter;

  /// The status text shown for the current model ("231 nodes  400 elements  ...").
  QString StatusText() const;

protected:
  /// Asks for the modified files (save-changes query); Cancel keeps the window open.
  void closeEvent(QCloseEvent* event) override;

private:
  class TWindowPrompt;

  void OpenFromDialog();
  void SaveAll();
  void SaveAllAs();
  void RefreshStatus();
  /// Runs the calculation of the options in the calculation window; refreshes the views it changed.
  void GoCalculate();
  /// Puts back the heads from before the last calculation.
  void UndoLastCalculation();
  /// "Aquarond - " and the project's file name.
  void RefreshTitle();

  TDocument& document_;
  std::unique_ptr<TWindowPrompt> prompt_;
  TNetworkView* view_ = nullptr;
  QLabel* status_ = nullptr;
  int modelReplacements_ = 0;  ///< times the model was replaced (read, or cleared by a failed read)
};

}  // namespace aquarond

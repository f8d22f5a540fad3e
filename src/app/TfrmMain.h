#pragma once
/// The main window: the plan view of the network, the File menu and a status line with the
/// model's counts and extent.

#include <QMainWindow>
#include <functional>

class QLabel;

namespace aquarond {

class TDocument;
class TNetworkView;

/// Main window over one document (not owned). Opening a network asks the number of aquifers
/// through AquiferQuestion (the "Aquifers" dialog unless a test replaces it); failures are
/// shown in an error box (ErrorReporter, replaceable the same way).
class TfrmMain : public QMainWindow {
  Q_OBJECT
public:
  explicit TfrmMain(TDocument& document, QWidget* parent = nullptr);

  /// Opens a model or network by its extension; true on success. A failure is reported and
  /// leaves an empty model.
  bool OpenFile(const QString& fileName);

  /// Asks the number of aquifers for a network; 0 cancels.
  std::function<int()> AquiferQuestion;
  /// Shows an error message to the user.
  std::function<void(const QString&)> ErrorReporter;

  /// The status text shown for the current model ("231 nodes  400 elements  ...").
  QString StatusText() const;

private:
  void OpenFromDialog();
  void RefreshStatus();

  TDocument& document_;
  TNetworkView* view_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace aquarond

#pragma once
/// The "Import xyz-data file" dialog: which file, which points near the boundary count and how
/// the points of one node make its value.

#include <QDialog>
#include <QString>
#include <array>

#include "interpolate/XyzImport.h"
#include "model/TParamLaag.h"
#include "support/HelpTopics.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace aquarond {

class TDocument;
class TPrompt;

/// Filter of the file dialog of "&Browse".
inline constexpr const char* XyzFileFilter = "xyz file (*.xyz)|*.xyz|All files (*.*)|*.*";

/// "Assign xyz data to nearest node": the file name (typed, or chosen by "&Browse" in the dialog
/// "Open a xyz file"), the "Selection" (default "Within model and near boundary") and the
/// "Operation" (default "Average at a node"; disabled for a label column, whose points carry
/// texts). "&Go" closes the dialog when a file name is given.
class TfrmImportXyz : public QDialog {
  Q_OBJECT
public:
  /// Help topic of the dialog.
  static constexpr int HelpTopic = HelpContext::ImportXyz;

  /// A dialog for a label column (labels) or a column of values; file names are asked through
  /// prompt (not owned).
  TfrmImportXyz(bool labels, TPrompt& prompt, QWidget* parent = nullptr);

  /// Shows the dialog modally over parent and, on "&Go", imports the file into quantity target
  /// of the document (TDocument::ImportXyz, which reports a failure). True when the file was
  /// imported.
  static bool Run(TDocument& document, TParamLaag target, QWidget* parent, TPrompt& prompt);

  /// The file name as typed or chosen.
  QString FileName() const;
  /// The chosen selection and operation.
  TXyzSelection Selection() const;
  TXyzOperation Operation() const;

  /// "&Go": closes when a file name is given, otherwise points at the empty entry.
  void accept() override;

private:
  void Browse();

  TPrompt& prompt_;
  QLineEdit* fileName_ = nullptr;
  QGroupBox* operationGroup_ = nullptr;
  std::array<QRadioButton*, 3> selections_{};
  std::array<QRadioButton*, 5> operations_{};
};

}  // namespace aquarond

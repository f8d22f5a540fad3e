#pragma once
/// The window "Parameter Optimization": observed heads, parameters, criteria, the fit, its
/// results, the residuals and the acceptance of the fitted parameters.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

#include "optimize/COptimizeController.h"
#include "optimize/DtoOptimization.h"
#include "optimize/OptimizeTables.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace aquarond {

class TDocument;
class TfrmOptimizeCalculation;

/// Six tabs: "Field data", "Parameters", "Optimize", "Results", "Save residuals" and "Accept
/// model". The window keeps one DtoOptimization and runs the fit on it (COptimizeController)
/// with the progress window TfrmOptimizeCalculation.
///
/// The model's heads are put back on closing unless the results were accepted: the fit keeps its
/// own copy of the heads from the start of the run (the calculation's undo snapshot is left
/// alone). A change of the model from outside while results are pending makes them stale:
/// "Accept results" is disabled and closing puts nothing back.
///
/// Made once by the main window and reused (Prepare refreshes its lists); stays on top. The
/// document is referred to, not owned.
class TfrmOptimization : public QDialog {
  Q_OBJECT

public:
  /// Tab numbers.
  enum TTab { FieldDataTab, ParametersTab, OptimizeTab, ResultsTab, SaveResidualsTab, AcceptTab };
  /// Help topic of each tab.
  static constexpr int HelpTopics[6] = {2950, 2952, 2954, 2956, 2958, 2960};

  explicit TfrmOptimization(TDocument& document, QWidget* parent = nullptr);
  ~TfrmOptimization() override;

  /// Refreshes the label list, the code list, the extra registers and the aquifers from the
  /// model; the rows entered stay.
  void Prepare();
  /// The fit's data object.
  const DtoOptimization& Data() const { return data_; }
  /// True when results of a run wait for acceptance.
  bool ResultsPending() const { return resultsAvailable_; }

  /// Starts the fit as "&Start optimization" does.
  void StartOptimization();
  /// Shows result table k (0 "Model info" .. 6 "Eigenvectors").
  void ShowResultTable(int k);

  // --- the controls, for the tests ---------------------------------------------------------
  QTabWidget* Tabs() const { return tabs_; }
  QTableWidget* FieldTable() const { return fieldTable_; }
  QTableWidget* ParameterTable() const { return parameterTable_; }
  QSpinBox* ParameterCount() const { return parameterCount_; }
  QTableWidget* ResultTable() const { return resultTable_; }
  QTableWidget* ResidualTable() const { return residualTable_; }
  QPushButton* AcceptButton() const { return accept_; }
  TfrmOptimizeCalculation* ProgressWindow() const { return progress_; }

protected:
  void done(int result) override;

private:
  QWidget* BuildFieldDataTab();
  QWidget* BuildParametersTab();
  QWidget* BuildOptimizeTab();
  QWidget* BuildResultsTab();
  QWidget* BuildSaveResidualsTab();
  QWidget* BuildAcceptTab();

  void FieldRegisterChosen(int row);
  void ClearFieldData();
  void UpdateFieldErrors(int row);
  void SetParameterRows(int count);
  void MakeParameterRow(int row);
  void CodeChosen(int row);
  void CountNodes(int row);
  void ClearParameters();
  bool ReadInput();
  void FillResults();
  void CopyResiduals();
  void AcceptResults();
  void CopyResultCells(bool selectionOnly);
  void ShowHelp();
  void Message(const QString& text, bool error);
  QString RelativeText(int kind, double value) const;
  int XtraCount() const;

  TDocument& document_;
  DtoOptimization data_;
  std::unique_ptr<COptimizeController> controller_;
  TfrmOptimizeCalculation* progress_ = nullptr;
  QStringList labels_;  ///< "All Nodes", then the model's label texts sorted without duplicates
  QStringList codes_;   ///< the parameter codes the model offers
  bool resultsAvailable_ = false;
  bool stale_ = false;
  bool writing_ = false;  ///< the window itself is changing the model
  bool accepted_ = false;
  int shownTable_ = 0;

  QTabWidget* tabs_ = nullptr;
  QTableWidget* fieldTable_ = nullptr;
  QSpinBox* parameterCount_ = nullptr;
  QTableWidget* parameterTable_ = nullptr;
  QLineEdit* relative_ = nullptr;
  QLineEdit* absolute_ = nullptr;
  QLineEdit* minIterations_ = nullptr;
  QLineEdit* maxIterations_ = nullptr;
  QLineEdit* improvement_ = nullptr;
  QLineEdit* relaxation_ = nullptr;
  std::vector<QPushButton*> resultButtons_;
  QTableWidget* resultTable_ = nullptr;
  QTableWidget* residualTable_ = nullptr;
  QPushButton* accept_ = nullptr;
};

}  // namespace aquarond

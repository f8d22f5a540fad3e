#pragma once
/// The window "Results of Successive Iterations": the progress of a fit of parameters to
/// observed heads.

#include <QDialog>
#include <QString>
#include <map>

#include "TOptimizeRunner.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace aquarond {

class COptimizeController;

/// White on black: a table in which every regression begins with two header rows ("No.", "Sum
/// of sq" and a column per optimized parameter with its code, then its label) and gets a row per
/// parameter set tried; a status line with the model run under way, the solver's sweep ("It")
/// and its largest change ("lmprovement", with the length unit). "&Stop" asks the run to stop
/// and becomes "Close" at the end; "C&lear" empties the table; "&Copy" copies it.
///
/// Run shows the window application-modal for as long as the fit lasts (nothing else may touch
/// the model then) and leaves it open, modeless, afterwards.
class TfrmOptimizeCalculation : public QDialog {
  Q_OBJECT

public:
  explicit TfrmOptimizeCalculation(QWidget* parent = nullptr);
  ~TfrmOptimizeCalculation() override;

  /// The length unit shown after the largest change ("m" or "ft").
  void SetLengthUnit(const QString& unit) { unit_ = unit; }
  /// The absolute stopping criterion, which sets the decimals of the sums of squares.
  void SetAbsoluteCriterion(double criterion) { absoluteCriterion_ = criterion; }
  /// Runs controller.Run() on a worker thread while the window shows its progress; returns the
  /// status, and in error the message of a refused run (empty otherwise).
  int Run(COptimizeController& controller, QString& error);
  /// Shows a message in the status line.
  void ShowStatus(const QString& message);
  /// True while a fit runs.
  bool Running() const { return running_; }

  QTableWidget* Table() const { return table_; }     ///< the table of iterations
  QPushButton* StopButton() const { return stop_; }  ///< "&Stop", later "Close"
  QLabel* ActivityLabel() const { return activity_; }

protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  void TakeProgress();
  void AddRow(const QStringList& cells, bool header);
  void StopOrClose();
  void CopyTable();

  TOptimizeRunner runner_;
  COptimizeController* controller_ = nullptr;
  QTableWidget* table_ = nullptr;
  QLabel* activity_ = nullptr;
  QLabel* sweep_ = nullptr;
  QLabel* change_ = nullptr;
  QPushButton* stop_ = nullptr;
  QTimer* timer_ = nullptr;
  QString unit_ = QStringLiteral("m");
  double absoluteCriterion_ = 0.001;
  bool running_ = false;
  std::vector<std::pair<QStringList, QStringList>> headers_;  ///< headers not yet shown
  std::map<int, int> rowOfHistory_;                           ///< history row -> table row
};

}  // namespace aquarond

#pragma once
/// The calculation window "Calculation of Heads": progress of a steady solve or the log of a
/// transient run, with Run, Pause and Stop, and the dialogs a run asks.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "calc/run/TCalcHost.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;

namespace aquarond {

class TBestanden;
class TCalculationRunner;
class TDocument;
class TConvergencePlot;
class TPrompt;
class TECalculate;
class TGlobalOptions;
class TModel;
class TStroomBaan;

/// What the main window needs to know after a calculation.
struct TCalculationResult {
  bool Started = false;         ///< the calculation ran (false: it could not start)
  bool Stopped = false;         ///< the user stopped it, or the window was closed during a run
  bool RunCompleted = false;    ///< the last run went to its end
  unsigned ChangeMask = 0;      ///< what to refresh (ChangeBit)
  bool ExitRequested = false;   ///< EXIT was executed: the main window closes
  bool ExtentChanged = false;   ///< EVAL changed node coordinates
  bool MarksChanged = false;    ///< EVAL changed marks
  QString SteadySummary;        ///< the account of the last steady solve; empty when none ran
  bool SummaryWarning = false;  ///< that solve did not meet ERROR (ITMAX reached or stopped)
};

/// The stop dialog "Stop calculation": the triggering text, the three choices (enabled by the
/// variant) and "Yes" / "No".
class TfrmStopDialog : public QDialog {
  Q_OBJECT
public:
  /// A dialog for variant showing text.
  TfrmStopDialog(TStopDialogVariant variant, const QString& text, QWidget* parent = nullptr);
  /// The choice taken: None after "No".
  TStopChoice Choice() const;
  /// Selects a choice (as a click on its radio button).
  void Select(TStopChoice choice);

private:
  QRadioButton* skipStep_;
  QRadioButton* skipPeriod_;
  QRadioButton* stop_;
};

/// The PATH error dialog "Error in PATH command": skip the command or stop, with "OK".
class TfrmPathErrorDialog : public QDialog {
  Q_OBJECT
public:
  /// A dialog showing text.
  explicit TfrmPathErrorDialog(const QString& text, QWidget* parent = nullptr);
  /// The choice taken.
  TPathErrorChoice Choice() const;
  /// Selects a choice.
  void Select(TPathErrorChoice choice);

private:
  QRadioButton* skip_;
  QRadioButton* stop_;
};

/// The modal calculation window. It prepares the run controller for the model, runs it on a
/// worker thread and shows its progress: the steady panel (iteration, largest change with node
/// and aquifer, mean residual, running time) or the transient log. "&Run", "&Pause " and "&Stop"
/// raise the controller's requests; the run waits cooperatively. Closing the window ends the
/// calculation, waits for the worker and restores what the run changed only for its duration.
class TfrmCalculation : public QDialog {
  Q_OBJECT
public:
  /// A window for a calculation of model with the options' calculation settings. autoClose:
  /// the window closes by itself when a run ends (started by "&Go calculate").
  TfrmCalculation(TModel& model, TBestanden& registry, TGlobalOptions& options, bool autoClose,
                  QWidget* parent = nullptr);
  ~TfrmCalculation() override;

  /// Prepares the calculation (undo snapshot, log file, connection numbers) and starts the
  /// worker. The window must be shown by the caller. A failure is shown in a message box and
  /// answers false.
  bool Start();
  /// What the calculation left behind; valid once the window has closed.
  const TCalculationResult& Result() const { return result_; }
  /// The controller (tests: the request flags, the interpreter's state).
  TECalculate& Calculation() { return *calc_; }

  /// Runs a calculation of the document's model in a modal window: prepares it, shows the
  /// window until it closes and answers the result. A steady run (the options say which) closes
  /// the window when the solve ends if autoClose is set. refresh, when given, refreshes the
  /// views the run asks for while it runs (on the user-interface thread).
  /// flowlines, when given, takes the lines of a flowline file continued by PATH as a map layer.
  static TCalculationResult Calculate(TModel& model, TBestanden& registry, TGlobalOptions& options, bool autoClose,
                                      QWidget* parent, const std::function<void(TViewRefresh)>& refresh = {},
                                      TPrompt* prompt = nullptr,
                                      const std::function<void(const std::string&, TStroomBaan&)>& flowlines = {});
  /// Calculate on the document's model, registry and options; errors go to prompt (null: Qt
  /// message boxes).
  static TCalculationResult Calculate(TDocument& document, bool autoClose, QWidget* parent,
                                      const std::function<void(TViewRefresh)>& refresh = {}, TPrompt* prompt = nullptr,
                                      const std::function<void(const std::string&, TStroomBaan&)>& flowlines = {});
  /// Where the window shows its errors and asks for the log file (not owned; null: Qt dialogs).
  void SetPrompt(TPrompt* prompt) { prompt_ = prompt; }
  /// Sets what refreshes the views the run asks for while it runs; before Start.
  void SetRefresh(const std::function<void(TViewRefresh)>& refresh);
  /// Sets what takes the lines of a continued flowline file (its name, its lines) as a map
  /// layer, on the user-interface thread; before Start.
  void SetFlowlineLayers(const std::function<void(const std::string&, TStroomBaan&)>& flowlines);

  /// "&Run": continue a paused run, or start the next run.
  void RunClicked();
  /// "&Pause ": the run waits at its next poll point.
  void PauseClicked();
  /// "&Stop": inside a transient stress period asks the stop dialog; closes the window unless
  /// the answer keeps the process going.
  void StopClicked();

  /// Saves the log to a file chosen in the save dialog "Save calculation log file", all at once
  /// (an existing file is replaced only by the complete log); a failure shows "Cannot create
  /// file <name>".
  void SaveLog();

  void done(int result) override;

private:
  void UpdateProgress();
  void OnRunEnded(bool closeWindow);
  void OnRunPaused();
  void SetButtons(bool run, bool pause, bool stop);
  void LogContextMenu(const QPoint& pos);

  TModel& model_;
  TBestanden& registry_;
  TGlobalOptions& options_;
  std::unique_ptr<TCalculationRunner> runner_;
  std::unique_ptr<TECalculate> calc_;
  TCalculationResult result_;
  bool steady_ = true;
  bool runActive_ = false;
  bool stopRequested_ = false;
  bool closing_ = false;
  TPrompt* prompt_ = nullptr;
  bool finished_ = false;

  QLabel* iteration_ = nullptr;
  QLabel* maxChange_ = nullptr;
  QLabel* maxNode_ = nullptr;
  QLabel* maxAquifer_ = nullptr;
  QLabel* residual_ = nullptr;
  QLabel* residualCaption_ = nullptr;
  QLabel* runningTime_ = nullptr;
  QLabel* timeText_ = nullptr;
  QProgressBar* periodProgress_ = nullptr;
  TConvergencePlot* plot_ = nullptr;
  QWidget* steadyPanel_ = nullptr;
  QPlainTextEdit* log_ = nullptr;
  QPushButton* run_ = nullptr;
  QPushButton* pause_ = nullptr;
  QPushButton* stop_ = nullptr;
  QTimer* timer_ = nullptr;
};

}  // namespace aquarond

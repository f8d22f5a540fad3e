#pragma once
/// The window "Water Balance ": the water balance of the chosen node set per aquifer and per
/// top system, with its export to a text file and to the clipboard.

#include <QString>
#include <QWidget>
#include <functional>

#include "calc/balance/TBalanceReport.h"
#include "calc/balance/TWaterBalance.h"
#include "files/TPrompt.h"

class QCloseEvent;
class QEvent;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidget;

class QPrinter;

namespace aquarond {

class TGlobalOptions;
class TModel;

/// A non-modal tool window that stays on top, at most MaxWidth pixels wide. ShowBalance flags
/// the chosen node set on the model's nodes, computes the balance and shows its table; the
/// table, its labels and both export texts come from TBalanceReport. The model and the options
/// are referred to, not owned; they must outlive the window. The window owns the interactive
/// balance object and keeps its last result until the next computation.
///
/// While a balance is computed the window handles events every 50 nodes; Escape (pressed in any
/// window of the program) or RequestStop ends the computation.
class TfrmWaterBalance : public QWidget {
  Q_OBJECT
public:
  /// Widest the window may be, pixels.
  static constexpr int MaxWidth = 372;

  /// A hidden window for the balances of model, with the length unit of options.
  TfrmWaterBalance(TModel& model, TGlobalOptions& options, QWidget* parent = nullptr);
  ~TfrmWaterBalance() override;

  /// Flags the nodes of set (TBalanceNodeSet::Node: the model's current node), computes their
  /// balance, fills the table and shows the window. When the user stops the computation the
  /// window is hidden, BalanceTerminatedText is shown as information and the answer is
  /// false. Called again while a computation runs it does nothing and answers false.
  bool ShowBalance(TBalanceNodeSet set);
  /// Hides the window (no closed signal).
  void HideBalance();
  /// Computes the balance the window shows anew, for the same kind of set flagged afresh
  /// (after a calculation or a change of the model). Does nothing while the window is hidden.
  /// True when the window shows a balance afterwards.
  bool Recompute();
  /// True while a balance is computed.
  bool IsComputing() const { return computing_; }
  /// Asks a running computation to stop at its next check.
  void RequestStop() { stopRequested_ = true; }

  /// "Save data": the file chosen by SaveFileChooser receives the export of the table.
  void SaveData();
  /// "Copy table": puts the clipboard text of the table on the clipboard.
  void CopyTable();
  /// "Print": the print dialog, then the window's picture on one page.
  void PrintWindow();
  /// Draws the window's picture on printer, scaled to the page and keeping its proportions.
  void Print(QPrinter& printer);

  /// The set of the balance shown last.
  TBalanceNodeSet Set() const { return set_; }
  /// True while a computed (not stopped) balance is held.
  bool HasResult() const { return hasResult_; }
  /// The balance computed last (complete only when HasResult).
  const TWaterBalance& Balance() const { return balance_; }
  /// The table shown (empty before the first balance).
  const TBalanceReport& Report() const { return report_; }

  /// Where the window tells the user things (not owned; null: message boxes over the window's
  /// parent): BalanceTerminatedText as information, a failed save or print as an error.
  void SetPrompt(TPrompt* prompt) { prompt_ = prompt; }
  /// Chooses the file of "Save data"; an empty answer cancels. By default the save dialog
  /// "Save waterbalance data" (asks before overwriting, appends ".txt" to a bare name).
  std::function<QString()> SaveFileChooser;
  /// Where the heads of the balance come from, asked at every computation: a non-empty text is
  /// shown as the window's first line (heads no calculation produced, or made stale since).
  std::function<QString()> HeadsNote;

signals:
  /// The user closed the window.
  void closed();

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  /// Catches Escape anywhere in the program while a balance is computed.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  /// Shows a message through the prompt, or a message box over the window's parent.
  void Tell(TMessageKind kind, const QString& text);
  /// Computes the balance of the flagged nodes, handling events every 50 nodes; false when
  /// stopped.
  bool Compute();
  /// Puts report_ into the labels and the table.
  void FillTable();
  QString ChooseSaveFile();

  TModel& model_;
  TGlobalOptions& options_;
  TWaterBalance balance_;
  TBalanceReport report_;
  TBalanceNodeSet set_ = TBalanceNodeSet::Marked;
  bool hasResult_ = false;
  bool computing_ = false;
  TPrompt* prompt_ = nullptr;
  QWidget* modalAtStart_ = nullptr;  ///< the modal dialog open when the computation started
  bool stopRequested_ = false;

  QLabel* headsNote_ = nullptr;
  QLabel* areaLabel_ = nullptr;
  QLabel* flowUnitLabel_ = nullptr;
  QTableWidget* table_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* print_ = nullptr;
};

}  // namespace aquarond

#pragma once
/// The window "Calculation options": the solver options and the choice between a steady and a
/// transient calculation on the page "Options", the batch text on the page "Batch-file editor",
/// and "C&alculate" to start a run from here.

#include <QDialog>
#include <functional>
#include <memory>

#include "calc/run/TCalcOptionsForm.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace aquarond {

class TDocument;
class TPrompt;

/// A modal window over the document's options, model and registry (not owned). Every control
/// hands what the user does to a TCalcOptionsForm and shows the form's state again; "&OK" and
/// "C&alculate" store through the document, "&Cancel" stores nothing. Questions, file dialogs
/// and messages go to the document's file-command prompt.
class TfrmCalcOptions : public QDialog {
  Q_OBJECT
public:
  /// The window over document, showing page.
  TfrmCalcOptions(TDocument& document, TCalcOptionsPage page, QWidget* parent = nullptr);

  /// Runs a calculation as "&Go calculate" does, with the calculation window over the given
  /// parent and not closing by itself ("C&alculate"). Without it "C&alculate" only stores.
  std::function<void(QWidget* parent)> RunCalculation;
  /// A batch file was opened: the project may have been registered under its name (the main
  /// window refreshes its title).
  std::function<void()> BatchFileOpened;

  /// The controls' state (tests).
  const TCalcOptionsForm& Form() const { return form_; }

  /// "&OK": stores the options unless a field is wrong (its message is shown) and closes.
  void OkClicked();
  /// "C&alculate": stores the options, runs the calculation, then closes when the run left no
  /// model or shows what the run changed.
  void CalculateClicked();
  /// Types word into the editor at the caret as a double click on it in a word list does;
  /// command is the command whose second list holds it, empty for a command word.
  void InsertWord(const QString& word, const QString& command);
  /// The editor's context menu as the right mouse button shows it now: "&Paste" enabled when
  /// the clipboard holds text, "Cu&t", "&Copy" and "&Delete" when text is selected.
  std::unique_ptr<QMenu> CreateEditorMenu();

private:
  QWidget* BuildOptionsPage();
  QWidget* BuildBatchPage();
  /// Shows the form's state in the controls.
  void ShowForm();
  /// Stores the form through the document; false (after showing the message) when a field is
  /// wrong.
  bool Store();
  void Browse();
  void OpenBatchFile();
  void SaveBatchFile();
  void ChooseFont();
  void ShowItemWords();
  void EditorMenu(const QPoint& position);
  void ShowHelp();
  void ApplyPlacement();
  void RememberPlacement();
  TPrompt& Prompt();

  TDocument& document_;
  TCalcOptionsForm form_;
  bool showing_ = false;  ///< the controls are being filled from the form

  QTabWidget* pages_ = nullptr;
  QRadioButton* steady_ = nullptr;
  QRadioButton* transient_ = nullptr;
  QCheckBox* phreatic_ = nullptr;
  QSpinBox* minIterations_ = nullptr;
  QSpinBox* maxIterations_ = nullptr;
  QLineEdit* relax_ = nullptr;
  QLineEdit* error_ = nullptr;
  QLineEdit* m3Error_ = nullptr;
  QCheckBox* undoEnabled_ = nullptr;
  QPushButton* undoLast_ = nullptr;
  QCheckBox* saveLog_ = nullptr;
  QLineEdit* logName_ = nullptr;
  QPushButton* browse_ = nullptr;
  QPlainTextEdit* editor_ = nullptr;
  QListWidget* commands_ = nullptr;
  QListWidget* items_ = nullptr;
};

}  // namespace aquarond

#pragma once
/// The two dialogs of the input-mode command that marks data or labels: "Mark nodes" marks the
/// nodes whose current quantity lies above, between or below typed values; "Mark labels" marks
/// the nodes that carry a chosen label name.

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

#include "model/NodeMarking.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace aquarond {

class TDocument;
class TModel;
class TPrompt;

/// "Mark nodes": "values > " (first value), "values between" (both values, either order) or
/// "values <" (first value). The second value field is enabled only for "values between".
/// Every comparison is strict (MarkNodesByValue). OK parses the numbers with "." as decimal
/// separator whatever the user's locale (blanks around a number are ignored); a text that is
/// no number is reported through the prompt as the error "'<text>' is not a valid floating point
/// value", focus goes to its field and the dialog stays open with nothing marked. Otherwise
/// the matching nodes are marked (other marks stay) and the dialog is accepted.
/// Refers to the model (not owned).
class TfrmMarkNodes : public QDialog {
  Q_OBJECT
public:
  /// A dialog that marks by the value of (kind, index) in model (kinds as ParamKind).
  TfrmMarkNodes(TModel& model, int kind, int index, QWidget* parent = nullptr);

  /// Shows the dialog over the document's model modally over parent; OK marks through the
  /// document, errors go to prompt. Returns true when the user pressed OK with valid numbers
  /// (nodes may have been marked), false on Cancel.
  static bool Run(TDocument& document, int kind, int index, QWidget* parent, TPrompt& prompt);

  /// Number of nodes that met the criterion at the last successful OK (0 before).
  int MatchedCount() const { return matched_; }

  /// OK: parses, marks and closes, or reports the faulty number and stays open.
  void accept() override;

  /// Where the dialog shows its errors (not owned; null: an error box over the dialog).
  void SetPrompt(TPrompt* prompt) { prompt_ = prompt; }
  /// Marks the nodes that meet the criterion and answers their number; MarkNodesByValue on
  /// the model unless replaced.
  std::function<int(TValueCriterion criterion, double a, double b)> Mark;

private:
  void UpdateEnabled();
  bool ReadValue(QLineEdit* edit, double& value);

  TModel& model_;
  int kind_ = 0;
  int index_ = 0;
  int matched_ = 0;
  TPrompt* prompt_ = nullptr;

  QRadioButton* above_ = nullptr;
  QRadioButton* between_ = nullptr;
  QRadioButton* below_ = nullptr;
  QLineEdit* value1_ = nullptr;
  QLineEdit* value2_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

/// "Mark labels": an editable list of the label names of one label set. OK marks the nodes
/// whose label in that set equals the chosen text exactly (MarkNodesWithLabel) and closes the
/// dialog; when no node carries it, the prompt warns "Label \"<name>\" not found" and the
/// dialog stays open for another name. Refers to the model (not owned).
class TfrmMarkLabels : public QDialog {
  Q_OBJECT
public:
  /// A dialog over label set labelSet (1 .. LabelSetCount; for another number the list is
  /// empty and nothing can be found).
  TfrmMarkLabels(TModel& model, int labelSet, QWidget* parent = nullptr);

  /// Shows the dialog over the document's model modally over parent; OK marks through the
  /// document, the warning goes to prompt. Returns true when nodes were marked, false on Cancel.
  static bool Run(TDocument& document, int labelSet, QWidget* parent, TPrompt& prompt);

  /// Number of nodes marked at the last successful OK (0 before).
  int MatchedCount() const { return matched_; }

  /// OK: marks and closes, or warns that the label was not found and stays open.
  void accept() override;

  /// Where the dialog shows its warning (not owned; null: a warning box over the dialog).
  void SetPrompt(TPrompt* prompt) { prompt_ = prompt; }
  /// Marks the nodes carrying a label name and answers their number; MarkNodesWithLabel on
  /// the model unless replaced.
  std::function<int(const std::string& label)> Mark;

private:
  TModel& model_;
  int labelSet_ = 0;
  int matched_ = 0;
  TPrompt* prompt_ = nullptr;

  QComboBox* label_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace aquarond

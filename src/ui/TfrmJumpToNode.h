#pragma once
/// The "Jump to node" dialog: makes a typed node number, the next node with a label text or
/// the next well current.

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QHideEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace aquarond {

class TModel;
class TPrompt;

/// Three kinds of jump: "&Number" (the typed number, limited to 1 .. node count), "Next &label"
/// (the next node, wrapping round, whose label in some set equals the chosen text, else
/// contains it) and "Next &well" (the next node with a non-zero discharge in the aquifer of the
/// current quantity). "Next &label" is offered only while the model has label sets; its list
/// holds the label names of all sets, and any other text may be typed. "&Jump" emits jumpTo
/// with the node found; the searches start after the node of the last jump (or the node given
/// to Prepare). The dialog may be shown modal or not; it opens where it was last closed during
/// the program run. Refers to the model (not owned) and only reads it.
class TfrmJumpToNode : public QDialog {
  Q_OBJECT
public:
  /// A dialog over model.
  explicit TfrmJumpToNode(TModel& model, QWidget* parent = nullptr);

  /// Sets the dialog up for the current quantity (parameter kind and index) and the current
  /// node (1-based; 0 none): starts on "Next &well" for a discharge (kind 3), on "Next &label"
  /// for a label (kind 4, when the model has label sets), otherwise on "&Number" with the
  /// current node's number. Refreshes the label list from the model.
  void Prepare(int kind, int index, int currentNode);

  /// "&Jump": finds the node of the chosen kind and emits jumpTo, or reports why not (a number
  /// that does not convert, "Label not found", "No well found"; a beep when the current index
  /// is no aquifer or the model has no nodes).
  void Jump();

  /// Where the dialog shows its warnings (not owned; null: a warning box over the dialog).
  void SetPrompt(TPrompt* prompt) { prompt_ = prompt; }

signals:
  /// The node (1-based) to make current.
  void jumpTo(int node);

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void FillLabelList();
  void JumpTo(int node);

  /// Shows a warning through the prompt.
  void Warn(const QString& text);

  TModel& model_;
  TPrompt* prompt_ = nullptr;
  int index_ = 0;        ///< index of the current quantity (the aquifer for "Next &well")
  int currentNode_ = 0;  ///< node the searches start after, 1-based; 0 none

  QRadioButton* byNumber_ = nullptr;
  QRadioButton* byLabel_ = nullptr;
  QRadioButton* byWell_ = nullptr;
  QLineEdit* number_ = nullptr;
  QComboBox* label_ = nullptr;
  QPushButton* jump_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace aquarond

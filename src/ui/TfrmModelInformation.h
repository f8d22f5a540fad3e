#pragma once
/// The "Model information" dialog: the size and extent of the model and its information lines.

#include <QDialog>
#include <array>

#include "model/TModel.h"

class QLineEdit;

namespace aquarond {

/// Shows the node, element and aquifer counts, the extent and the title of the model (read
/// only) and lets the user edit the information lines 1 .. 14, one field each. Line 0 holds the
/// fixed start of a model file and the title and is not edited here. OK writes the changed
/// lines back and flags the model file modified; Cancel changes nothing. Refers to the model
/// (not owned).
class TfrmModelInformation : public QDialog {
  Q_OBJECT
public:
  /// A dialog showing model's present information.
  explicit TfrmModelInformation(TModel& model, QWidget* parent = nullptr);

  /// Writes the lines the user changed into the model (an emptied line becomes a single blank,
  /// as in a new model) and, when any changed, flags the model file modified in the registry.
  /// Answers whether any line changed.
  bool Apply();
  /// OK: Apply, then close.
  void accept() override;

  /// Shows the dialog modal over parent; answers whether the information changed.
  static bool Edit(TModel& model, QWidget* parent);

private:
  TModel& model_;
  std::array<QLineEdit*, HeaderLineCount> lines_{};  ///< fields of lines 1 .. 14; [0] unused
  bool changed_ = false;
};

}  // namespace aquarond

#pragma once
/// The dialog "Map grid": spacing and origin of the dotted map grid.

#include <QDialog>

class QLineEdit;

namespace aquarond {

class TPrompt;

/// "Map grid" with "&Spacing", "offset &X" and "offset &Y". OK takes the values only when the
/// spacing is a positive number and the offsets are numbers; otherwise the field is named in a
/// warning and the dialog stays.
class TfrmMapGrid : public QDialog {
  Q_OBJECT
public:
  /// The dialog proposing spacing and offsets (m).
  TfrmMapGrid(double spacing, double offsetX, double offsetY, QWidget* parent = nullptr);
  double Spacing() const { return spacing_; }  ///< m
  double OffsetX() const { return offsetX_; }  ///< m
  double OffsetY() const { return offsetY_; }  ///< m
  /// Where the dialog shows its warnings (not owned; null: a box over the dialog).
  void SetPrompt(TPrompt* prompt) { prompt_ = prompt; }
  /// OK: checks and takes the values.
  void accept() override;

private:
  QLineEdit* spacingEdit_;
  QLineEdit* offsetXEdit_;
  QLineEdit* offsetYEdit_;
  double spacing_;
  double offsetX_;
  double offsetY_;
  TPrompt* prompt_ = nullptr;
};

}  // namespace aquarond

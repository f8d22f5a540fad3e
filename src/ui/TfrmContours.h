#pragma once
/// The contour dialog: the levels of a new contour layer.

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace aquarond {

class TParTekening;
class TPrompt;

/// Captioned with the quantity's name: "Minimum ", "Maximum ", "Interval", "Within specified
/// range" and "In non-marked area only". For the labels only the last can be changed and the
/// range shows "0". Editing the minimum or maximum ticks "Within specified range"; clearing it
/// shows the data range again. OK refuses an interval the range cannot take (IntervalRefusal)
/// with its message and keeps the dialog open; accepted values go into the layer.
class TfrmContours : public QDialog {
  Q_OBJECT
public:
  /// A dialog for layer (not owned), which must outlive it.
  TfrmContours(TParTekening& layer, QWidget* parent = nullptr);
  /// Where the dialog shows its refusals (not owned; null: message boxes).
  void SetPrompt(TPrompt* prompt) { prompt_ = prompt; }
  void accept() override;

  /// The "Message" window of a constant quantity: "constant value" with "OK" and "&More...";
  /// true when "&More..." was chosen.
  static bool AskConstantValue(QWidget* parent);

private:
  void ShowRange(double minimum, double maximum);

  TParTekening& layer_;
  TPrompt* prompt_ = nullptr;
  double dataMin_ = 0.0;
  double dataMax_ = 0.0;
  bool showing_ = false;
  QLineEdit* minimum_ = nullptr;
  QLineEdit* maximum_ = nullptr;
  QLineEdit* interval_ = nullptr;
  QCheckBox* specified_ = nullptr;
  QCheckBox* nonMarked_ = nullptr;
};

}  // namespace aquarond

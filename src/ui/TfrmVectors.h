#pragma once
/// The dialog "Draw vectors or circles": the size of arrows or circles and their options.

#include <QDialog>

class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace aquarond {

/// What the dialog was left with.
struct TVectorChoice {
  bool Arrows = true;          ///< arrows (else circles)
  int MaxLength = 50;          ///< "Maximum length of arrows", pixels 0 .. 100
  int MaxSize = 50;            ///< "Maximum size of circles", pixels -100 .. 100
  bool Discs = false;          ///< "Draw discs"
  bool NonMarkedOnly = false;  ///< "Non-marked nodes only"
};

/// "Draw vectors or circles": arrows ("Maximum length of arrows", 0 .. 100 in steps of 5, with
/// "Non-marked nodes only") or circles ("Maximum size of circles", -100 .. 100 in steps of 5,
/// with "Draw discs" and "Non-marked nodes only"). Either kind can be switched off when the
/// quantity does not allow it.
class TfrmVectors : public QDialog {
  Q_OBJECT
public:
  /// The dialog starting from choice; arrows and circles offered as given (at least one).
  TfrmVectors(const TVectorChoice& choice, bool arrowsOffered, bool circlesOffered, QWidget* parent = nullptr);
  /// The values shown now.
  TVectorChoice Choice() const;

private:
  void UpdateEnabled();
  QRadioButton* arrows_;
  QRadioButton* circles_;
  QSpinBox* length_;
  QSpinBox* size_;
  QCheckBox* discs_;
  QCheckBox* nonMarked_;
};

}  // namespace aquarond

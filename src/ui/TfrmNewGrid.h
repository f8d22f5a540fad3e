#pragma once
/// The "New grid" dialog: open a network file with a generator, or start a new grid.

#include <QDialog>

class QRadioButton;

namespace aquarond {

/// The five choices of "&New grid...".
namespace NewGridChoice {
inline constexpr int Cancelled = 0;
inline constexpr int NewGrid = 1;          ///< "Irregular boundary grid (VerEvev)"
inline constexpr int NewMesh = 2;          ///< "Large contrast grid (RadIvuz)"
inline constexpr int OpenAppropriate = 3;  ///< " Appropriate generator"
inline constexpr int OpenWithGrid = 4;     ///< "VerEvev"
inline constexpr int OpenWithMesh = 5;     ///< "RadIvuz"
}  // namespace NewGridChoice

/// Modal dialog of two groups of choices: open a network file with a generator, or start a new
/// grid or mesh.
class TfrmNewGrid : public QDialog {
  Q_OBJECT
public:
  explicit TfrmNewGrid(QWidget* parent = nullptr);
  /// The choice selected (NewGridChoice).
  int Choice() const;
  /// Asks the user; a NewGridChoice, Cancelled when the dialog was cancelled.
  static int Ask(QWidget* parent);

private:
  QRadioButton* choices_[6] = {};
};

}  // namespace aquarond

#pragma once
/// The dialog "Add to project": which data unit to add to the model and whether its data comes
/// from a file or starts empty.

#include <QDialog>

#include "files/TEFileInOut.h"

class QButtonGroup;

namespace aquarond {

/// Asks the unit to add ("Add unit:", Thickness first and preselected) and where its data comes
/// from ("Create data from:", File preselected, or New). The caller runs the command after OK.
class TfrmAddToProject : public QDialog {
  Q_OBJECT
public:
  /// A dialog with Thickness and File chosen.
  explicit TfrmAddToProject(QWidget* parent = nullptr);

  /// The unit chosen.
  TDataUnit Unit() const;
  /// True for "File", false for "New".
  bool FromFile() const;
  /// Chooses unit (as a click on its button).
  void Select(TDataUnit unit);
  /// Chooses "File" (true) or "New" (false).
  void SetFromFile(bool fromFile);

private:
  QButtonGroup* units_ = nullptr;    ///< button id: the TDataUnit value
  QButtonGroup* sources_ = nullptr;  ///< button id: 1 File, 0 New
};

}  // namespace aquarond

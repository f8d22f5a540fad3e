#pragma once
/// The dialog "Mark nodes" of alter-grid mode: mark the nodes with a wide angle between two
/// neighbours, or those with many connections.

#include <QDialog>
#include <optional>

class QRadioButton;
class QSpinBox;

namespace aquarond {

/// What the dialog chose.
struct TGridMarkChoice {
  bool ByAngle = true;  ///< "Angle (degrees) > "; otherwise "No. contact nodes >="
  int Value = 0;        ///< degrees, or a number of connections; 0 .. 360
  bool operator==(const TGridMarkChoice&) const = default;
};

/// "Mark nodes": the radio buttons "Angle (degrees) > " and "No. contact nodes >=" and one value
/// 0 .. 360 in steps of 10. The dialog remembers nothing; the caller proposes the value.
class TfrmMarkGridNodes : public QDialog {
  Q_OBJECT
public:
  explicit TfrmMarkGridNodes(const TGridMarkChoice& proposed, QWidget* parent = nullptr);
  /// The choice shown now.
  TGridMarkChoice Choice() const;
  /// Shows the dialog modally; the choice on OK, nothing on Cancel.
  static std::optional<TGridMarkChoice> Ask(const TGridMarkChoice& proposed, QWidget* parent);

private:
  QRadioButton* angle_ = nullptr;
  QRadioButton* count_ = nullptr;
  QSpinBox* value_ = nullptr;
};

}  // namespace aquarond

#pragma once
/// The "Aquifers" dialog: asks the number of aquifers of a model started from a network.

#include <QDialog>

class QSpinBox;

namespace aquarond {

/// Modal dialog with a spin field limited to 1 .. MaxAquifers.
class TfrmAquifers : public QDialog {
  Q_OBJECT
public:
  explicit TfrmAquifers(QWidget* parent = nullptr);
  /// The chosen number of aquifers.
  int AquiferCount() const;
  /// Proposes a number (clamped to the limits).
  void SetAquiferCount(int count);
  /// Asks the user; the number chosen, or 0 when the dialog was cancelled.
  static int Ask(QWidget* parent);

private:
  QSpinBox* spin_ = nullptr;
};

}  // namespace aquarond

#pragma once
/// The dialog "Export special ASCII file": the layout in which the current quantity is written.

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QRadioButton;

namespace aquarond {

/// Offers the layouts of a special ASCII file, each with the extension that selects it when
/// the file is read or written again, and the layout of the marked nodes only.
class TfrmAsciiExport : public QDialog {
  Q_OBJECT
public:
  /// A dialog for the quantity named quantity ("T1") of a model with extensions as given: one
  /// per layout variant 0 .. 7 (QuantityLayout), the extension proposed for it.
  TfrmAsciiExport(const QString& quantity, const std::vector<QString>& extensions, QWidget* parent = nullptr);

  /// The layout variant chosen (QuantityLayout).
  int Variant() const;
  /// Chooses a layout variant (0 .. 7).
  void SetVariant(int variant);

  /// Asks the layout; nothing when cancelled.
  static std::optional<int> Ask(const QString& quantity, const std::vector<QString>& extensions, QWidget* parent);

private:
  std::vector<QRadioButton*> layouts_;  ///< one per variant, in variant order
};

}  // namespace aquarond

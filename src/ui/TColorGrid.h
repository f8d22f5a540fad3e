#pragma once
/// A grid of 16 colour cells to choose one colour from: the default program palette with colour
/// 0 replaced by 370037 (hexadecimal).

#include <QWidget>
#include <array>

#include "options/TColor.h"

class QToolButton;

namespace aquarond {

class TColorGrid : public QWidget {
  Q_OBJECT
public:
  /// A grid of columns × rows cells (columns · rows = 16).
  TColorGrid(int columns, int rows, QWidget* parent = nullptr);

  /// The 16 colours offered.
  static const std::array<TColor, 16>& Colors();
  /// Shows color as chosen; a colour not offered shows as colour 0. Emits nothing.
  void SetColor(TColor color);
  /// The chosen colour.
  TColor Color() const { return Colors()[static_cast<std::size_t>(selected_)]; }
  /// The index (0 .. 15) of the chosen colour.
  int Selected() const { return selected_; }

signals:
  /// The user chose another colour.
  void colorChosen(TColor color);

private:
  void Select(int index);
  std::array<QToolButton*, 16> cells_{};
  int selected_ = 0;
};

}  // namespace aquarond

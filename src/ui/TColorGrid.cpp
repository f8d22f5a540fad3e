/*
 * Shows sixteen checkable colour buttons from a fixed palette in a grid; a click selects that cell
 * and emits colorChosen, and SetColor selects a cell by its colour value. Exactly one cell is
 * checked at any time.
 */
#include "TColorGrid.h"

#include <QGridLayout>
#include <QToolButton>
#include <algorithm>

#include "options/TGlobalOptions.h"

namespace aquarond {

const std::array<TColor, 16>& TColorGrid::Colors() {
  // Built once on first use: a copy of the default palette with its first entry replaced.
  static const std::array<TColor, 16> colors = [] {
    std::array<TColor, 16> list = TGlobalOptions::DefaultPalette;
    list[0] = 0x370037;
    return list;
  }();
  return colors;
}

TColorGrid::TColorGrid(int columns, int rows, QWidget* parent) : QWidget(parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (int i = 0; i < 16; ++i) {
    auto* cell = new QToolButton(this);
    const TColor color = Colors()[static_cast<std::size_t>(i)];
    cell->setObjectName(QStringLiteral("colorCell%1").arg(i));
    cell->setCheckable(true);
    cell->setAutoRaise(false);
    cell->setFixedSize(22, 18);
    cell->setStyleSheet(QStringLiteral("QToolButton { background: rgb(%1,%2,%3); border: 1px solid gray; }"
                                       "QToolButton:checked { border: 2px solid black; }")
                            .arg(RedOf(color))
                            .arg(GreenOf(color))
                            .arg(BlueOf(color)));
    connect(cell, &QToolButton::clicked, this, [this, i] {
      Select(i);
      emit colorChosen(Color());
    });
    // Cells fill row by row: with 8 columns, cell 10 goes to row 1, column 2.
    layout->addWidget(cell, i / columns, i % columns);
    cells_[static_cast<std::size_t>(i)] = cell;
  }
  (void)rows;
  Select(0);
}

void TColorGrid::Select(int index) {
  selected_ = index;
  // Every cell is set again, so only the selected one stays checked, even after a click toggled a
  // checked cell off.
  for (int i = 0; i < 16; ++i) cells_[static_cast<std::size_t>(i)]->setChecked(i == index);
}

void TColorGrid::SetColor(TColor color) {
  const auto& colors = Colors();
  // Only the low 24 bits are compared; a colour not in the palette selects cell 0.
  const auto found = std::find(colors.begin(), colors.end(), color & 0xFFFFFFu);
  Select(found == colors.end() ? 0 : static_cast<int>(found - colors.begin()));
}

}  // namespace aquarond

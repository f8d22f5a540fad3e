#pragma once
/// The "Map options" dialog: the drawing layers (order, visibility, removal), the background
/// picture brightness, the snap of alter-grid mode and the map colours.

#include <QDialog>
#include <QIcon>
#include <QString>
#include <map>

#include "mapview/MapOptions.h"
#include "options/TColor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace aquarond {

class TGlobalOptions;
class TMapWidget;
class TNetwerk;
class TPaletteGrid;

/// The dialog works on a copy of the settings (TMapOptionsChoice); Apply stores it in the map
/// and the options. Refers to the map and the options (not owned).
class TfrmMapOptions : public QDialog {
  Q_OBJECT
public:
  /// A dialog showing the present settings of the map and the options.
  TfrmMapOptions(TNetwerk& view, TGlobalOptions& options, QWidget* parent = nullptr);

  /// Opens the dialog over the map; on OK applies it and has the map redrawn
  /// (TMapWidget::MapOptionsApplied). A drawing in progress is stopped first.
  static void Edit(TMapWidget& map);

  /// The settings as the dialog shows them now.
  TMapOptionsChoice Choice() const;
  /// Stores Choice() in the map and the options (after OK). The caller redraws.
  void Apply();

private:
  void BuildDrawingPage(QWidget* page);
  void BuildSnapPage(QWidget* page);
  void BuildColorPage(QWidget* page);
  void FillLayerList();
  void MoveSelected(int delta);
  void DeleteSelected();
  void ShowInterval();
  /// Row r of the list (layer drawn last at the top) is entry Count - 1 - r of the choice.
  int EntryOfRow(int row) const;

  TNetwerk& view_;
  TGlobalOptions& options_;
  TMapOptionsChoice choice_;
  /// What the list shows of each layer, taken when the dialog opens.
  struct TLayerRow {
    QString Name;
    QIcon Legend;
    QString Interval;
  };
  std::map<const TTekening*, TLayerRow> rows_;

  QListWidget* layerList_ = nullptr;
  QLabel* intervalLabel_ = nullptr;
  QSpinBox* brightness_ = nullptr;
  QCheckBox* snap_ = nullptr;
  QLineEdit* snapX_ = nullptr;
  QLineEdit* snapY_ = nullptr;
  QComboBox* background_ = nullptr;
  QComboBox* drawing_ = nullptr;
  QComboBox* marking_ = nullptr;
  QComboBox* negative_ = nullptr;
  TPaletteGrid* flowLine_[3] = {nullptr, nullptr, nullptr};
};

/// A grid of the 16 palette colours, 2 columns by 8 rows, with one selected colour.
class TPaletteGrid : public QWidget {
  Q_OBJECT
public:
  /// A grid of the palette's colours with index selected (0 .. 15).
  TPaletteGrid(const TPalette& palette, int selected, QWidget* parent = nullptr);
  /// The selected palette index.
  int Selected() const { return selected_; }
  /// Selects palette index (0 .. 15; others ignored).
  void Select(int index);
  /// Two columns by eight rows of 14-pixel cells.
  QSize sizeHint() const override;

signals:
  /// The user chose a colour.
  void selected(int index);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QRect Cell(int index) const;
  TPalette palette_;
  int selected_ = 0;
};

}  // namespace aquarond

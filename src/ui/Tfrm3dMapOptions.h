#pragma once
/// "3D Viewer Options": the view point, light and centre, the background, the items the viewer
/// shows with their colours, the wells, the radii and the flowline files of the viewer.

#include <QDialog>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "charts/ModelOptions3DMap.h"
#include "charts/Viewer3dScene.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace aquarond {

class TColorGrid;
class TGlobalOptions;
class TModel;
class TNetwerk;
class TPrompt;

/// Works on settings (not owned): colours, radii, widths and added flowlines go into its items
/// at once; the ticks and the values of "&View" reach it through "Apply" and "&OK", which then
/// call OnApply with the view point, light and centre in model coordinates. Filling the dialog
/// clears the set of changed groups. Opens where and on the tab where it was last closed during
/// the run (the options' placement and page).
class Tfrm3dMapOptions : public QDialog {
  Q_OBJECT
public:
  Tfrm3dMapOptions(Map3dOptionsValue& settings, const TViewPositions& positions, const TModel& model,
                   TGlobalOptions& options, TNetwerk* map, TPrompt& prompt, QWidget* parent = nullptr);
  ~Tfrm3dMapOptions() override;

  /// Called by "Apply" and "&OK" after the settings took the dialog's values.
  std::function<void(const TViewPositions&)> OnApply;
  /// Asks the flowline files for "Add Flowline" (the open dialog unless a test sets it).
  std::function<QStringList()> ChooseFlowlineFiles;

  /// The set of changed groups gathered so far (ChangedGroup bits).
  std::uint8_t ChangedGroups() const { return working_.ChangedGroups; }

  /// "Apply": the dialog's values into the settings, then OnApply.
  void Apply();

protected:
  void done(int result) override;

private:
  /// One of the tabs "Geometry", "&Aquifers", "&Heads", "&Extra" or "&Flowlines".
  struct TListPage {
    QListWidget* List = nullptr;
    TColorGrid* Grid = nullptr;
    std::uint8_t Group = 0;  ///< its changed-group bit (0 for geometry)
  };
  QWidget* ViewPage();
  QWidget* ListPage(TListPage& page, int gridColumns, int gridRows);
  QWidget* WellsPage();
  QWidget* FlowlinesPage();
  void FillList(TListPage& page);
  void FillWells();
  void ShowFlowlineItem();
  void AddFlowlines();
  void SetAllTicks(TListPage& page, bool visible);
  /// Number of items of page.
  int ItemCount(const TListPage& page) const;
  /// Item row of page in the shared lists (colours) and in the dialog's copy (ticks).
  visibleItem& SharedItem(const TListPage& page, int row);
  visibleItem& WorkingItem(const TListPage& page, int row);

  Map3dOptionsValue& settings_;
  Map3dOptionsValue working_;  ///< ticks, view values and changed groups until Apply
  const TModel& model_;
  TGlobalOptions& options_;
  TNetwerk* map_;
  TPrompt& prompt_;
  TViewPositions positions_;

  QTabWidget* tabs_ = nullptr;
  std::array<QDoubleSpinBox*, 9> position_{};  ///< view point, light, centre: x, y, z each
  QCheckBox* lightFollows_ = nullptr;
  TColorGrid* background_ = nullptr;
  TListPage geometry_, aquifers_, heads_, extra_, flowlines_;
  QTableWidget* wells_ = nullptr;
  TColorGrid* wellColor_ = nullptr;
  QSpinBox* labelSet_ = nullptr;
  QDoubleSpinBox* wellRadius_ = nullptr;
  QRadioButton* pipes_ = nullptr;
  QRadioButton* lines_ = nullptr;
  QDoubleSpinBox* flowRadius_ = nullptr;
  QDoubleSpinBox* markerRadius_ = nullptr;
  QPushButton* addFlowline_ = nullptr;
  bool filling_ = false;
};

}  // namespace aquarond

#pragma once
/// The dialog "Profile Options": scales, what is drawn, colours and the heads shown.

#include <QDialog>
#include <vector>

#include "options/TColor.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace aquarond {

class TPaletteGrid;
class TPersistentProfile;
class TPrompt;

/// Edits the profile settings. Pages "Scale" (per axis "Automatic scale" with min, max and
/// interval; "Draw" with "Horizontal scale", "Vertical scale", "Label of layers", "Horizontal
/// grid", "Vertical grid"), "Colors" ("Background color", "Axes color": lists of the palette)
/// and "color of heads" ("Head 0" .. "Head N", each with a check box, and a colour grid for the
/// selected head; heads 0, 1 and 2 have colours of their own). OK writes the settings; a field
/// that is no number is named in a message and the dialog stays open.
///
/// Object names: "checkAutoHorizontal", "checkAutoVertical", "editHorizontalMin" ..
/// "editVerticalInterval", "checkValueScale", "checkDistanceScale", "checkLayerLabels",
/// "checkHorizontalGrid", "checkVerticalGrid", "listBackground", "listAxes", "listHeads",
/// "gridHeadColor", "buttonOK", "buttonCancel", "buttonHelp".
class TfrmProfileOptions : public QDialog {
  Q_OBJECT
public:
  /// Help topic of the dialog.
  static constexpr int HelpTopic = 2521;

  /// A dialog over settings (written at OK) for a model of headCount - 1 aquifers, in the
  /// palette's colours.
  TfrmProfileOptions(TPersistentProfile& settings, const TPalette& palette, int aquiferCount,
                     QWidget* parent = nullptr);

  /// The prompt of the messages (not owned); null: Qt message boxes.
  void SetPrompt(TPrompt* prompt) { prompt_ = prompt; }

  /// Reads the fields into the settings and closes; a bad number is reported instead.
  void accept() override;

private:
  void ShowHeadColor();

  TPersistentProfile& settings_;
  TPrompt* prompt_ = nullptr;
  std::vector<int> headColors_;  ///< palette indices of heads 0, 1, 2 while editing
  QCheckBox* autoHorizontal_ = nullptr;
  QCheckBox* autoVertical_ = nullptr;
  QLineEdit* fields_[6] = {};  ///< horizontal min, max, interval; vertical min, max, interval
  QCheckBox* valueScale_ = nullptr;
  QCheckBox* distanceScale_ = nullptr;
  QCheckBox* layerLabels_ = nullptr;
  QCheckBox* horizontalGrid_ = nullptr;
  QCheckBox* verticalGrid_ = nullptr;
  QListWidget* background_ = nullptr;
  QListWidget* axes_ = nullptr;
  QListWidget* heads_ = nullptr;
  TPaletteGrid* headColor_ = nullptr;
};

}  // namespace aquarond

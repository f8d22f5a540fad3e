#pragma once
/// The flowline dialog: direction, file, lines per well, time marks, porosity, maximum time,
/// active label, stopping in the marked area and the thickness (or, in 3-dimensional tracing,
/// the start levels) of a trace.

#include <QDialog>
#include <QString>

#include "flow/TEDrawFlowlines.h"
#include "support/HelpTopics.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace aquarond {

class TPrompt;

/// Captioned "Drawing 2-dimensional flowlines " or "Drawing 3-dimensional flowlines". OK checks
/// the values: an existing file not chosen through "&Browse..." is only replaced after "Flowline
/// file already exists\nReplace existing file?" is answered Yes; a thickness (2-dimensional) or
/// porosity that is not above 0 gives "No valid thickness" or "No valid porosity"; each keeps the
/// dialog open. In 3-dimensional tracing "&Levels" takes the place of the thickness: a relative
/// start depth (0 top .. 1 bottom) or a number of levels. It opens where it was last closed during the program run,
/// with the pointer on OK, and gives the pointer back where it was. Help topic HelpTopic.
class TfrmFlowline : public QDialog {
  Q_OBJECT
public:
  static constexpr int HelpTopic = HelpContext::Flowlines;

  explicit TfrmFlowline(QWidget* parent = nullptr);

  /// Shows the settings. manyLines: the current node has a discharge (else "&n lines" shows 1,
  /// disabled, and the stored number is kept); levelsAllowed: the levels can be chosen (3D);
  /// labelCount: the model's label sets; unit: the length unit; proposed: the proposed file (full
  /// path).
  void Prepare(const TFlowlineSettings& settings, bool threeD, bool manyLines, bool levelsAllowed, int labelCount,
               const QString& unit, const QString& proposed);
  /// The settings the dialog shows, taken over from stored: the logarithmic box makes the time
  /// step negative.
  TFlowlineSettings Settings(const TFlowlineSettings& stored) const;
  /// The file to write (full path).
  QString FileName() const { return fileName_; }

  /// Where the dialog asks and warns (not owned; null: message boxes over the dialog).
  void SetPrompt(TPrompt* prompt) { prompt_ = prompt; }

  /// Checks the values (above); accepts when they are acceptable.
  void accept() override;

protected:
  /// In 3-dimensional tracing, a key released in "&Levels" rounds a value outside 0 .. 1 to a
  /// whole number of levels.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void Browse();
  void UpdateFileControls();

  TPrompt* prompt_ = nullptr;
  bool threeD_ = false;
  bool manyLines_ = false;
  bool browsed_ = false;
  int labelCount_ = 0;
  QString fileName_;
  QPoint pointer_;

  QRadioButton* forward_ = nullptr;
  QRadioButton* backward_ = nullptr;
  QRadioButton* noFile_ = nullptr;
  QRadioButton* shortFile_ = nullptr;
  QRadioButton* flowlineFile_ = nullptr;
  QPushButton* browse_ = nullptr;
  QLabel* fileLabel_ = nullptr;
  QLabel* fileNameLabel_ = nullptr;
  QSpinBox* lines_ = nullptr;
  QLineEdit* timeStep_ = nullptr;
  QCheckBox* logarithmic_ = nullptr;
  QLineEdit* porosity_ = nullptr;
  QLineEdit* maxTime_ = nullptr;
  QSpinBox* label_ = nullptr;
  QCheckBox* stopMarked_ = nullptr;
  QLabel* thicknessLabel_ = nullptr;
  QLineEdit* thickness_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace aquarond

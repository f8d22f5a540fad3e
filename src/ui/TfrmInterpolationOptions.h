#pragma once
/// The "Interpolation options" dialog: the power and the radius of the inverse distance weights
/// and whether only the non-marked areas are filled, with the numbers of nodes concerned.

#include <QDialog>

#include "interpolate/Interpolation.h"
#include "options/TInterpolateOptions.h"
#include "support/HelpTopics.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace aquarond {

class TGlobalOptions;
class TPrompt;

/// Shows the numbers of data nodes and zero-valued nodes (in all, or without the marked nodes
/// while "Interpolation within non-marked area(s) only" is ticked), the power (at most 2) and
/// the maximum radius (its entry enabled while its box is ticked). OK reads the entries with "."
/// as the decimal separator: a text that is no number is reported as "'<text>' is not a valid
/// floating point value", a power above 2 or a negative radius as well, and the dialog stays
/// open. The dialog opens where the small dialogs were last closed (the global options' small
/// forms position) and remembers its place there.
class TfrmInterpolationOptions : public QDialog {
  Q_OBJECT
public:
  /// Help topic of the dialog.
  static constexpr int HelpTopic = HelpContext::InterpolationOptions;

  /// A dialog showing options and counts.
  TfrmInterpolationOptions(const TInterpolateOptions& options, const TInterpolationCounts& counts,
                           QWidget* parent = nullptr);

  /// Shows the dialog modally over parent, placed and remembered through global; on OK options
  /// holds the choices and the answer is true. Messages go to prompt.
  static bool Edit(TInterpolateOptions& options, const TInterpolationCounts& counts, TGlobalOptions& global,
                   QWidget* parent, TPrompt& prompt);

  /// The options as chosen (meaningful after OK).
  const TInterpolateOptions& Options() const { return options_; }
  /// Where the dialog shows its messages (not owned; null: a box over the dialog).
  void SetPrompt(TPrompt* prompt) { prompt_ = prompt; }

  /// OK: reads the entries and closes, or reports the faulty entry and stays open.
  void accept() override;

private:
  void UpdateCounts();
  bool ReadNumber(QLineEdit* edit, double& value);
  void Refuse(QLineEdit* edit, const QString& message);

  TInterpolateOptions options_;
  TInterpolationCounts counts_;
  TPrompt* prompt_ = nullptr;

  QLabel* dataNodes_ = nullptr;
  QLabel* zeroNodes_ = nullptr;
  QCheckBox* nonMarked_ = nullptr;
  QLineEdit* power_ = nullptr;
  QCheckBox* useRadius_ = nullptr;
  QLineEdit* radius_ = nullptr;
};

}  // namespace aquarond

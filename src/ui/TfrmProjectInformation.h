#pragma once
/// The "Project information" dialog: the 14 lines of project information of a new network.

#include <QDialog>
#include <array>
#include <string>

class QLineEdit;
class QPushButton;

namespace aquarond {

/// Modal dialog of 14 rows ("Model name", "Project", ...); "O&K" is enabled only while the
/// model name holds a character other than a blank.
class TfrmProjectInformation : public QDialog {
  Q_OBJECT
public:
  using TLines = std::array<std::string, 14>;
  explicit TfrmProjectInformation(QWidget* parent = nullptr);
  /// The 14 answers, in row order.
  TLines Lines() const;
  /// Asks the user; the answers, or false when cancelled (lines unchanged).
  static bool Ask(QWidget* parent, TLines& lines);

private:
  std::array<QLineEdit*, 14> edits_{};
  QPushButton* ok_ = nullptr;
};

/// The network file name of a model name: without the characters " * . / : < > ? \ and with
/// ".fen"; "untitled.fen" when nothing is left.
std::string NetworkFileNameOf(const std::string& modelName);

}  // namespace aquarond

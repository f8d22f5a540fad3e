#pragma once
/// The first start: with no file given and no recent files, the program offers an example to
/// open or a new network instead of an empty map.

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;

namespace aquarond {

/// An example the program offers: its folder and the file that opens it.
struct TExample {
  QString Title;   ///< the first heading of its README, else the folder's name
  QString Folder;  ///< full path
  QString File;    ///< the project (.fpr), else the model (.fem), else the network (.fen) in it
};

/// Captioned "Welcome to Aquarond": the examples with their titles, "&Open example", "&New
/// network" and "&Empty map". Object names "listExamples", "buttonOpenExample",
/// "buttonNewNetwork", "buttonEmpty".
class TfrmFirstStart : public QDialog {
  Q_OBJECT
public:
  /// What the user chose.
  enum class TChoice { Empty, Example, NewNetwork };

  explicit TfrmFirstStart(const QString& examplesFolder, QWidget* parent = nullptr);

  TChoice Choice() const { return choice_; }
  /// The example chosen (valid with TChoice::Example).
  TExample ChosenExample() const;
  /// Selects the example of a folder name ("polder"); false when there is none.
  bool SelectExample(const QString& folderName);

  /// The examples of a folder: every sub-folder with a file to open, in name order.
  static QList<TExample> FindExamples(const QString& examplesFolder);
  /// The examples delivered with the program: installed beside it
  /// ("../share/aquarond/examples"), else those of the source tree it was built from.
  static QString ExamplesFolder();
  /// Where examples are copied to: "Aquarond examples" in the user's documents folder (or the
  /// folder set for tests).
  static QString CopiesFolder();
  /// Uses another folder for the copies from now on (empty: the documents folder).
  static void SetCopiesFolder(const QString& folder);
  /// Copies the example's folder into copiesFolder (the installed examples are read-only) and
  /// answers the file to open there. A copy made before is kept as the user left it. Throws
  /// TFileError naming the file that could not be copied.
  static QString CopyExample(const TExample& example, const QString& copiesFolder);

private:
  QList<TExample> examples_;
  QListWidget* list_ = nullptr;
  TChoice choice_ = TChoice::Empty;
};

}  // namespace aquarond

/*
 * Backs the welcome dialog: it finds example projects in the subfolders of an examples folder,
 * lists them by title, and records whether the user chose an example, a new network or an empty
 * map. An example is opened from a copy: CopyExample copies its folder's files into a folder under
 * the copies folder. SetCopiesFolder can redirect that folder through state shared by every
 * dialog. ExamplesFolder prefers a folder installed next to the program, then a folder fixed at
 * build time.
 */
#include "TfrmFirstStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "THelpContext.h"
#include "support/Errors.h"
#include "support/HelpTopics.h"

namespace aquarond {

namespace {

// Shared by CopiesFolder and SetCopiesFolder for the whole run of the program.
QString copiesFolder;  // set by SetCopiesFolder; empty: the documents folder

// An example's title is the text of the first line of its README.md when that line starts with "#
// "; for example, "# Two wells" gives "Two wells". Otherwise the title is the folder's own name.
QString TitleOf(const QString& folder) {
  QFile readme(folder + "/README.md");
  if (readme.open(QIODevice::ReadOnly)) {
    const QString first = QString::fromUtf8(readme.readLine()).trimmed();
    if (first.startsWith("# ")) return first.mid(2).trimmed();
  }
  return QFileInfo(folder).fileName();
}

}  // namespace

// Each subfolder, in name order, gives at most one example. The patterns .fpr, .fem and .fen are
// tried in that order, and the first file matching the first pattern that matches anything is
// used. A subfolder with none of them is left out.
QList<TExample> TfrmFirstStart::FindExamples(const QString& examplesFolder) {
  QList<TExample> examples;
  const QDir root(examplesFolder);
  for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QDir folder(root.filePath(name));
    for (const char* pattern : {"*.fpr", "*.fem", "*.fen"}) {
      const QStringList files = folder.entryList({QString::fromLatin1(pattern)}, QDir::Files, QDir::Name);
      if (files.isEmpty()) continue;
      examples.append({TitleOf(folder.path()), folder.path(), folder.filePath(files.first())});
      break;
    }
  }
  return examples;
}

QString TfrmFirstStart::ExamplesFolder() {
  const QString installed =
      QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/aquarond/examples"));
  // The folder ../share/aquarond/examples, relative to the program's folder, is used when it
  // exists.
  if (QFileInfo(installed).isDir()) return QDir::cleanPath(installed);
  return QStringLiteral(AQUAROND_SOURCE_EXAMPLES_DIR);
}

QString TfrmFirstStart::CopiesFolder() {
  if (!copiesFolder.isEmpty()) return copiesFolder;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
      .filePath(QStringLiteral("Aquarond examples"));
}

void TfrmFirstStart::SetCopiesFolder(const QString& folder) { copiesFolder = folder; }

// Copies the files at the top of an example's folder into a folder of the same name under copies,
// then returns the path of the example's file there. Nothing is copied when that file already
// exists, files already in the target are never overwritten, and subfolders are not copied.
// Failures throw TFileError.
QString TfrmFirstStart::CopyExample(const TExample& example, const QString& copies) {
  const QString name = QFileInfo(example.Folder).fileName();
  const QDir target(QDir(copies).filePath(name));
  const QString file = target.filePath(QFileInfo(example.File).fileName());
  // A copy made before holds what the user did with it.
  if (QFileInfo::exists(file)) return file;
  if (!QDir().mkpath(target.path())) throw TFileError("Cannot create the folder " + target.path().toStdString());
  const QDir source(example.Folder);
  for (const QString& entry : source.entryList(QDir::Files, QDir::Name)) {
    const QString to = target.filePath(entry);
    if (QFileInfo::exists(to)) continue;
    if (!QFile::copy(source.filePath(entry), to))
      throw TFileError("Cannot copy " + source.filePath(entry).toStdString() + " to " + to.toStdString());
    // The installed files are read-only; the copy is the user's to change.
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
  }
  return file;
}

// examples_ is filled once, in the initialiser, so the list rows and examples_ share the same
// indices.
TfrmFirstStart::TfrmFirstStart(const QString& examplesFolder, QWidget* parent)
    : QDialog(parent), examples_(FindExamples(examplesFolder)) {
  setObjectName(QStringLiteral("frmFirstStart"));
  setWindowTitle(QStringLiteral("Welcome to Aquarond"));
  SetHelpContext(this, HelpContext::Tutorial);
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      QStringLiteral("Open an example to see what the program does, or start a new network with the grid "
                     "generator.\nAn example is copied to \"%1\" first, so that you can change and save it.\n"
                     "F1 opens the manual with its tutorial.")
          .arg(QDir::toNativeSeparators(CopiesFolder())),
      this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("listExamples"));
  for (const TExample& example : examples_) list_->addItem(example.Title);
  // Without examples, no row is current and the open button is disabled.
  if (!examples_.isEmpty()) list_->setCurrentRow(0);
  layout->addWidget(list_, 1);

  auto* buttons = new QHBoxLayout;
  auto* open = new QPushButton(QStringLiteral("&Open example"), this);
  open->setObjectName(QStringLiteral("buttonOpenExample"));
  open->setEnabled(!examples_.isEmpty());
  open->setDefault(true);
  auto* newNetwork = new QPushButton(QStringLiteral("&New network"), this);
  newNetwork->setObjectName(QStringLiteral("buttonNewNetwork"));
  auto* empty = new QPushButton(QStringLiteral("&Empty map"), this);
  empty->setObjectName(QStringLiteral("buttonEmpty"));
  buttons->addWidget(open);
  buttons->addWidget(newNetwork);
  buttons->addStretch();
  buttons->addWidget(empty);
  layout->addLayout(buttons);

  // Each button, and activating a list item, stores its choice and closes the dialog as accepted.
  const auto choose = [this](TChoice choice) {
    choice_ = choice;
    accept();
  };
  connect(open, &QPushButton::clicked, this, [choose] { choose(TChoice::Example); });
  connect(list_, &QListWidget::itemActivated, this, [choose] { choose(TChoice::Example); });
  connect(newNetwork, &QPushButton::clicked, this, [choose] { choose(TChoice::NewNetwork); });
  connect(empty, &QPushButton::clicked, this, [choose] { choose(TChoice::Empty); });
  resize(520, 360);
}

// Returns an empty TExample when no row is current.
TExample TfrmFirstStart::ChosenExample() const {
  const int row = list_->currentRow();
  return row >= 0 && row < examples_.size() ? examples_.at(row) : TExample{};
}

// Makes current the example whose folder's last name component equals folderName; returns false
// and changes nothing when no example matches.
bool TfrmFirstStart::SelectExample(const QString& folderName) {
  for (int row = 0; row < examples_.size(); ++row)
    if (QFileInfo(examples_.at(row).Folder).fileName() == folderName) {
      list_->setCurrentRow(row);
      return true;
    }
  return false;
}

}  // namespace aquarond

#pragma once
/// The help window: the manual (Markdown pages in one folder) with back, forward, contents and a
/// search over every page, opened at the page and heading of a help context.

#include <QString>
#include <QUrl>
#include <QWidget>
#include <vector>

#include "support/HelpManual.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace aquarond {

class THelpBrowser;

/// Captioned "Aquarond Help". One window serves the whole program: ShowContext creates it at
/// first and later brings it forward at the new topic; a modal dialog that asks for help keeps
/// it usable while the dialog is open. Object names: "helpBrowser", "buttonBack",
/// "buttonForward", "buttonContents", "editSearch", "listResults".
class TfrmHelp : public QWidget {
  Q_OBJECT
public:
  /// Opens the help window at the page and heading of a help context (an unknown context opens
  /// the contents); from is the widget that asks (may be null). Returns the window.
  static TfrmHelp* ShowContext(int context, QWidget* from = nullptr);
  /// The help window while one exists, else null.
  static TfrmHelp* Current();
  /// F1 anywhere in the program opens the help context of the window that has the focus (see
  /// HelpContextAt; a window that names none gets the main window's).
  static void InstallHelpKey();

  /// The folder of the manual: the one set, else the installed manual beside the program
  /// ("../share/aquarond/doc/manual"), else the manual of the source tree it was built from.
  static QString ManualFolder();
  /// Uses another folder for the manual from now on (empty: find it as above).
  static void SetManualFolder(const QString& folder);

  explicit TfrmHelp(QWidget* parent = nullptr);

  /// Shows a page of the manual ("tutorial.md") at the heading of anchor (empty: its top).
  void OpenPage(const QString& page, const QString& anchor = {});
  /// Lists the sections that hold every word of query, best first.
  void Search(const QString& query);

  /// The page and anchor shown.
  QUrl Source() const;
  /// The heading of the anchor shown when it is in sight (THelpBrowser::ShownHeading).
  QString ShownHeading() const;
  THelpBrowser* Browser() const { return browser_; }

private:
  void OpenHit(QListWidgetItem* item);
  void KeepAboveModal(QWidget* from);
  bool eventFilter(QObject* watched, QEvent* event) override;

  THelpBrowser* browser_ = nullptr;
  QLineEdit* search_ = nullptr;
  QListWidget* results_ = nullptr;
  QToolButton* back_ = nullptr;
  QToolButton* forward_ = nullptr;
  std::vector<TManualPage> pages_;  ///< read at the first search
  bool pagesRead_ = false;
  QWidget* modal_ = nullptr;  ///< the modal dialog the window belongs to while it is open (not owned)
};

}  // namespace aquarond

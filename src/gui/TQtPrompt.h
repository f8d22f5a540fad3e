#pragma once
/// The user's side of the file commands in the desktop program: Qt message boxes, file dialogs
/// and a number dialog.

#include <QString>
#include <QStringList>

#include "files/TPrompt.h"

class QWidget;

namespace aquarond {

/// Answers the file commands with modal Qt dialogs over a parent window (not owned, may be
/// null). Texts arrive as UTF-8 with "\n" for a new line.
class TQtPrompt : public TPrompt {
public:
  /// Dialogs over parent.
  explicit TQtPrompt(QWidget* parent = nullptr) : parent_(parent) {}
  /// The window the dialogs belong to from now on.
  void SetParent(QWidget* parent) { parent_ = parent; }

  /// A confirmation box with Yes and No (and Cancel); closing it counts as No (Cancel).
  TAnswer Ask(const std::string& question, TButtons buttons) override;
  /// An error, warning or information box with OK.
  void Show(TMessageKind kind, const std::string& message) override;
  /// The open dialog: an existing file in an existing folder.
  std::optional<std::string> ChooseOpenFile(const TFileDialogRequest& request) override;
  /// The save dialog; it adds the default extension to a name without one and asks before
  /// overwriting.
  std::optional<std::string> ChooseSaveFile(const TFileDialogRequest& request) override;
  /// A whole number in minimum .. maximum.
  std::optional<int> AskInteger(const std::string& title, const std::string& label, int minimum, int maximum,
                                int proposed) override;

  /// The name filters of a dialog filter "Text (*.a)|*.a;*.b|...": one "Text (*.a *.b)" per
  /// pair, the patterns taken from the pattern part (a text's own pattern list is replaced) and
  /// "*.*" written "*" so that names without a point are listed too.
  static QStringList NameFilters(const std::string& filter);

private:
  std::optional<std::string> ChooseFile(const TFileDialogRequest& request, bool save);

  QWidget* parent_ = nullptr;
};

/// Shows text through prompt, or in a Qt message box over parent when there is no prompt.
void ShowMessage(TPrompt* prompt, QWidget* parent, TMessageKind kind, const QString& text);

}  // namespace aquarond

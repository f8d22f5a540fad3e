/*
 * Turns the file commands' requests into modal Qt dialogs over parent_: confirmation and message
 * boxes, one file dialog shared by open and save, and an integer dialog. ChooseFile converts the
 * request's pipe-separated filter through NameFilters and then picks the filter at the request's
 * 1-based index from that result, so the order of pairs in the filter decides which index selects
 * which entry. ShowMessage falls back to a temporary TQtPrompt when the caller passes no prompt.
 */
#include "TQtPrompt.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "THelpContext.h"

namespace aquarond {

TAnswer TQtPrompt::Ask(const std::string& question, TButtons buttons) {
  QMessageBox box(QMessageBox::Question, "Confirm", QString::fromStdString(question),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  // Cancel becomes the Escape button only when three buttons are asked for; with two, Escape and
  // closing the box answer No.
  if (buttons == TButtons::YesNoCancel) {
    box.addButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setEscapeButton(QMessageBox::No);
  }
  box.setDefaultButton(QMessageBox::Yes);
  // Any result other than Yes or No, Cancel included, lands in default and is mapped by the button
  // set.
  switch (box.exec()) {
    case QMessageBox::Yes: return TAnswer::Yes;
    case QMessageBox::No: return TAnswer::No;
    default: return buttons == TButtons::YesNoCancel ? TAnswer::Cancel : TAnswer::No;
  }
}

void TQtPrompt::Show(TMessageKind kind, const std::string& message) {
  const QString text = QString::fromStdString(message);
  switch (kind) {
    case TMessageKind::Error: QMessageBox::critical(parent_, "Error", text); break;
    case TMessageKind::Warning: QMessageBox::warning(parent_, "Warning", text); break;
    case TMessageKind::Information: QMessageBox::information(parent_, "Information", text); break;
  }
}

QStringList TQtPrompt::NameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList filters;
  // Parts are taken in pairs of text and patterns; an odd last part has no patterns and is
  // dropped. Example: "Pictures (*.bmp)|*.bmp;*.png|All (*.*)|*.*" gives "Pictures (*.bmp *.png)"
  // and "All (*)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts.at(i).trimmed();
    // A trailing parenthesised list in the text is cut off, because the patterns are taken from
    // the next part instead.
    if (text.endsWith(')')) {
      const qsizetype open = text.lastIndexOf('(');
      if (open >= 0) text = text.left(open).trimmed();
    }
    QStringList patterns = parts.at(i + 1).split(';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns)
      if (pattern == "*.*") pattern = "*";
    filters << text + " (" + patterns.join(' ') + ")";
  }
  return filters;
}

std::optional<std::string> TQtPrompt::ChooseFile(const TFileDialogRequest& request, bool save) {
  QFileDialog dialog(parent_, QString::fromStdString(request.Title), QString::fromStdString(request.InitialDir));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // F1 in the dialog opens its help.
  if (request.HelpContext != 0) SetHelpContext(&dialog, request.HelpContext);
  const QStringList filters = NameFilters(request.Filter);
  dialog.setNameFilters(filters);
  // FilterIndex counts from 1; a value out of range leaves the dialog's own choice of filter.
  if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
    dialog.selectNameFilter(filters.at(request.FilterIndex - 1));
  // mid(1) drops the first character, so a DefaultExt of ".txt" becomes the suffix "txt".
  if (!request.DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.DefaultExt).mid(1));
  // A proposed name with wildcards only says which files to show; the filter does that already.
  const QString proposed = QString::fromStdString(request.FileName);
  if (!proposed.isEmpty() && !proposed.contains('*') && !proposed.contains('?')) dialog.selectFile(proposed);
  // A cancelled dialog and an accepted one without a file both give no answer.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst().toStdString();
}

std::optional<std::string> TQtPrompt::ChooseOpenFile(const TFileDialogRequest& request) {
  return ChooseFile(request, false);
}

std::optional<std::string> TQtPrompt::ChooseSaveFile(const TFileDialogRequest& request) {
  return ChooseFile(request, true);
}

std::optional<int> TQtPrompt::AskInteger(const std::string& title, const std::string& label, int minimum, int maximum,
                                         int proposed) {
  bool ok = false;
  const int value = QInputDialog::getInt(parent_, QString::fromStdString(title), QString::fromStdString(label),
                                         proposed, minimum, maximum, 1, &ok);
  if (!ok) return std::nullopt;
  return value;
}

void ShowMessage(TPrompt* prompt, QWidget* parent, TMessageKind kind, const QString& text) {
  if (prompt) {
    prompt->Show(kind, text.toStdString());
  } else {
    // A temporary prompt over parent, used only for this one message.
    TQtPrompt(parent).Show(kind, text.toStdString());
  }
}

}  // namespace aquarond

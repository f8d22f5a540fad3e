/*
 * Builds a dialog that shows the model's title, node, element and aquifer counts and x/y extent as
 * read-only labels, followed by one line edit per header line from 1 up to HeaderLineCount - 1.
 * The edits are kept in lines_ so that Apply can compare them with model.Header afterwards. OK
 * runs accept, which applies the edits before closing; Cancel leaves the header untouched. Edit
 * runs the whole exchange modally and reports changed_.
 */
#include "TfrmModelInformation.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <string>

#include "THelpContext.h"
#include "model/TRegistryLink.h"
#include "support/HelpTopics.h"
#include "support/NumberText.h"

namespace aquarond {

namespace {

/// Row captions of information lines 0 .. 14 (line 0 is not edited; 6 .. 10 continue the
/// remarks of line 5).
constexpr const char* LineCaptions[HeaderLineCount] = {
    "", "Model name", "Project", "Location",     "Date", "Remarks", "", "",
    "", "",           "",        "Investigator", "Date", "Remarks", ""};

/// The title of a model: header line 0 after the fixed start.
QString TitleOf(const TModel& model) {
  const std::string& line = model.Header[0];
  const std::string start = ModelHeaderStart;
  // rfind(start, 0) only tests for a prefix at position 0. A line that does not begin with the
  // start is used whole, and in both cases the result is trimmed.
  return QString::fromStdString(line.rfind(start, 0) == 0 ? line.substr(start.size()) : line).trimmed();
}

QString Extent(double low, double high) {
  return QString::fromStdString(FormatFixed(low, 3)) + " .. " + QString::fromStdString(FormatFixed(high, 3));
}

}  // namespace

TfrmModelInformation::TfrmModelInformation(TModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowTitle(QStringLiteral("Model information"));
  setObjectName(QStringLiteral("frmModelInformation"));
  SetHelpContext(this, HelpContext::ModelInformation);
  auto* layout = new QVBoxLayout(this);

  auto* size = new QGroupBox(this);
  auto* sizeForm = new QFormLayout(size);
  // Each value becomes a mouse-selectable label, so its text can be copied but not edited.
  const auto addValue = [&](const char* caption, const char* name, const QString& value) {
    auto* label = new QLabel(value, size);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sizeForm->addRow(QString::fromLatin1(caption), label);
  };
  addValue("Title", "labelTitle", TitleOf(model));
  addValue("Nodes", "labelNodes", QString::number(model.NodeCount()));
  addValue("Elements", "labelElements", QString::number(model.ElementCount));
  addValue("Aquifers", "labelAquifers", QString::number(model.LayerCount()));
  addValue("x", "labelExtentX", Extent(model.XMin, model.XMax));
  addValue("y", "labelExtentY", Extent(model.YMin, model.YMax));
  layout->addWidget(size);

  auto* linesForm = new QFormLayout;
  for (int i = 1; i < HeaderLineCount; ++i) {
    auto* edit = new QLineEdit(QString::fromStdString(model.Header[static_cast<std::size_t>(i)]), this);
    edit->setObjectName(QStringLiteral("editLine%1").arg(i));
    // Puts the cursor at the start, so a long line shows its beginning rather than its end.
    edit->setCursorPosition(0);
    linesForm->addRow(QString::fromLatin1(LineCaptions[i]), edit);
    lines_[static_cast<std::size_t>(i)] = edit;
  }
  layout->addLayout(linesForm);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(480, sizeHint().height());
}

bool TfrmModelInformation::Apply() {
  bool changed = false;
  for (int i = 1; i < HeaderLineCount; ++i) {
    std::string& line = model_.Header[static_cast<std::size_t>(i)];
    // An empty information line is kept as a single blank.
    // A pasted line break would split the line in the model file: it becomes a blank.
    QString edited = lines_[static_cast<std::size_t>(i)]->text();
    // The CR LF pair is replaced first, so a Windows line break becomes one blank rather than two.
    edited.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
    const std::string text = edited.isEmpty() ? std::string(1, ' ') : edited.toStdString();
    // A stored empty line and an emptied field both mean a blank line, so that pair is not a
    // change. Otherwise the text is compared exactly, so "abc " differs from "abc".
    if (text == line || (text == " " && line.empty())) continue;
    line = text;
    changed = true;
  }
  // Raises at most one modified flag per Apply, however many lines differ, and none when the model
  // has no registry link.
  if (changed && model_.RegistryLink() != nullptr) model_.RegistryLink()->MarkFileModified({TFileKind::Model, 0, 0});
  // Accumulates over repeated Apply calls, so a later Apply that finds nothing new does not clear
  // it.
  changed_ = changed_ || changed;
  return changed;
}

void TfrmModelInformation::accept() {
  Apply();
  QDialog::accept();
}

bool TfrmModelInformation::Edit(TModel& model, QWidget* parent) {
  TfrmModelInformation dialog(model, parent);
  // The result of exec is ignored: after Cancel, Apply never ran and changed_ is still false.
  dialog.exec();
  return dialog.changed_;
}

}  // namespace aquarond

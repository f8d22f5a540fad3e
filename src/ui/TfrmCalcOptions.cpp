/*
 * A modal window that mirrors a TCalcOptionsForm in Qt controls. Every user action on the
 * "Options" page writes into form_ or calls one of its methods, then ShowForm copies the whole
 * form state back into the controls. The showing_ flag keeps those copies from firing the handlers
 * again. The batch page edits form_.BatchText with a first-word highlighter and two word lists
 * that insert text at the caret. OK and Calculate store only when form_.Check finds no wrong
 * field. The window's placement is restored from the form on opening and written back into it
 * before each store.
 */
#include "TfrmCalcOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QSyntaxHighlighter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "TDocument.h"
#include "THelpContext.h"
#include "TfrmHelp.h"
#include "files/TPrompt.h"
#include "options/TCalcOptions.h"
#include "support/HelpTopics.h"

namespace aquarond {

namespace {

/// Colours a command word at the start of a batch line, as the interpreter will read it.
class TBatchHighlighter : public QSyntaxHighlighter {
public:
  // A bold yellow foreground marks a recognised command word against the editor's dark blue
  // background.
  explicit TBatchHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    command_.setForeground(QColor(255, 255, 96));
    command_.setFontWeight(QFont::Bold);
  }

protected:
  // Called once per text block, that is, per line. The start and end indices bracket the first run
  // of non-space characters. For example, in "  Steady 1" start becomes 2 and end becomes 8, so
  // only "Steady" is tested.
  void highlightBlock(const QString& text) override {
    int start = 0;
    while (start < text.size() && text[start].isSpace()) ++start;
    int end = start;
    while (end < text.size() && !text[end].isSpace()) ++end;
    // The end > start check skips empty or all-blank lines. Only a word that CommandIndex accepts
    // (an index of 0 or more) is coloured, and later words on the line are never coloured.
    if (end > start && TCalcOptions::CommandIndex(text.mid(start, end - start).toStdString()) >= 0)
      setFormat(start, end - start, command_);
  }

private:
  QTextCharFormat command_;
};

// Converts the form's std::string fields for Qt through QString::fromStdString, which reads them
// as UTF-8.
QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TfrmCalcOptions::TfrmCalcOptions(TDocument& document, TCalcOptionsPage page, QWidget* parent)
    : QDialog(parent), document_(document), form_(document.Options(), document.FileInOut()) {
  setObjectName("CalcOptionsWindow");
  setWindowTitle("Calculation options");
  setModal(true);
  // The form is opened on the requested page before any control exists; the later ShowForm shows
  // that opened state.
  form_.Open(page);

  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->addTab(BuildOptionsPage(), "Options");
  pages_->addTab(BuildBatchPage(), "Batch-file editor");
  layout->addWidget(pages_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* calculate = new QPushButton("C&alculate", this);
  auto* ok = new QPushButton("&OK", this);
  auto* cancel = new QPushButton("&Cancel", this);
  auto* help = new QPushButton("&Help", this);
  // With auto-default off, Enter does not press whichever button has focus; only OK is the
  // default.
  for (QPushButton* button : {calculate, ok, cancel, help}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  ok->setDefault(true);
  layout->addLayout(buttons);
  connect(calculate, &QPushButton::clicked, this, &TfrmCalcOptions::CalculateClicked);
  connect(ok, &QPushButton::clicked, this, &TfrmCalcOptions::OkClicked);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, &TfrmCalcOptions::ShowHelp);

  // editor_ exists only after BuildBatchPage. Filling it fires textChanged, which writes the same
  // text back into form_.BatchText.
  editor_->setPlainText(Text(form_.BatchText));
  editor_->moveCursor(QTextCursor::Start);
  // The tab is chosen before currentChanged is connected, so choosing the starting page does not
  // call TurnToPage a second time.
  pages_->setCurrentIndex(page == TCalcOptionsPage::Options ? 0 : 1);
  // On each tab switch, the form learns the page, the controls are refreshed, and the help context
  // follows the page.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    form_.TurnToPage(index == 0 ? TCalcOptionsPage::Options : TCalcOptionsPage::BatchEditor);
    ShowForm();
    SetHelpContext(this, form_.HelpContext());
  });
  SetHelpContext(this, form_.HelpContext());
  ShowForm();
  // Placement is applied after the layout is built, so sizeHint already covers every control.
  ApplyPlacement();
  if (page == TCalcOptionsPage::BatchEditor) editor_->setFocus();
}

// Messages and file dialogs go through the document's file in/out prompt.
TPrompt& TfrmCalcOptions::Prompt() { return document_.FileInOut().Prompt(); }

// --- the pages ------------------------------------------------------------------------------------------

QWidget* TfrmCalcOptions::BuildOptionsPage() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);

  auto* left = new QVBoxLayout;
  auto* kind = new QGroupBox("Calculation", page);
  auto* kindLayout = new QVBoxLayout(kind);
  steady_ = new QRadioButton("&Steady state", kind);
  transient_ = new QRadioButton("&Transient", kind);
  phreatic_ = new QCheckBox("&Phreatic top aquifer", kind);
  kindLayout->addWidget(steady_);
  kindLayout->addWidget(transient_);
  kindLayout->addWidget(phreatic_);
  left->addWidget(kind);

  auto* undo = new QGroupBox("Undo", page);
  auto* undoLayout = new QVBoxLayout(undo);
  undoEnabled_ = new QCheckBox("U&ndo enabled", undo);
  undoLast_ = new QPushButton("&Undo last calculation", undo);
  undoLast_->setAutoDefault(false);
  undoLayout->addWidget(undoEnabled_);
  undoLayout->addWidget(undoLast_);
  left->addWidget(undo);

  auto* log = new QGroupBox("Log", page);
  auto* logLayout = new QVBoxLayout(log);
  saveLog_ = new QCheckBox("Save &log file", log);
  logName_ = new QLineEdit(log);
  logName_->setObjectName("LogFileName");
  browse_ = new QPushButton("&Browse...", log);
  browse_->setAutoDefault(false);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(logName_, 1);
  nameRow->addWidget(browse_);
  logLayout->addWidget(saveLog_);
  logLayout->addLayout(nameRow);
  left->addWidget(log);
  left->addStretch(1);
  layout->addLayout(left, 1);

  auto* solver = new QGroupBox("Iteration", page);
  auto* fields = new QFormLayout(solver);
  // Both iteration fields get the same range, taken from the form's limits.
  const auto iterationBox = [solver](const char* name) {
    auto* box = new QSpinBox(solver);
    box->setObjectName(name);
    box->setRange(TCalcOptionsForm::MinimumIterations, TCalcOptionsForm::MaximumIterations);
    return box;
  };
  minIterations_ = iterationBox("MinIterations");
  maxIterations_ = iterationBox("MaxIterations");
  relax_ = new QLineEdit(solver);
  relax_->setObjectName("Relax");
  error_ = new QLineEdit(solver);
  error_->setObjectName("Error");
  m3Error_ = new QLineEdit(solver);
  m3Error_->setObjectName("M3Error");
  fields->addRow("M&inimum iterations", minIterations_);
  fields->addRow("M&aximum iterations", maxIterations_);
  fields->addRow("&Relaxation factor", relax_);
  fields->addRow("&Error of heads", error_);
  fields->addRow("&Water balance error", m3Error_);
  layout->addWidget(solver, 1, Qt::AlignTop);

  // toggled fires for the button turned off as well as the one turned on. Reacting only to "on"
  // handles each click once, and showing_ ignores the setChecked calls made by ShowForm.
  connect(steady_, &QRadioButton::toggled, this, [this](bool on) {
    if (showing_ || !on) return;
    form_.ChooseSteady(true);
    ShowForm();
  });
  connect(transient_, &QRadioButton::toggled, this, [this](bool on) {
    if (showing_ || !on) return;
    form_.ChooseSteady(false);
    ShowForm();
  });
  connect(phreatic_, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_) form_.PhreaticChecked = on;
  });
  // valueChanged only copies the number. The form settles the pair in LeaveIterationField when
  // editing finishes, after which the controls are redrawn from it.
  connect(minIterations_, &QSpinBox::valueChanged, this, [this](int value) {
    if (!showing_) form_.MinIterations = value;
  });
  connect(maxIterations_, &QSpinBox::valueChanged, this, [this](int value) {
    if (!showing_) form_.MaxIterations = value;
  });
  for (QSpinBox* box : {minIterations_, maxIterations_}) {
    connect(box, &QSpinBox::editingFinished, this, [this] {
      form_.LeaveIterationField();
      ShowForm();
    });
  }
  // textEdited fires only for user edits, never for setText in ShowForm, so these handlers need no
  // showing_ check.
  connect(relax_, &QLineEdit::textEdited, this, [this](const QString& text) { form_.RelaxText = text.toStdString(); });
  connect(error_, &QLineEdit::textEdited, this, [this](const QString& text) { form_.ErrorText = text.toStdString(); });
  connect(m3Error_, &QLineEdit::textEdited, this,
          [this](const QString& text) { form_.M3ErrorText = text.toStdString(); });
  connect(undoEnabled_, &QCheckBox::toggled, this, [this](bool on) {
    if (showing_) return;
    form_.SetUndoEnabled(on);
    ShowForm();
  });
  // The form decides what an undo request does; ShowForm then reflects it, for example in the
  // button's enabled state.
  connect(undoLast_, &QPushButton::clicked, this, [this] {
    form_.RequestUndo();
    ShowForm();
  });
  connect(saveLog_, &QCheckBox::toggled, this, [this](bool on) {
    if (showing_) return;
    form_.SetSaveLog(on);
    ShowForm();
  });
  // Typed names go straight to the form without redrawing, so the caret stays where the user is
  // typing.
  connect(logName_, &QLineEdit::textEdited, this,
          [this](const QString& text) { form_.SetLogFileName(text.toStdString()); });
  connect(browse_, &QPushButton::clicked, this, &TfrmCalcOptions::Browse);
  return page;
}

QWidget* TfrmCalcOptions::BuildBatchPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);

  auto* tools = new QHBoxLayout;
  auto* open = new QToolButton(page);
  open->setObjectName("OpenBatchFile");
  open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  open->setToolTip("Open a batch file");
  auto* save = new QToolButton(page);
  save->setObjectName("SaveBatchFile");
  save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  save->setToolTip("Save a batch file ");
  auto* font = new QPushButton("Font...", page);
  font->setAutoDefault(false);
  tools->addWidget(open);
  tools->addWidget(save);
  tools->addWidget(font);
  tools->addStretch(1);
  layout->addLayout(tools);

  auto* row = new QHBoxLayout;
  editor_ = new QPlainTextEdit(page);
  editor_->setObjectName("BatchEditor");
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab is typed into the batch text instead of moving focus.
  editor_->setTabChangesFocus(false);  // tab characters are typed
  editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // White text on dark blue; a selection inverts those two colours.
  QPalette colours = editor_->palette();
  colours.setColor(QPalette::Base, QColor(0, 0, 168));
  colours.setColor(QPalette::Text, Qt::white);
  colours.setColor(QPalette::Highlight, Qt::white);
  colours.setColor(QPalette::HighlightedText, QColor(0, 0, 168));
  editor_->setPalette(colours);
  // A right click raises customContextMenuRequested, which EditorMenu turns into the menu built by
  // CreateEditorMenu.
  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The highlighter takes the editor's document as its QObject parent, so the document owns it and
  // no pointer to it is kept.
  new TBatchHighlighter(editor_->document());
  row->addWidget(editor_, 1);

  commands_ = new QListWidget(page);
  commands_->setObjectName("CommandWords");
  for (std::string_view word : TCalcOptions::EditorCommandWords) commands_->addItem(Text(std::string(word)));
  items_ = new QListWidget(page);
  items_->setObjectName("ItemWords");
  // Both lists get one width: the width of the text "Anisotropy" plus 40 pixels.
  for (QListWidget* list : {commands_, items_}) list->setFixedWidth(fontMetrics().horizontalAdvance("Anisotropy") + 40);
  // The item list stays hidden until a command with item words is chosen.
  items_->hide();
  row->addWidget(commands_);
  row->addWidget(items_);
  layout->addLayout(row, 1);

  connect(open, &QToolButton::clicked, this, &TfrmCalcOptions::OpenBatchFile);
  connect(save, &QToolButton::clicked, this, &TfrmCalcOptions::SaveBatchFile);
  connect(font, &QPushButton::clicked, this, &TfrmCalcOptions::ChooseFont);
  // Every edit copies the whole editor text into the form, so Store and a run see what is on
  // screen.
  connect(editor_, &QPlainTextEdit::textChanged, this,
          [this] { form_.BatchText = editor_->toPlainText().toStdString(); });
  connect(editor_, &QPlainTextEdit::customContextMenuRequested, this, &TfrmCalcOptions::EditorMenu);
  // ShowItemWords ignores the row argument and reads the current item itself.
  connect(commands_, &QListWidget::currentRowChanged, this, &TfrmCalcOptions::ShowItemWords);
  connect(commands_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { InsertWord(item->text(), {}); });
  // An item word is inserted together with the command currently chosen in the first list, or an
  // empty command when none is.
  connect(items_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const QListWidgetItem* command = commands_->currentItem();
    InsertWord(item->text(), command ? command->text() : QString());
  });
  return page;
}

// --- the form's state in the controls ------------------------------------------------------------------

void TfrmCalcOptions::ShowForm() {
  // While showing_ is set, the toggled and valueChanged handlers return early, so filling the
  // controls does not write back into the form.
  showing_ = true;
  // Both radio buttons are set explicitly, so the display is right whichever one ShowForm checks
  // first.
  steady_->setChecked(form_.Steady);
  transient_->setChecked(!form_.Steady);
  transient_->setEnabled(form_.TransientEnabled);
  phreatic_->setChecked(form_.PhreaticChecked);
  phreatic_->setEnabled(form_.PhreaticEnabled);
  minIterations_->setValue(form_.MinIterations);
  maxIterations_->setValue(form_.MaxIterations);
  relax_->setText(Text(form_.RelaxText));
  error_->setText(Text(form_.ErrorText));
  m3Error_->setText(Text(form_.M3ErrorText));
  undoEnabled_->setChecked(form_.UndoEnabled);
  undoLast_->setEnabled(form_.UndoButtonEnabled);
  saveLog_->setChecked(form_.SaveLog);
  saveLog_->setEnabled(form_.SaveLogEnabled);
  logName_->setText(Text(form_.LogFileName));
  // The log-name field and its "Browse..." button are shown or hidden together.
  logName_->setVisible(form_.LogNameVisible);
  browse_->setVisible(form_.LogNameVisible);
  showing_ = false;
}

void TfrmCalcOptions::ShowItemWords() {
  // The list is refilled from scratch; with no command chosen it is simply hidden.
  items_->clear();
  const QListWidgetItem* command = commands_->currentItem();
  if (command == nullptr) {
    items_->hide();
    return;
  }
  for (const std::string& word : TCalcOptionsForm::ItemWords(command->text().toStdString(), form_.CalcOptions()))
    items_->addItem(Text(word));
  // A command whose ItemWords list is empty leaves the second list hidden.
  items_->setVisible(items_->count() > 0);
}

void TfrmCalcOptions::InsertWord(const QString& word, const QString& command) {
  // The form decides the exact text to type from the word, its command, and whether the editor is
  // empty, so layout rules such as separators stay in one place.
  const std::string typed =
      TCalcOptionsForm::WordInsertion(editor_->document()->isEmpty(), word.toStdString(), command.toStdString());
  // insertText replaces any selection and leaves the caret after the inserted text.
  editor_->textCursor().insertText(Text(typed));
  editor_->setFocus();
}

// --- storing and running ----------------------------------------------------------------------------------

bool TfrmCalcOptions::Store() {
  // Check returns a message only when a field is wrong. Nothing is stored then, and the window
  // stays open.
  if (const std::optional<std::string> wrong = form_.Check()) {
    Prompt().Show(TMessageKind::Error, *wrong);
    return false;
  }
  // The placement is written into form_ first, so StoreCalcOptions saves it along with the
  // options.
  RememberPlacement();
  document_.StoreCalcOptions(form_);
  ShowForm();
  return true;
}

void TfrmCalcOptions::OkClicked() {
  if (Store()) accept();
}

void TfrmCalcOptions::CalculateClicked() {
  // The form is prepared before storing, and the controls are shown again so that what preparation
  // changed is visible, even when Store then refuses.
  form_.PrepareCalculation();
  ShowForm();
  if (!Store()) return;
  // Without a RunCalculation callback, "C&alculate" only stores.
  if (RunCalculation) RunCalculation(this);
  if (form_.AfterCalculation()) {
    reject();  // the run left no model to set options for
    return;
  }
  // The window stays open, showing whatever state the run left in the form.
  ShowForm();
}

// --- files -----------------------------------------------------------------------------------------------

void TfrmCalcOptions::Browse() {
  // QFileInfo splits the current text into the file name and the folder proposed in the save
  // dialog.
  const QFileInfo current(logName_->text());
  TFileDialogRequest request;
  request.Title = "Save calculation log file";
  request.Filter = "Calculation log file|*.log|All files|*.*";
  request.FileName = current.fileName().toStdString();
  // An empty log name gives the dialog no starting folder.
  if (!logName_->text().isEmpty()) request.InitialDir = current.absolutePath().toStdString();
  if (const std::optional<std::string> chosen = Prompt().ChooseSaveFile(request)) {
    form_.SetLogFileName(*chosen);
    ShowForm();
  }
}

void TfrmCalcOptions::OpenBatchFile() {
  // The form reports false when no batch file was opened, and the editor keeps its text.
  if (!form_.OpenBatchFile()) return;
  editor_->setPlainText(Text(form_.BatchText));
  editor_->moveCursor(QTextCursor::Start);
  // BatchFileOpened is called only after the editor shows the new text.
  if (BatchFileOpened) BatchFileOpened();
}

void TfrmCalcOptions::SaveBatchFile() {
  // The editor text is taken right before saving, so the file receives exactly what is on screen.
  form_.BatchText = editor_->toPlainText().toStdString();
  form_.SaveBatchFile();
}

void TfrmCalcOptions::ChooseFont() {
  bool chosen = false;
  // A cancelled font dialog reports false through chosen, and the current font stays.
  const QFont font = QFontDialog::getFont(&chosen, editor_->font(), this, "Font");
  if (chosen) editor_->setFont(font);
}

std::unique_ptr<QMenu> TfrmCalcOptions::CreateEditorMenu() {
  // The menu has this window as its Qt parent but is owned by the returned unique_ptr.
  // EditorMenu's temporary is deleted once exec returns.
  auto menu = std::make_unique<QMenu>(this);
  const bool selection = editor_->textCursor().hasSelection();
  menu->addAction("&Open", this, &TfrmCalcOptions::OpenBatchFile);
  menu->addAction("&Save", this, &TfrmCalcOptions::SaveBatchFile);
  menu->addAction("Font...", this, &TfrmCalcOptions::ChooseFont);
  menu->addSeparator();
  menu->addAction("Cu&t", editor_, &QPlainTextEdit::cut)->setEnabled(selection);
  menu->addAction("&Copy", editor_, &QPlainTextEdit::copy)->setEnabled(selection);
  // Paste is enabled only when the clipboard holds text at the moment the menu is built.
  menu->addAction("&Paste", editor_, &QPlainTextEdit::paste)->setEnabled(!QApplication::clipboard()->text().isEmpty());
  // Delete removes the selection through the editor's cursor, with no clipboard change.
  menu->addAction("&Delete", this, [this] { editor_->textCursor().removeSelectedText(); })->setEnabled(selection);
  menu->addSeparator();
  menu->addAction("Select &All", editor_, &QPlainTextEdit::selectAll);
  return menu;
}

void TfrmCalcOptions::EditorMenu(const QPoint& position) {
  // exec blocks until the menu closes. The click position arrives in viewport coordinates and is
  // mapped to the screen.
  CreateEditorMenu()->exec(editor_->viewport()->mapToGlobal(position));
}

// Help opens the topic of the page the form is on now.
void TfrmCalcOptions::ShowHelp() { TfrmHelp::ShowContext(form_.HelpContext(), this); }

// --- placement -------------------------------------------------------------------------------------------

void TfrmCalcOptions::ApplyPlacement() {
  const TWindowPlacement& place = form_.Placement;
  // A stored width or height of 0 means no placement was remembered, so the test below leaves the
  // default geometry.
  const QRect bounds(place.Left, place.Top, place.Width, place.Height);
  // A place on a screen that is no longer there is not used: the modal window could not be reached.
  if (place.Width > 0 && place.Height > 0 && QGuiApplication::screenAt(bounds.center()) != nullptr) {
    // The stored size is grown to at least sizeHint so the controls are not clipped. For example,
    // a stored 300x200 with a hint of 520x400 opens at 520x400 at the stored position.
    const QSize needed = sizeHint();
    setGeometry(bounds.x(), bounds.y(), std::max(bounds.width(), needed.width()),
                std::max(bounds.height(), needed.height()));
  }
  // The maximized state is applied even when the stored rectangle was not used.
  if (place.State == TWindowState::Maximized) setWindowState(Qt::WindowMaximized);
}

void TfrmCalcOptions::RememberPlacement() {
  // When maximized, the normal geometry is remembered, so restoring later gives back the
  // unmaximized size.
  const QRect bounds = isMaximized() ? normalGeometry() : geometry();
  form_.Placement = TWindowPlacement{bounds.x(), bounds.y(), bounds.width(), bounds.height(),
                                     isMaximized() ? TWindowState::Maximized : TWindowState::Normal};
}

}  // namespace aquarond

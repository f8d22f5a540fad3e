#include "TfrmMain.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include "TDocument.h"
#include "TNetworkView.h"
#include "TfrmAquifers.h"
#include "TfrmCalculation.h"
#include "calc/run/TECalculate.h"
#include "files/TPrompt.h"
#include "support/NumberText.h"

namespace aquarond {

/// The window's prompt: errors go to the window's ErrorReporter, everything else to the prompt
/// of the moment (the document's dialogs or one a test set).
class TfrmMain::TWindowPrompt : public TPrompt {
public:
  TWindowPrompt(TfrmMain& window, TPrompt& target) : window_(window), target_(&target) {}
  void SetTarget(TPrompt& target) { target_ = &target; }
  TPrompt& Target() const { return *target_; }

  TAnswer Ask(const std::string& question, TButtons buttons) override { return target_->Ask(question, buttons); }
  void Show(TMessageKind kind, const std::string& message) override {
    if (kind == TMessageKind::Error && window_.ErrorReporter)
      window_.ErrorReporter(QString::fromStdString(message));
    else
      target_->Show(kind, message);
  }
  std::optional<std::string> ChooseOpenFile(const TFileDialogRequest& request) override {
    return target_->ChooseOpenFile(request);
  }
  std::optional<std::string> ChooseSaveFile(const TFileDialogRequest& request) override {
    return target_->ChooseSaveFile(request);
  }
  std::optional<int> AskInteger(const std::string& title, const std::string& label, int minimum, int maximum,
                                int proposed) override {
    return target_->AskInteger(title, label, minimum, maximum, proposed);
  }

private:
  TfrmMain& window_;
  TPrompt* target_;
};

TfrmMain::TfrmMain(TDocument& document, QWidget* parent) : QMainWindow(parent), document_(document) {
  setObjectName("frmMain");
  setWindowTitle("Aquarond");
  view_ = new TNetworkView(document_.Model(), this);
  view_->setObjectName("networkView");
  setCentralWidget(view_);
  status_ = new QLabel(this);
  status_->setObjectName("statusModel");
  statusBar()->addWidget(status_, 1);

  document_.Dialogs().SetParent(this);
  prompt_ = std::make_unique<TWindowPrompt>(*this, document_.Dialogs());
  document_.FileInOut().SetPrompt(*prompt_);

  QMenu* files = menuBar()->addMenu("&Files");
  QAction* open = files->addAction("&Open...", this, &TfrmMain::OpenFromDialog);
  open->setShortcut(QKeySequence::Open);
  QAction* saveAll = files->addAction("Save  a&ll", this, &TfrmMain::SaveAll);
  saveAll->setShortcut(QKeySequence::Save);
  files->addAction("Save &as...", this, &TfrmMain::SaveAllAs);
  files->addSeparator();
  QAction* quit = files->addAction("&Exit", this, &QWidget::close);
  quit->setShortcut(QKeySequence::Quit);

  QMenu* calculate = menuBar()->addMenu("&Calculate");
  calculate->addAction("&Go calculate", this, &TfrmMain::GoCalculate);
  QAction* undoCalculation = calculate->addAction("&Undo last calculation", this, &TfrmMain::UndoLastCalculation);
  connect(calculate, &QMenu::aboutToShow, this, [this, undoCalculation] {
    undoCalculation->setEnabled(document_.Model().UndoValid());
  });

  AquiferQuestion = [this] { return TfrmAquifers::Ask(this); };
  ErrorReporter = [this](const QString& message) {
    prompt_->Target().Show(TMessageKind::Error, message.toStdString());
  };

  connect(&document_, &TDocument::networkChanged, this, [this] {
    ++modelReplacements_;
    RefreshStatus();
    if (!document_.Registry().IsModelInUse()) setWindowTitle("Aquarond");
    view_->update();
  });
  connect(&document_, &TDocument::dataChanged, this, [this] { view_->update(); });
  RefreshStatus();
  resize(800, 560);
}

TfrmMain::~TfrmMain() {
  // The document outlives the window: its commands must not ask through this window again.
  document_.Dialogs().SetParent(nullptr);
  document_.FileInOut().SetPrompt(document_.Dialogs());
}

void TfrmMain::SetPrompt(TPrompt* prompt) {
  prompt_->SetTarget(prompt != nullptr ? *prompt : static_cast<TPrompt&>(document_.Dialogs()));
}

bool TfrmMain::OpenFile(const QString& fileName) {
  const QString extension = QFileInfo(fileName).suffix().toLower();
  std::optional<int> aquifers;
  if (extension == "fen") {
    aquifers = AquiferQuestion();
    if (*aquifers <= 0) return false;  // cancelled: nothing changes
  }
  const int replacementsBefore = modelReplacements_;
  const bool modelInUse = document_.FileInOut().OpenByExtension(fileName.toStdString(), aquifers);
  // A model, network or project that was read replaced the model; a batch file joins it.
  const bool read = extension == "feb" ? document_.Registry().BatchFile().FileName == fileName.toStdString()
                                       : modelReplacements_ != replacementsBefore;
  const bool known = extension == "fem" || extension == "fen" || extension == "fpr" || extension == "feb";
  if (!known || !modelInUse || !read) return false;
  setWindowTitle("Aquarond - " + QFileInfo(fileName).fileName());
  return true;
}

QString TfrmMain::StatusText() const {
  const TModel& model = document_.Model();
  if (model.NodeCount() == 0) return "No model";
  return QString("%1 nodes  %2 elements  %3 aquifers  x %4 .. %5  y %6 .. %7")
      .arg(model.NodeCount())
      .arg(model.ElementCount)
      .arg(model.LayerCount())
      .arg(QString::fromStdString(FormatFixed(model.XMin, 3)), QString::fromStdString(FormatFixed(model.XMax, 3)),
           QString::fromStdString(FormatFixed(model.YMin, 3)), QString::fromStdString(FormatFixed(model.YMax, 3)));
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (document_.FileInOut().SaveChangesQuery())
    event->accept();
  else
    event->ignore();
}

void TfrmMain::OpenFromDialog() {
  TEFileInOut& io = document_.FileInOut();
  const std::optional<std::string> chosen = prompt_->ChooseOpenFile(io.PrepareOpen(document_.Registry().ProjectFile()));
  if (!chosen) return;
  // A batch file joins the model in use; anything else replaces it.
  const bool replacesModel = QFileInfo(QString::fromStdString(*chosen)).suffix().toLower() != "feb";
  if (replacesModel && !io.SaveChangesQuery()) return;
  OpenFile(QString::fromStdString(*chosen));
}

void TfrmMain::SaveAll() { document_.FileInOut().SaveAll(); }

void TfrmMain::SaveAllAs() {
  if (document_.FileInOut().SaveAllAs()) RefreshTitle();
}

void TfrmMain::RefreshStatus() { status_->setText(StatusText()); }

void TfrmMain::RefreshTitle() {
  const std::string& project = document_.Registry().ProjectFile().FileName;
  setWindowTitle("Aquarond - " + QFileInfo(QString::fromStdString(project)).fileName());
}

void TfrmMain::GoCalculate() {
  if (document_.Model().NodeCount() == 0) return;
  const TCalculationResult result =
      TfrmCalculation::Calculate(document_, /*autoClose=*/true, this, [this](TViewRefresh what) {
        if (what == TViewRefresh::ModelLoaded || what == TViewRefresh::ModelCleared) {
          emit document_.networkChanged();
        } else {
          view_->update();
        }
      });
  if (!result.Started) return;
  if (result.ExitRequested) {
    close();
    return;
  }
  if ((result.ChangeMask & ChangeBit::Model) != 0) {
    emit document_.networkChanged();
  } else if (result.ChangeMask != 0) {
    emit document_.dataChanged();
  }
  view_->update();  // the heads changed
  RefreshStatus();
}

void TfrmMain::UndoLastCalculation() {
  if (!document_.Model().UndoValid()) return;
  document_.Model().RestoreUndo();
  emit document_.dataChanged();
}

}  // namespace aquarond

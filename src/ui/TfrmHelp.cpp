/*
 * Keeps one help window for the program run that shows pages of a Markdown manual and searches it.
 * ShowContext creates the window on first use, lifts it above any open modal dialog through
 * KeepAboveModal and opens the page and anchor of a help topic. An application-wide F1 filter,
 * once installed, maps the focused widget to its help context and calls ShowContext. The first
 * search reads the whole manual. Each hit stores its page, anchor and first query word in item
 * roles, which OpenHit uses to open the section and select that word.
 */
#include "TfrmHelp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include "THelpBrowser.h"
#include "THelpContext.h"
#include "support/HelpTopics.h"

namespace aquarond {

namespace {

// A QPointer becomes null when the window is deleted, so the next ShowContext builds a new one.
QPointer<TfrmHelp> theWindow;
QString manualFolder;  // set by SetManualFolder; empty: looked up

constexpr const char* StartPage = "index.md";

// F1 anywhere: the help of the window that has the focus. The main window's own F1 entry takes
// the key first while the main window is active.
class THelpKey : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only a plain F1 is taken; the keypad flag is masked out, and any other key or modifier
    // passes through unchanged.
    if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // F1 inside the help window itself is left to that window, so help does not reopen over
    // itself.
    if (!widget || (theWindow && (widget == theWindow || theWindow->isAncestorOf(widget)))) return false;
    const int context = HelpContextAt(widget);
    // A widget without a help context (0) gets the main window's topic.
    TfrmHelp::ShowContext(context != 0 ? context : HelpContext::MainWindow, widget);
    // True consumes the key, so the focused widget does not also handle F1.
    return true;
  }
};

QToolButton* NewButton(QWidget* parent, const QString& text, const char* name, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

}  // namespace

QString TfrmHelp::ManualFolder() {
  // A folder set through SetManualFolder wins. Next is the installed folder beside the executable,
  // used only when its start page exists; otherwise the source-tree folder fixed at build time.
  if (!manualFolder.isEmpty()) return manualFolder;
  const QString installed =
      QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/aquarond/doc/manual"));
  if (QFileInfo::exists(installed + "/" + StartPage)) return QDir::cleanPath(installed);
  return QStringLiteral(AQUAROND_SOURCE_MANUAL_DIR);
}

void TfrmHelp::SetManualFolder(const QString& folder) { manualFolder = folder; }

TfrmHelp* TfrmHelp::Current() { return theWindow; }

void TfrmHelp::InstallHelpKey() {
  static THelpKey* key = nullptr;
  // The static pointer makes the filter install at most once. Without an application object
  // nothing is installed, and a later call can still install it.
  if (key || !qApp) return;
  key = new THelpKey(qApp);
  qApp->installEventFilter(key);
}

TfrmHelp* TfrmHelp::ShowContext(int context, QWidget* from) {
  if (!theWindow) {
    theWindow = new TfrmHelp;
    // The window has no parent, so it is deleted here when the application quits.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete theWindow; });
  }
  TfrmHelp* window = theWindow;
  // Reparenting a widget hides it, so the window is attached to a modal dialog before it is shown.
  window->KeepAboveModal(from);
  window->show();
  window->raise();
  window->activateWindow();
  const THelpTopic* topic = FindHelpTopic(context);
  // Any context without a topic falls back to the contents topic.
  if (!topic) topic = FindHelpTopic(HelpContext::Contents);
  window->OpenPage(QString::fromUtf8(topic->Page.data(), static_cast<qsizetype>(topic->Page.size())),
                   QString::fromUtf8(topic->Anchor.data(), static_cast<qsizetype>(topic->Anchor.size())));
  return window;
}

TfrmHelp::TfrmHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(QStringLiteral("Aquarond Help"));
  resize(960, 720);
  auto* layout = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout;
  back_ = NewButton(this, QStringLiteral("&Back"), "buttonBack", QStringLiteral("Back (Alt+Left)"));
  forward_ = NewButton(this, QStringLiteral("&Forward"), "buttonForward", QStringLiteral("Forward (Alt+Right)"));
  auto* contents =
      NewButton(this, QStringLiteral("&Contents"), "buttonContents", QStringLiteral("The manual's contents"));
  back_->setEnabled(false);
  forward_->setEnabled(false);
  bar->addWidget(back_);
  bar->addWidget(forward_);
  bar->addWidget(contents);
  bar->addStretch();
  auto* searchLabel = new QLabel(QStringLiteral("&Search:"), this);
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("editSearch"));
  search_->setPlaceholderText(QStringLiteral("words to find in the manual"));
  search_->setClearButtonEnabled(true);
  searchLabel->setBuddy(search_);
  bar->addWidget(searchLabel);
  bar->addWidget(search_, 1);
  layout->addLayout(bar);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  results_ = new QListWidget(splitter);
  results_->setObjectName(QStringLiteral("listResults"));
  browser_ = new THelpBrowser(splitter);
  splitter->addWidget(results_);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({240, 720});
  layout->addWidget(splitter, 1);

  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  // Back and Forward follow the browser's history; both start disabled until it reports a page to
  // go to.
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
  connect(contents, &QToolButton::clicked, this, [this] { OpenPage(StartPage); });
  connect(search_, &QLineEdit::returnPressed, this, [this] { Search(search_->text()); });
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Typing searches only from 3 non-space characters. Clearing the field runs an empty search,
    // which only empties the list. Return searches at any length.
    if (text.trimmed().size() >= 3 || text.isEmpty()) Search(text);
  });
  connect(results_, &QListWidget::itemActivated, this, &TfrmHelp::OpenHit);
  // A single click or an activation opens a hit. The "Nothing found" item has no flags, and its
  // empty page is ignored in OpenHit.
  connect(results_, &QListWidget::itemClicked, this, &TfrmHelp::OpenHit);
}

void TfrmHelp::OpenPage(const QString& page, const QString& anchor) {
  const QString file = QDir(ManualFolder()).absoluteFilePath(page);
  if (!QFileInfo::exists(file)) {
    browser_->setHtml(QStringLiteral("<h1>The manual was not found</h1><p>The page %1 does not exist.</p>")
                          .arg(file.toHtmlEscaped()));
    return;
  }
  QUrl url = QUrl::fromLocalFile(file);
  if (!anchor.isEmpty()) url.setFragment(anchor);
  // The comparison includes the anchor, so only the same page and heading counts as the same
  // place.
  if (url == browser_->source()) {
    // The same place again (the user may have scrolled away): back to the heading.
    if (!anchor.isEmpty()) browser_->scrollToAnchor(anchor);
    return;
  }
  // The file is loaded as Markdown, whatever its name.
  browser_->setSource(url, QTextDocument::MarkdownResource);
}

void TfrmHelp::Search(const QString& query) {
  // The manual is read only on the first search; later searches reuse pages_.
  if (!pagesRead_) {
    pages_ = ReadManual(ManualFolder().toStdString());
    pagesRead_ = true;
  }
  results_->clear();
  if (query.trimmed().isEmpty()) return;
  for (const TManualHit& hit : SearchManual(pages_, query.toStdString())) {
    auto* item =
        new QListWidgetItem(QString::fromStdString(hit.Heading) + " (" + QString::fromStdString(hit.PageTitle) + ")");
    item->setData(Qt::UserRole, QString::fromStdString(hit.Page));
    item->setData(Qt::UserRole + 1, QString::fromStdString(hit.Anchor));
    // Only the first word of the query is kept for selecting: "  pump  rate" gives "pump".
    item->setData(Qt::UserRole + 2, query.trimmed().section(' ', 0, 0, QString::SectionSkipEmpty));
    results_->addItem(item);
  }
  if (results_->count() == 0) {
    auto* none = new QListWidgetItem(QStringLiteral("Nothing found"));
    none->setFlags(Qt::NoItemFlags);
    results_->addItem(none);
  }
}

void TfrmHelp::OpenHit(QListWidgetItem* item) {
  const QString page = item->data(Qt::UserRole).toString();
  if (page.isEmpty()) return;
  OpenPage(page, item->data(Qt::UserRole + 1).toString());
  // The first word found in the section is selected.
  const QString word = item->data(Qt::UserRole + 2).toString();
  const QString anchor = item->data(Qt::UserRole + 1).toString();
  int from = 0;
  // Finds the block whose first fragment carries the anchor, so the search starts at that section.
  // Without an anchor or a matching block it starts at the top of the page.
  for (QTextBlock block = browser_->document()->begin(); block.isValid() && !anchor.isEmpty(); block = block.next())
    if (block.begin().fragment().charFormat().anchorNames().contains(anchor)) {
      from = block.position();
      break;
    }
  const QTextCursor found = browser_->document()->find(word, from);
  // When the word is not found, the cursor is left where the browser put it.
  if (!found.isNull()) browser_->setTextCursor(found);
}

QUrl TfrmHelp::Source() const { return browser_->source(); }

QString TfrmHelp::ShownHeading() const { return browser_->ShownHeading(); }

void TfrmHelp::KeepAboveModal(QWidget* from) {
  // A modal dialog blocks every window but its own: while one is open the help window becomes
  // one of its windows, and goes back on its own when the dialog closes.
  QWidget* modal = QApplication::activeModalWidget();
  // When the application reports no modal widget but the caller's window is modal, that window is
  // used.
  if (!modal && from && from->window()->isModal()) modal = from->window();
  // Nothing changes when the window is already attached to that dialog, or when the help window
  // itself is the modal one.
  if (modal == modal_ || modal == this) return;
  if (modal_) modal_->removeEventFilter(this);
  modal_ = modal;
  // setParent can move the window, so its geometry is saved first and restored after. A null modal
  // makes it a top-level window again.
  const QRect place = geometry();
  setParent(modal, Qt::Window);
  if (modal) modal->installEventFilter(this);
  if (place.isValid()) setGeometry(place);
}

bool TfrmHelp::eventFilter(QObject* watched, QEvent* event) {
  // When the dialog hides, the window becomes parentless again and keeps its place. It is shown
  // again only if it was visible, since setParent hides it.
  if (watched == modal_ && event->type() == QEvent::Hide) {
    const bool shown = isVisible();
    modal_->removeEventFilter(this);
    modal_ = nullptr;
    const QRect place = geometry();
    setParent(nullptr, Qt::Window);
    setGeometry(place);
    if (shown) show();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace aquarond

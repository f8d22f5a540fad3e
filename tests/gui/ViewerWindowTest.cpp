// The three-dimensional viewer's window on the offscreen platform, where it shows a placeholder in
// place of the OpenGL view: the Tools menu entry and when it is enabled, the menus, toolbar and
// status panels, the settings kept between openings and forgotten on a new model, the error of a
// network that does not give its element count, and the options dialog with its flowline files.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <functional>

#include "MessagePrompt.h"
#include "TDocument.h"
#include "TMapWidget.h"
#include "TViewerGlWidget.h"
#include "TestSupport.h"
#include "Tfrm3dMapOptions.h"
#include "Tfrm3dViewer.h"
#include "TfrmMain.h"
#include "flow/FlowlineFile.h"
#include "mapview/TNetwerk.h"

using namespace aquarond;

namespace {

/// Runs act on the first modal window of type T that comes up (polled every 50 ms); the poll,
/// which deletes itself once it acted.
template <typename T>
QTimer* OnModal(std::function<void(T*)> act) {
  // The timer has no parent, so it outlives OnModal and keeps polling while a later modal window's
  // event loop runs.
  auto* poll = new QTimer;
  poll->setInterval(50);
  // The lambda captures poll and act by value because it runs after OnModal has returned;
  // references to them would dangle.
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (window == nullptr) return;
    // The timer is stopped and its deletion deferred before act runs, so act runs only once even
    // if it opens a nested modal loop of its own.
    poll->stop();
    poll->deleteLater();
    act(window);
  });
  poll->start();
  return poll;
}

// Only the captions of actions that are not separators.
QStringList Captions(const QList<QAction*>& actions) {
  QStringList captions;
  for (const QAction* action : actions)
    if (!action->isSeparator()) captions << action->text();
  return captions;
}

/// Writes a flowline file of one line from (0, 0) to (100, 100), 3-dimensional or not.
void WriteFlowline(const QString& name, bool threeD) {
  TFlowlineHeader header;
  header.ThreeD = threeD;
  TFlowlineFileWriter file(name.toStdString(), header);
  file.LineEnd();
  if (threeD) {
    file.Line(AquiferRecord(1));
    file.Line(Record3D("ma", 0.0, 0.0, -10.0, 0.0));
    file.Line(Record3D("da", 100.0, 100.0, -20.0, 1.0));
  } else {
    file.Line(Record2D("ma", 0.0, 0.0));
    file.Line(Record2D("da", 100.0, 100.0));
  }
  // Finish completes the file before it is read back.
  file.Finish();
}

}  // namespace

// init and cleanup give each slot a fresh document, main window and prompt, while the temporary
// directory is shared by every slot.
class ViewerWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<TDocument> document_;
  // The window is built with a reference to *document_, so it must be destroyed first; both
  // cleanup and the member order (window_ declared after document_) ensure this.
  std::unique_ptr<TfrmMain> window_;
  QStringList messages_;
  // The window keeps the raw pointer given to SetPrompt, so the prompt is replaced only in init,
  // after cleanup has already destroyed the previous window.
  std::unique_ptr<test::TMessagePrompt> prompt_;

  QAction* ViewerCommand() const { return window_->Command("actionViewer3D"); }

private slots:
  void init() {
    // The example is copied again before every slot, so each slot opens polder.fpr from the same
    // directory.
    QVERIFY(test::CopyExample("polder", dir_.path().toStdString()));
    document_ = std::make_unique<TDocument>();
    window_ = std::make_unique<TfrmMain>(*document_);
    // The message list is cleared so each slot sees only its own messages.
    messages_.clear();
    prompt_ = std::make_unique<test::TMessagePrompt>(messages_);
    window_->show();
    window_->SetPrompt(prompt_.get());
  }
  void cleanup() {
    window_.reset();
    document_.reset();
  }

  void theLastToolsEntryIsEnabledForAModelWithAnExtent() {
    auto* tools = window_->findChild<QMenu*>("menuTools");
    QVERIFY(tools != nullptr);
    // The viewer command is the last Tools entry, and it is disabled while no model is loaded.
    QCOMPARE(tools->actions().back(), ViewerCommand());
    QCOMPARE(ViewerCommand()->text(), QString("3D &Viewer"));
    QVERIFY(!ViewerCommand()->isEnabled());
    QVERIFY(window_->OpenFile(dir_.filePath("polder.fpr")));
    QVERIFY(ViewerCommand()->isEnabled());
    // Clearing the document disables the command again.
    document_->Clear();
    QVERIFY(!ViewerCommand()->isEnabled());

    // Nodes at one point have no horizontal scale.
    TModel model;
    // Three nodes at one point give an extent with no width, so the viewer is refused.
    for (int i = 0; i < 3; ++i) model.AppendNode();
    model.ComputeExtent();
    QVERIFY(!CanShowViewer(model));
    model.Node(2)->Y = 5.0;
    // The extent is computed again after moving node 2, so CanShowViewer sees a nonzero extent.
    model.ComputeExtent();
    QVERIFY(CanShowViewer(model));
  }

  void theWindowShowsAPlaceholderAndKeepsItsSettingsUntilANewModel() {
    QVERIFY(window_->OpenFile(dir_.filePath("polder.fpr")));
    // A nonzero Q in node 5's second layer makes that node a well.
    document_->Model().Node(5)->Layers[1].Q = 250.0;  // a well
    TVec3 camera;
    bool opened = false;
    // The poll is registered before the trigger because the viewer opens modal and the trigger
    // blocks until it closes.
    OnModal<Tfrm3dViewer>([&](Tfrm3dViewer* viewer) {
      opened = true;
      QVERIFY(viewer->findChild<QLabel*>("viewerPlaceholder") != nullptr);
      QVERIFY(viewer->findChild<TViewerGlWidget*>() == nullptr);
      QCOMPARE(viewer->size(), QSize(640, 400));
      auto* menus = viewer->findChild<QMenuBar*>();
      QCOMPARE(Captions(menus->actions()), (QStringList{"Show", "Tools", "Export", "Help"}));
      QCOMPARE(Captions(menus->actions()[0]->menu()->actions()),
               (QStringList{"Cube", "Axes", "Aquifers", "Wells", "Heads", "Flowlines", "Extra"}));
      QCOMPARE(Captions(viewer->findChild<QToolBar*>()->actions()),
               (QStringList{"Cube", "Axes", "Options...", "Reset Camera"}));
      QCOMPARE(viewer->ShowEntry("Cube")->toolTip(), QString("Show bounding box"));
      QCOMPARE(viewer->findChild<QAction*>("actionResetCamera")->toolTip(),
               QString("Replaces the model to the default position"));
      // The view's own actions list Axes before Cube, unlike the toolbar.
      QCOMPARE(Captions(viewer->View()->actions()), (QStringList{"Axes", "Cube", "Options...", "Reset Camera"}));
      // Fixed widths in pixels of the three status panels.
      const int widths[3] = {260, 150, 50};
      for (int i = 0; i < 3; ++i)
        QCOMPARE(viewer->findChild<QLabel*>(QString("viewerStatus%1").arg(i + 1))->width(), widths[i]);
      QVERIFY(viewer->findChild<QLabel*>("viewerStatus1")->text().startsWith("View point x,y,z: "));
      QVERIFY(viewer->findChild<QLabel*>("viewerStatus1")->text().endsWith(" m"));
      QVERIFY(viewer->findChild<QLabel*>("viewerStatus2")->text().startsWith("Vert. exaggeration: "));

      // With thickness data the aquifers and wells are ticked at first, the heads not; no extra
      // registers: "Extra" is disabled.
      QVERIFY(viewer->ShowEntry("Cube")->isChecked() && viewer->ShowEntry("Axes")->isChecked());
      QVERIFY(viewer->ShowEntry("Aquifers")->isChecked() && viewer->ShowEntry("Wells")->isChecked());
      QVERIFY(!viewer->ShowEntry("Heads")->isChecked() && !viewer->ShowEntry("Flowlines")->isChecked());
      QVERIFY(!viewer->ShowEntry("Extra")->isEnabled());

      // Cube and Wells are turned off, Heads is turned on, and the camera is orbited; accept then
      // stores these settings in the main window.
      viewer->ShowEntry("Cube")->trigger();
      viewer->ShowEntry("Heads")->trigger();
      viewer->ShowEntry("Wells")->trigger();
      viewer->Viewer().Orbit(30, 10);
      camera = viewer->Viewer().Camera;
      viewer->accept();
    });
    ViewerCommand()->trigger();
    QVERIFY(opened);
    QVERIFY(window_->Vivi().Viewer.Settings().has_value());
    // No flowline files were added, so the stored settings hold no flow paths.
    QVERIFY(window_->Vivi().Viewer.Settings()->FlowPaths.empty());

    opened = false;
    OnModal<Tfrm3dViewer>([&](Tfrm3dViewer* viewer) {
      opened = true;
      // On the second opening, the stored camera and ticks are restored.
      QCOMPARE(viewer->Viewer().Camera, camera);
      QVERIFY(!viewer->ShowEntry("Cube")->isChecked());
      QVERIFY(viewer->ShowEntry("Heads")->isChecked());
      QVERIFY(!viewer->ShowEntry("Wells")->isChecked());
      QVERIFY(viewer->ShowEntry("Aquifers")->isChecked());
      viewer->reject();
    });
    ViewerCommand()->trigger();
    QVERIFY(opened);

    // Opening the project again: the defaults.
    QVERIFY(window_->OpenFile(dir_.filePath("polder.fpr")));
    // Reopening the project forgets the stored viewer settings.
    QVERIFY(!window_->Vivi().Viewer.Settings().has_value());
    QCOMPARE(messages_, QStringList{});
  }

  void aNetworkThatDoesNotGiveItsElementCountIsRefused() {
    QVERIFY(window_->OpenFile(dir_.filePath("polder.fpr")));
    // The element count is raised by one, so it no longer matches the network, and the viewer
    // refuses to open.
    document_->Model().ElementCount += 1;
    bool opened = false;
    QTimer* poll = OnModal<Tfrm3dViewer>([&](Tfrm3dViewer* viewer) {
      opened = true;
      viewer->reject();
    });
    ViewerCommand()->trigger();
    // The viewer never opens, so the events are processed once to give the poll a chance; then the
    // poll is deleted by hand because it never acted.
    QApplication::processEvents();
    QVERIFY(!opened);
    delete poll;
    QCOMPARE(messages_, QStringList{"Error in 3D viewer\nCheck for Grid Errors in Alter-grid mode\n"
                                    "Use Mark nodes (F9) and  Angle>180"});
    // A refused opening stores no settings.
    QVERIFY(!window_->Vivi().Viewer.Settings().has_value());
  }

  void theOptionsDialogTicksGroupsAndAddsThreeDimensionalFlowlineFiles() {
    QVERIFY(window_->OpenFile(dir_.filePath("polder.fpr")));
    document_->Model().Node(5)->Layers[1].Q = 250.0;
    const QString deep = dir_.filePath("deep.#01"), flat = dir_.filePath("flat.#01");
    WriteFlowline(deep, true);
    WriteFlowline(flat, false);
    const std::size_t layersBefore = window_->Map().Netwerk().Layers().size();
    bool checked = false;
    OnModal<Tfrm3dViewer>([&](Tfrm3dViewer* viewer) {
      // The options poll is nested and registered before ShowOptions, which opens the options
      // dialog modal inside the viewer's loop.
      OnModal<Tfrm3dMapOptions>([&](Tfrm3dMapOptions* options) {
        QCOMPARE(options->windowTitle(), QString("3D Viewer Options"));
        auto* tabs = options->findChild<QTabWidget*>();
        QStringList visible;
        for (int i = 0; i < tabs->count(); ++i)
          if (tabs->isTabVisible(i)) visible << tabs->tabText(i);
        QCOMPARE(visible, (QStringList{"&View", "Geometry", "&Aquifers", "&Heads", "&Extra", "&Wells", "&Flowlines"}));
        // Of the ten tabs, only the seven listed are visible.
        QCOMPARE(tabs->count(), 10);
        QVERIFY(!tabs->widget(4)->findChild<QListWidget*>("itemList")->isEnabled());  // no extra registers
        QCOMPARE(options->ChangedGroups(), std::uint8_t{0});

        // Wells: one row, ticked by a click in the X column.
        auto* wells = tabs->widget(5)->findChild<QTableWidget*>("wellTable");
        QCOMPARE(wells->rowCount(), 1);
        QCOMPARE(wells->item(0, 0)->text(), QString("5"));
        QCOMPARE(wells->horizontalHeaderItem(4)->text(), QString("Label 1"));
        // The cellClicked signal is emitted directly, standing in for a mouse click in column 1.
        emit wells->cellClicked(0, 1);
        QCOMPARE(wells->item(0, 1)->text(), QString(" X"));
        QCOMPARE(options->ChangedGroups(), ChangedGroup::Wells);

        // Heads: "heads 1" ticked off.
        auto* heads = tabs->widget(3)->findChild<QListWidget*>("itemList");
        QCOMPARE(heads->count(), 2);
        heads->item(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(options->ChangedGroups(), ChangedGroup::Wells | ChangedGroup::Heads);

        // Flowlines: a 2-dimensional file is refused, a 3-dimensional one added.
        options->ChooseFlowlineFiles = [&] { return QStringList{flat, deep}; };
        tabs->widget(6)->findChild<QPushButton*>("buttonAddFlowline")->click();
        // The 2D file is refused with a message, but the 3D file after it is still added and
        // becomes the current row.
        QCOMPARE(messages_, QStringList{flat + " is not a 3D flowline-file"});
        auto* flowlines = tabs->widget(6)->findChild<QListWidget*>("itemList");
        QCOMPARE(flowlines->count(), 1);
        QCOMPARE(flowlines->item(0)->text(), QString("deep.#01"));
        QCOMPARE(flowlines->currentRow(), 0);

        options->findChild<QPushButton*>("buttonOK")->click();
      });
      viewer->ShowOptions();
      // After OK, the viewer's state reflects the applied options.
      const TViewer3D& state = viewer->Viewer();
      QVERIFY(viewer->ShowEntry("Wells")->isChecked());
      QVERIFY(viewer->ShowEntry("Heads")->isChecked());
      QVERIFY(viewer->ShowEntry("Flowlines")->isChecked());
      QCOMPARE(state.Scene.Wells.size(), std::size_t{1});
      // Only one data row remains because "heads 1" was unticked.
      QCOMPARE(state.Data.Rows.size(), std::size_t{1});  // "heads 0" only
      QCOMPARE(state.Scene.FlowLines.size(), std::size_t{1});
      checked = true;
      viewer->accept();
    });
    ViewerCommand()->trigger();
    QVERIFY(checked);
    // The added file stays on the map as a layer.
    QCOMPARE(window_->Map().Netwerk().Layers().size(), layersBefore + 1);
    QCOMPARE(QString::fromStdString(window_->Map().Netwerk().Layers().back()->Name), QString("deep.#01"));
  }
};

// Generates main, which runs init, the test slot and cleanup for each private slot.
QTEST_MAIN(ViewerWindowTest)
#include "ViewerWindowTest.moc"

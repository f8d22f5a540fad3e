// The profile in the main window on the polder example, as a user works with it: "Select
// profile" (F10) and two clicks set the line, "Draw profile" (F11) shows the heads, zooming,
// "Profile Options", Ctrl+C, the menus, and the window following calculations and new models.

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "MessagePrompt.h"
#include "TDocument.h"
#include "TFrmProfiel.h"
#include "TMapWidget.h"
#include "TProfileController.h"
#include "TQtCanvas.h"
#include "TestSupport.h"
#include "TfrmMain.h"
#include "TfrmProfileOptions.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"

using namespace aquarond;

namespace {

// Polls every 10 ms for at most 20000 ms while the map reports that it is drawing. It returns true
// only if the drawing finished, so a stuck draw fails the caller's QVERIFY instead of hanging the
// run.
bool WaitForMap(TMapWidget& map) {
  QDeadlineTimer deadline(20000);
  while (map.IsDrawing() && !deadline.hasExpired()) QTest::qWait(10);
  return !map.IsDrawing();
}

/// Pixels of the picture in the colour.
int CountColor(const QImage& picture, TColor color) {
  // Only the low 24 bits are compared, so a pixel whose alpha differs from the wanted colour's
  // still counts. For example, 0xFFFF0000 and 0x80FF0000 both match red.
  const QRgb wanted = ToQColor(color).rgb();
  int count = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) count += (picture.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
  return count;
}

}  // namespace

// The slots run in declaration order and share one document and one main window, so each slot
// starts from what the one before left. drawProfileShowsTheHeads opens the profile window that the
// zoom, options and calculation slots then dereference without a check.
class ProfileWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // document_ is declared before window_, so a default destruction would destroy the window, which
  // is built on *document_, before the document.
  std::unique_ptr<TDocument> document_;
  std::unique_ptr<TfrmMain> window_;
  QStringList messages_;
  std::unique_ptr<test::TMessagePrompt> prompt_;

  // Looks up the main window's one TProfileController child and dereferences it without a check,
  // so the main window must have created one.
  TProfileController& Profiles() { return *window_->findChild<TProfileController*>(); }
  // Maps a head index through Profile.HeadColorIndex into the global colour table. For example,
  // head 0 is drawn in Colors[HeadColorIndex[0]].
  TColor HeadColor(int head) {
    const TGlobalOptions& options = document_->Options();
    return options.Colors[static_cast<std::size_t>(options.Profile.HeadColorIndex[static_cast<std::size_t>(head)])];
  }

private slots:
  // The prompt is installed only after OpenFile, and draw mode is set before waiting. The wait
  // lets the first slot read the pixels of a finished map rather than one still being drawn.
  void initTestCase() {
    QVERIFY(test::CopyExample("polder", dir_.path().toStdString()));
    document_ = std::make_unique<TDocument>();
    window_ = std::make_unique<TfrmMain>(*document_);
    prompt_ = std::make_unique<test::TMessagePrompt>(messages_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(window_->OpenFile(dir_.filePath("polder.fpr")));
    window_->SetPrompt(prompt_.get());
    window_->SetMode(moDraw);
    QVERIFY(WaitForMap(window_->Map()));
  }

  // line is a reference into the controller, so each QCOMPARE below reads the line as it is at
  // that moment, not a copy taken here.
  void twoClicksSetTheLineShownInExclusiveOr() {
    TMapWidget& map = window_->Map();
    const TModel& model = document_->Model();
    const Tsectie& line = Profiles().Line();
    // A model loads with the line across its middle.
    QCOMPARE(line.AX, model.XMin);
    QCOMPARE(line.BX, model.XMax);
    QCOMPARE(line.AY, (model.YMin + model.YMax) / 2.0);

    // a and b lie a quarter and three quarters of the way across at mid-height. On an 800×600 map
    // that gives a=(200,300), b=(600,300) and middle=(400,300), a pixel on the line between them.
    const QPoint a(map.width() / 4, map.height() / 2), b(3 * map.width() / 4, map.height() / 2);
    const QPoint middle = (a + b) / 2;
    // This pixel is sampled before F10 so that the later comparisons can show the line being drawn
    // over the map and then removed again.
    const QRgb before = map.Picture().pixel(middle);
    QTest::keyClick(&map, Qt::Key_F10);
    QVERIFY(window_->Command("actionSelectProfile")->isChecked());
    const int current = model.CurrentNode;
    QTest::mouseClick(&map, Qt::LeftButton, {}, a);
    // A left click sets end A and a right click sets end B, as the four comparisons below check
    // against the map's pixel-to-model conversion.
    QTest::mouseClick(&map, Qt::RightButton, {}, b);
    const TNetwerk& view = map.Netwerk();
    QCOMPARE(line.AX, view.ModelX(a.x()));
    QCOMPARE(line.AY, view.ModelY(a.y()));
    QCOMPARE(line.BX, view.ModelX(b.x()));
    QCOMPARE(line.BY, view.ModelY(b.y()));
    QCOMPARE(model.CurrentNode, current);            // the clicks were the line's, not the map's
    QVERIFY(map.Picture().pixel(middle) != before);  // the yellow line lies over the map

    // A click on an end point changes nothing.
    QTest::mouseClick(&map, Qt::RightButton, {}, a);
    QCOMPARE(line.BX, view.ModelX(b.x()));

    QTest::keyClick(&map, Qt::Key_F10);
    QVERIFY(!window_->Command("actionSelectProfile")->isChecked());
    QCOMPARE(map.Picture().pixel(middle), before);  // drawn twice: gone
    // Clicks are the map's again.
    QTest::mouseClick(&map, Qt::LeftButton, {}, b + QPoint(5, 5));
    // A still sits at a, which shows that the click with selection off went to the map and not to
    // the line.
    QCOMPARE(line.AX, view.ModelX(a.x()));

    // "&Defaults" puts the line back across the model's middle.
    auto* defaults = window_->findChild<QAction*>("actionDefaults");
    QVERIFY(defaults != nullptr);
    defaults->trigger();
    QCOMPARE(line.AX, model.XMin);
    QCOMPARE(line.BX, model.XMax);
    QCOMPARE(line.BY, (model.YMin + model.YMax) / 2.0);
    // The trigger leaves the map redrawing. Waiting here means the next slot starts with a
    // finished picture.
    QVERIFY(WaitForMap(map));
  }

  void drawProfileShowsTheHeads() {
    // F11 creates the profile window that every later slot uses through Profiles().Window().
    QTest::keyClick(&window_->Map(), Qt::Key_F11);
    TFrmProfiel* profile = Profiles().Window();
    QVERIFY(profile != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(profile));
    QCOMPARE(profile->windowTitle(), QString("Profile"));
    QVERIFY(window_->Command("actionDrawProfile")->isChecked());
    QVERIFY(window_->Command("actionProfileOptions")->isEnabled());
    QVERIFY(window_->Command("actionCopyProfile")->isEnabled());
    QVERIFY(profile->View().HasRecords());
    const QImage picture = profile->Picture();
    QCOMPARE(picture.size(), profile->Canvas()->size());
    // The loop runs from 0 to LayerCount inclusive, so a model with two layers checks heads 0, 1
    // and 2. Each head must colour more than 20 pixels.
    for (int head = 0; head <= document_->Model().LayerCount(); ++head)
      QVERIFY2(CountColor(picture, HeadColor(head)) > 20, qPrintable(QString("head %1").arg(head)));

    // Ctrl+C copies the picture.
    QApplication::clipboard()->clear();
    // The clipboard was cleared first, so an image left by an earlier copy cannot pass the size
    // check. The shortcut reaches the canvas only once the profile window is active.
    profile->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(profile));
    QTest::keyClick(profile->Canvas(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->image().size(), picture.size());
  }

  void zoomInOutAndFit() {
    TFrmProfiel& profile = *Profiles().Window();
    QWidget& canvas = *profile.Canvas();
    // This is a copy of the layout before zooming. It is used both to place the drag inside the
    // plot and to compare against after zooming out.
    const TProfLayout before = profile.View().Layout();
    profile.ZoomInAction()->setChecked(true);
    QCOMPARE(canvas.cursor().shape(), Qt::CrossCursor);
    // The drag runs from 20 px right of and 10 px below the plot's top-left corner to 120 px right
    // of its left edge and 20 px above its bottom, so it lies inside the plot area.
    const QPoint from(before.Left + 20, before.Top + 10), to(before.Left + 120, before.Bottom - 20);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(&canvas, to);
    QVERIFY(profile.StatusText().startsWith("x = "));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, to);
    const TPersistentProfile& settings = document_->Options().Profile;
    // A zoom rectangle switches off automatic scaling on both axes. That is why Distance.Max
    // shrinks below its value before the zoom.
    QVERIFY(!settings.AutoHorizontal);
    QVERIFY(!settings.AutoVertical);
    QVERIFY(profile.View().Layout().Distance.Max < before.Distance.Max);
    QVERIFY(profile.ZoomOutAction()->isEnabled());

    // One zoom out undoes the single zoom in. It restores automatic horizontal scaling and the old
    // distance range, and leaves zoom out disabled because nothing remains to undo.
    profile.ZoomOutAction()->trigger();
    QVERIFY(settings.AutoHorizontal);
    QCOMPARE(profile.View().Layout().Distance.Max, before.Distance.Max);
    QVERIFY(!profile.ZoomOutAction()->isEnabled());

    profile.ZoomInAction()->setChecked(true);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, to);
    // Fit restores automatic scaling on both axes, which brings Value.Min back to its value before
    // any zoom.
    profile.FitAction()->trigger();
    QVERIFY(settings.AutoHorizontal && settings.AutoVertical);
    QCOMPARE(profile.View().Layout().Value.Min, before.Value.Min);
  }

  void optionsHideAHead() {
    TFrmProfiel& profile = *Profiles().Window();
    // Zoom-in mode must be off here, because with it on a left click would start a zoom rectangle
    // instead of opening the dialog.
    QVERIFY(!profile.ZoomInAction()->isChecked());
    // A left click on the picture opens "Profile Options".
    bool seen = false;
    // The single-shot timer fires inside the event loop of the modal dialog that the click below
    // opens, so mouseClick returns only after OK closes it. The lambda hides head 1 by unchecking
    // list item 1.
    QTimer::singleShot(0, [&seen] {
      auto* dialog = qobject_cast<TfrmProfileOptions*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      seen = dialog->windowTitle() == "Profile Options";
      auto* heads = dialog->findChild<QListWidget*>("listHeads");
      heads->item(1)->setCheckState(Qt::Unchecked);
      dialog->findChild<QPushButton*>("buttonOK")->click();
    });
    QTest::mouseClick(profile.Canvas(), Qt::LeftButton, {}, QPoint(60, 40));
    QVERIFY(seen);
    QVERIFY(!document_->Options().Profile.IsHeadShown(1));
    QCOMPARE(CountColor(profile.Picture(), HeadColor(1)), 0);
    QVERIFY(CountColor(profile.Picture(), HeadColor(0)) > 20);
    // Head 1 is shown again so that later slots draw all the heads.
    document_->Options().Profile.SetHeadShown(1, true);
  }

  void calculationRebuildsAndANewModelCloses() {
    TFrmProfiel* profile = Profiles().Window();
    // A new cacheKey means a new image. QTRY_VERIFY keeps polling until the calculation has
    // produced one or its timeout ends.
    const qint64 before = profile->Picture().cacheKey();
    window_->Command("actionGoCalculate")->trigger();
    QTRY_VERIFY(profile->Picture().cacheKey() != before);

    // Closing the window releases F11 and the entries that need it.
    profile->close();
    QVERIFY(!window_->Command("actionDrawProfile")->isChecked());
    QVERIFY(!window_->Command("actionProfileOptions")->isEnabled());
    QVERIFY(!document_->Options().Profile.Shown);
    // The window pointer clears only after the event loop has run, hence QTRY rather than a plain
    // check.
    QTRY_VERIFY(Profiles().Window() == nullptr);

    // F11 is a shortcut of the main window, so that window must be active for the key to open the
    // profile again.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(&window_->Map(), Qt::Key_F11);
    QVERIFY(Profiles().Window() != nullptr);
    // Opening a model again closes the profile window and unchecks "Draw profile".
    QVERIFY(window_->OpenFile(dir_.filePath("polder.fpr")));
    QTRY_VERIFY(Profiles().Window() == nullptr);
    QVERIFY(!window_->Command("actionDrawProfile")->isChecked());
  }

  // Work area 1000×800, main window at (100,50). A rectangle that fits is kept. One reaching past
  // the right edge (960+400) or mostly off the left edge (−390+400 leaves 10 px) is moved to
  // (130,60), 30 px right of and 10 px below the main window, and keeps its size. A 40 px wide one
  // becomes 50 px wide at the same spot.
  void placementKeepsTheWindowReachable() {
    const QRect work(0, 0, 1000, 800);
    const QPoint main(100, 50);
    QCOMPARE(TFrmCommonProfile::Placement({200, 200, 400, 200}, work, main), QRect(200, 200, 400, 200));
    QCOMPARE(TFrmCommonProfile::Placement({960, 200, 400, 200}, work, main), QRect(130, 60, 400, 200));
    QCOMPARE(TFrmCommonProfile::Placement({200, 200, 40, 200}, work, main), QRect(130, 60, 50, 200));
    QCOMPARE(TFrmCommonProfile::Placement({-390, 200, 400, 200}, work, main), QRect(130, 60, 400, 200));
  }

  // The main window is destroyed here, before the members it uses (document_, prompt_ and the
  // temporary folder) go.
  void cleanupTestCase() { window_.reset(); }
};

// QTEST_MAIN creates the QApplication and runs the private slots in declaration order.
QTEST_MAIN(ProfileWindowTest)
#include "ProfileWindowTest.moc"

// Shows the map widget offscreen on the example rectangle: progressive drawing, zoom steps,
// panning and rubber-band zoom by mouse, picking, the blinking marker, Esc, the options dialog
// and the exclusive-or drawing of the QImage canvas.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "NetworkBuilders.h"
#include "TMapWidget.h"
#include "TQtCanvas.h"
#include "TfrmMapOptions.h"
#include "files/NetworkFile.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"

using namespace aquarond;

// Each slot builds its own TShownMap on the example rectangle, waits with Ready until the first
// drawing ends, then acts through keys, mouse events or widget calls and checks the picture, the
// view frame or the emitted signals.
class MapViewTest : public QObject {
  Q_OBJECT

private:
  // Joins the folder in the AQUAROND_EXAMPLES environment variable with the relative path; if the
  // variable is not set, the result starts with "/".
  static std::string Example(const QString& relative) {
    return (qEnvironmentVariable("AQUAROND_EXAMPLES") + "/" + relative).toStdString();
  }

  /// Number of pixels that differ from the background colour.
  static int DrawnPixels(const QImage& image, QRgb background) {
    int drawn = 0;
    // Both colours get a full alpha byte before comparing, so a pixel that differs from the
    // background only in alpha is not counted.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        drawn += (image.pixel(x, y) | 0xFF000000u) != (background | 0xFF000000u) ? 1 : 0;
    return drawn;
  }

  /// The widget on the example network (21 x 11 nodes, 2000 x 1000 m), shown and fully drawn.
  struct TShownMap {
    TModel model;
    TGlobalOptions options;
    // Declared after model and options, so it is constructed after both and destroyed before both;
    // the widget is handed both in its constructor.
    std::unique_ptr<TMapWidget> widget;

    TShownMap() {
      ReadNetworkFile(model, Example("rectangle/rectangle.fen"), 1);
      // At 400 x 300 pixels the centre of the widget is (200, 150), where the slots expect node
      // 116 to be drawn.
      widget = std::make_unique<TMapWidget>(model, options);
      widget->resize(400, 300);
      widget->show();
    }
    // False when the window never gets exposed or the drawing started by ModelReplaced is still
    // running after 5 seconds.
    bool Ready() {
      if (!QTest::qWaitForWindowExposed(widget.get())) return false;
      widget->ModelReplaced();
      return QTest::qWaitFor([&] { return !widget->IsDrawing(); }, 5000);
    }
    QPoint At(int number) const {
      const Tnode& node = *model.Node(number);
      return {widget->Netwerk().ScreenX(node.X), widget->Netwerk().ScreenY(node.Y)};
    }
  };

private slots:
  // The timing rounds only log their result with qInfo; the test does not compare the times.
  void drawsTheExampleNetworkProgressively() {
    TShownMap map;
    QVERIFY(map.Ready());
    QCOMPARE(map.model.NodeCount(), 231);
    const QImage picture = map.widget->Picture();
    QVERIFY(DrawnPixels(picture, qRgb(0, 0, 0)) > 2000);
    for (const Tnode* node : map.model.Nodes) QCOMPARE(int(node->ViewState), int(ViewState::Drawn));
    QCOMPARE(map.model.CurrentNode, 116);  // the middle node (1000, 500)
    QCOMPARE(map.At(116), QPoint(200, 150));

    // A full redraw on the QImage, for the log.
    QElapsedTimer clock;
    clock.start();
    constexpr int Rounds = 20;
    for (int i = 0; i < Rounds; ++i) {
      map.widget->Netwerk().Redraw(TRedrawKind::Network);
      map.widget->Picture();  // the gathered lines drawn
    }
    qInfo("full redraw of %d nodes on a %dx%d QImage: %.3f ms", map.model.NodeCount(), picture.width(),
          picture.height(), clock.nsecsElapsed() / 1e6 / Rounds);

    // And of the largest network, 50 x 50 nodes, on a large window.
    TModel large;
    test::BuildRectangle(large, 50, 50, 10.0, 10.0);
    TMapWidget widget(large, map.options);
    widget.resize(1200, 900);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.ModelReplaced();
    QVERIFY(QTest::qWaitFor([&] { return !widget.IsDrawing(); }, 5000));
    clock.restart();
    for (int i = 0; i < Rounds; ++i) {
      widget.Netwerk().Redraw(TRedrawKind::Network);
      widget.Picture();
    }
    qInfo("full redraw of %d nodes on a 1200x900 QImage: %.3f ms", large.NodeCount(),
          clock.nsecsElapsed() / 1e6 / Rounds);
  }

  // The background index is set before Ready, so the first drawing already uses white. grab() is
  // used rather than Picture so that the blinking marker is in the checked image. Within |dx| +
  // |dy| <= 5 there are 61 pixels and within distance 2 there are 13, so 48 magenta pixels is the
  // count of a ring at distances 3 to 5.
  void marksAndTheCurrentNodeStandOutOnAWhiteMap() {
    TShownMap map;
    map.options.MapBackGroundColorIndex = 15;  // white
    QVERIFY(map.Ready());
    map.widget->SetMode(moWalk);
    for (int node : {115, 116, 117, 136, 137}) map.widget->SetNodeMark(node, true);
    map.widget->SetBlinking(true);  // the marker shown
    const QImage shown = map.widget->grab().toImage();
    int yellow = 0, darkYellow = 0, marker = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb pixel = shown.pixel(x, y) | 0xFF000000u;
        yellow += pixel == qRgb(255, 255, 0) ? 1 : 0;
        darkYellow += pixel == qRgb(187, 187, 0) ? 1 : 0;
        if (std::abs(x - 200) + std::abs(y - 150) <= 5) marker += pixel == qRgb(255, 0, 255) ? 1 : 0;
      }
    QCOMPARE(yellow, 0);        // yellow marks would vanish on white
    QVERIFY(darkYellow > 100);  // the marked connections, in dark yellow
    QCOMPARE(marker, 61 - 13);  // a ring of 11 pixels across around the current node 116
  }

  // copy() gives before pixel data of its own, so the exact compare after zooming out tests that
  // the picture came back and not a shared image. The last statusText must still name the network
  // centre (1000, 500), so the zoom keeps the centre.
  void zoomStepsChangeThePicture() {
    TShownMap map;
    QVERIFY(map.Ready());
    const double scale = map.widget->Netwerk().Scale();
    const QImage before = map.widget->Picture().copy();
    QSignalSpy status(map.widget.get(), &TMapWidget::statusText);

    QTest::keyClick(map.widget.get(), Qt::Key_Plus, Qt::KeypadModifier);
    QVERIFY(QTest::qWaitFor([&] { return !map.widget->IsDrawing(); }, 5000));
    QCOMPARE(map.widget->Netwerk().Scale(), ZoomInScale(scale));
    QVERIFY(map.widget->Picture() != before);
    QCOMPARE(status.last().at(0).toString(), QString("x = 1000.00  y = 500.00"));

    QTest::keyClick(map.widget.get(), Qt::Key_Minus, Qt::KeypadModifier);
    QVERIFY(QTest::qWaitFor([&] { return !map.widget->IsDrawing(); }, 5000));
    QCOMPARE(map.widget->Netwerk().Scale(), scale);
    QCOMPARE(map.widget->Picture(), before);
  }

  // Only the release point sets the pan: 30 pixels right and 10 down, with a midway move between.
  // Dragging right lowers X0 by 30/k units, and dragging down raises Y0 by 10/k, so the map's y
  // runs opposite to the screen's. Node 116 must follow the mouse by exactly the same offset.
  void panningByDragMovesTheMap() {
    TShownMap map;
    QVERIFY(map.Ready());
    map.widget->ZoomIn();
    map.widget->ZoomIn();
    QVERIFY(QTest::qWaitFor([&] { return !map.widget->IsDrawing(); }, 5000));
    const QImage before = map.widget->Picture().copy();
    const TViewFrame frame = map.widget->Netwerk().Frame();
    const QPoint start = map.At(116);

    map.widget->SetPanMode(true);
    QTest::mousePress(map.widget.get(), Qt::LeftButton, {}, start);
    QTest::mouseMove(map.widget.get(), start + QPoint(15, 5));
    QTest::mouseRelease(map.widget.get(), Qt::LeftButton, {}, start + QPoint(30, 10));
    QVERIFY(QTest::qWaitFor([&] { return !map.widget->IsDrawing(); }, 5000));

    const double k = map.widget->Netwerk().PixelsPerUnit();
    QCOMPARE(map.widget->Netwerk().Frame().X0, frame.X0 - 30 / k);
    QCOMPARE(map.widget->Netwerk().Frame().Y0, frame.Y0 + 10 / k);
    QCOMPARE(map.At(116), start + QPoint(30, 10));
    QVERIFY(map.widget->Picture() != before);
  }

  // Each click is one pixel right of and above the node, so the pick has to find the nearest node
  // rather than an exact hit. The list covers four corners, the centre and one of its neighbours.
  void aClickPicksTheNearestNode() {
    TShownMap map;
    QVERIFY(map.Ready());
    QSignalSpy picked(map.widget.get(), &TMapWidget::nodePicked);
    for (int number : {1, 21, 116, 211, 231, 137}) {
      QTest::mouseClick(map.widget.get(), Qt::LeftButton, {}, map.At(number) + QPoint(1, -1));
      QCOMPARE(picked.last().at(0).toInt(), number);
    }
  }

  // The band is 80 x 40 pixels in a 400 x 300 view. The ratios are 400/80 = 5 and 300/40 = 7.5,
  // and the smaller one, 5, is the zoom that fits the whole band, hence 5 * PixelsPerUnitAtOne /
  // before.Scale. The Scale > 0 test keeps the expected value from dividing by zero.
  void aRubberBandZoomsToItsRectangleAndBack() {
    TShownMap map;
    QVERIFY(map.Ready());
    const TViewFrame before = map.widget->Netwerk().Frame();
    QSignalSpy previous(map.widget.get(), &TMapWidget::previousViewAvailable);

    map.widget->StartZoomArea();
    const QImage clean = map.widget->Picture().copy();
    const QPoint a = map.At(116) - QPoint(40, 20), b = map.At(116) + QPoint(40, 20);
    QTest::mousePress(map.widget.get(), Qt::LeftButton, {}, a);
    // Two moves are sent so that the band is drawn while the button is still held; the band must
    // change the picture before the release.
    QTest::mouseMove(map.widget.get(), b - QPoint(10, 10));
    QTest::mouseMove(map.widget.get(), b);
    QVERIFY(map.widget->Picture() != clean);  // the band shows
    QTest::mouseRelease(map.widget.get(), Qt::LeftButton, {}, b);
    QVERIFY(QTest::qWaitFor([&] { return !map.widget->IsDrawing(); }, 5000));

    QCOMPARE(map.widget->Netwerk().PixelsPerUnit(), before.Scale > 0 ? 5 * PixelsPerUnitAtOne / before.Scale : 0);
    QCOMPARE(previous.last().at(0).toBool(), true);
    QVERIFY(map.widget->PreviousViewAction()->isEnabled());

    map.widget->PreviousView();
    QVERIFY(QTest::qWaitFor([&] { return !map.widget->IsDrawing(); }, 5000));
    QCOMPARE(map.widget->Netwerk().Frame(), before);
    QCOMPARE(map.widget->Picture(), clean);
  }

  // The point 4 pixels right of node 116 lies in the marker's ring. With blinking off, that pixel
  // shows the white network again instead of the blue marker.
  void theMarkerBlinksInTheModeColour() {
    TShownMap map;
    QVERIFY(map.Ready());
    map.widget->SetMode(moEnter);                  // blue marker, white network
    const QPoint at = map.At(116) + QPoint(4, 0);  // in the marker's ring
    map.widget->SetBlinking(true);
    QCOMPARE(map.widget->grab().toImage().pixel(at), qRgb(0, 0, 210));
    map.widget->SetBlinking(false);
    QCOMPARE(map.widget->grab().toImage().pixel(at), qRgb(255, 255, 255));
  }

  // Redraw leaves a drawing running; Esc must end it within the key click, leave Interrupted set
  // and emit drawingFinished exactly once.
  void escapeStopsTheDrawing() {
    TShownMap map;
    QVERIFY(map.Ready());
    QSignalSpy finished(map.widget.get(), &TMapWidget::drawingFinished);
    map.widget->Redraw();
    QVERIFY(map.widget->IsDrawing());
    QTest::keyClick(map.widget.get(), Qt::Key_Escape);
    QVERIFY(!map.widget->IsDrawing());
    QVERIFY(map.widget->Netwerk().Interrupted());
    QCOMPARE(finished.size(), 1);
  }

  // The single-shot answer runs once Edit has opened its modal dialog. It picks colour index 15
  // and clicks OK. Afterwards the background must be white and the network next to node 116 black.
  void theOptionsDialogChangesTheBackground() {
    TShownMap map;
    QVERIFY(map.Ready());
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<TfrmMapOptions*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      dialog->findChild<QComboBox*>("backgroundColor")->setCurrentIndex(15);
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    TfrmMapOptions::Edit(*map.widget);
    QVERIFY(QTest::qWaitFor([&] { return !map.widget->IsDrawing(); }, 5000));
    QCOMPARE(map.options.MapBackGroundColorIndex, 15);
    QCOMPARE(map.widget->Picture().pixel(1, 1), qRgb(255, 255, 255));
    QCOMPARE(map.widget->Picture().pixel(map.At(116) + QPoint(1, 0)), qRgb(0, 0, 0));  // the network in black
  }

  // The line from x = 2 to x = 7 covers 5 pixels, 2 to 6, because the end pixel is left out. The
  // diamond mark adds 13, giving 5 + 13.
  void theImageCanvasDrawsExactPixelsAndXorsBack() {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    {
      TQtCanvas canvas(image);
      canvas.SetPenColor(MakeColor(255, 255, 255));
      canvas.Line(2, 3, 7, 3);
      canvas.Mark(14, 5, TMarkShape::Diamond);
    }
    QCOMPARE(image.pixel(2, 3), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(6, 3), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(7, 3), qRgb(0, 0, 0));  // the last pixel is left out
    QCOMPARE(DrawnPixels(image, qRgb(0, 0, 0)), 5 + 13);

    image.fill(qRgb(10, 200, 30));
    const QImage before = image.copy();
    {
      TQtCanvas canvas(image);
      // The exclusive-or with white turns (10, 200, 30) into (245, 55, 225). The outline from (2,
      // 1) to (17, 8) is 16 by 8 pixels, and 2 * 16 + 2 * 8 - 4 = 44 = 2 * 15 + 2 * 7. A corner
      // drawn twice would flip back to the background, so each corner must be drawn only once. The
      // second band undoes the first exactly.
      TNetwerk::DrawRubberBand(canvas, {2, 1}, {17, 8});
      QCOMPARE(image.pixel(2, 1), qRgb(245, 55, 225));
      QCOMPARE(DrawnPixels(image, qRgb(10, 200, 30)), 2 * 15 + 2 * 7);  // each corner once
      TNetwerk::DrawRubberBand(canvas, {2, 1}, {17, 8});
    }
    QCOMPARE(image, before);
  }
};

// QTEST_MAIN creates the application and runs the private slots in order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MapViewTest)
#include "MapViewTest.moc"

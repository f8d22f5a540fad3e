// Drives the main window: opening networks and models named like on the command line.

#include <QLabel>
#include <QImage>
#include <QtTest>

#include "TDocument.h"
#include "TNetworkView.h"
#include "TfrmMain.h"

using namespace aquarond;

class MainWindowTest : public QObject {
  Q_OBJECT

private:
  static QString Example(const QString& relative) { return qEnvironmentVariable("AQUAROND_EXAMPLES") + "/" + relative; }

  /// Number of pixels of the view that differ from its background.
  static int DrawnPixels(QWidget& view) {
    const QImage image = view.grab().toImage();
    const QRgb background = image.pixel(1, 1);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) drawn += image.pixel(x, y) != background ? 1 : 0;
    }
    return drawn;
  }

private slots:
  void opensANetworkWithTheChosenAquifersAndDrawsIt() {
    TDocument document;
    TfrmMain window(document);
    int asked = 0;
    window.AquiferQuestion = [&] { ++asked; return 2; };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* view = window.findChild<TNetworkView*>("networkView");
    QVERIFY(view != nullptr);
    QCOMPARE(DrawnPixels(*view) > 0, true);  // "No model" text
    const int emptyPixels = DrawnPixels(*view);

    QVERIFY(window.OpenFile(Example("rectangle/rectangle.fen")));
    QCOMPARE(asked, 1);
    auto* status = window.findChild<QLabel*>("statusModel");
    QCOMPARE(status->text(), QString("231 nodes  400 elements  2 aquifers  x 0.000 .. 2000.000  y 0.000 .. 1000.000"));
    QVERIFY(window.windowTitle().endsWith("rectangle.fen"));
    QVERIFY(DrawnPixels(*view) > 10 * emptyPixels);  // the network's lines fill the view
  }

  void cancellingTheAquiferQuestionKeepsTheModel() {
    TDocument document;
    TfrmMain window(document);
    window.AquiferQuestion = [] { return 2; };
    QVERIFY(window.OpenFile(Example("rectangle/rectangle.fen")));
    window.AquiferQuestion = [] { return 0; };
    QVERIFY(!window.OpenFile(Example("rectangle/rectangle.fen")));
    QCOMPARE(document.Model().NodeCount(), 231);
    QCOMPARE(document.Model().LayerCount(), 2);
  }

  void aFailedOpenIsReportedAndLeavesAnEmptyModel() {
    TDocument document;
    TfrmMain window(document);
    window.AquiferQuestion = [] { return 1; };
    QStringList errors;
    window.ErrorReporter = [&](const QString& message) { errors << message; };
    QVERIFY(window.OpenFile(Example("rectangle/rectangle.fen")));

    QTemporaryDir dir;
    QFile broken(dir.filePath("broken.fen"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("Aqua-Rond  Finite  Element  Network\r\n");
    broken.close();
    QVERIFY(!window.OpenFile(broken.fileName()));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.at(0).startsWith("End of file not expected in file"), qPrintable(errors.at(0)));
    QCOMPARE(document.Model().NodeCount(), 0);
    QCOMPARE(window.findChild<QLabel*>("statusModel")->text(), QString("No model"));

    QVERIFY(!window.OpenFile(dir.filePath("notes.txt")));
    QVERIFY(errors.at(1).startsWith("Invalid model file : "));
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"

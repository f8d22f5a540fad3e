// The three-dimensional viewer drawing with OpenGL (run under a virtual X server, not the
// offscreen platform): the polder example's heads in their colour, the clipboard picture of the
// view's size, and a colour changed in the options dialog showing at once.

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "TColorGrid.h"
#include "TDocument.h"
#include "TViewerGlWidget.h"
#include "TestSupport.h"
#include "Tfrm3dMapOptions.h"
#include "Tfrm3dViewer.h"
#include "TfrmMain.h"
#include "options/TGlobalOptions.h"

using namespace aquarond;

namespace {

/// Runs act on the first modal window of type T that comes up (polled every 50 ms).
template <typename T>
void OnModal(std::function<void(T*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(50);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (window == nullptr) return;
    poll->stop();
    poll->deleteLater();
    act(window);
  });
  poll->start();
}

/// Pixels within a lit surface's reach of colour: each channel between 0.8 and 1.3 times the
/// colour's (the light adds at most half of the colour to its 0.8 ambient part).
int PixelsNear(const QImage& image, TColor color) {
  const int channels[3] = {RedOf(color), GreenOf(color), BlueOf(color)};
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      const int got[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
      bool near = true;
      for (int c = 0; c < 3; ++c) near = near && got[c] >= channels[c] * 0.8 - 2 && got[c] <= channels[c] * 1.3 + 2;
      count += near ? 1 : 0;
    }
  }
  return count;
}

}  // namespace

class ViewerGlTest : public QObject {
  Q_OBJECT

private slots:
  void thePolderHeadsShowInTheirColourAndAColourChangeShows() {
    QVERIFY(QGuiApplication::platformName() != "offscreen");
    QTemporaryDir dir;
    QVERIFY(test::CopyExample("polder", dir.path().toStdString()));
    TDocument document;
    TfrmMain window(document);
    window.show();
    QVERIFY(window.OpenFile(dir.filePath("polder.fpr")));
    const TColor headColor = TGlobalOptions::DefaultPalette[7];  // "heads 0", the top head
    const TColor changed = TColorGrid::Colors()[13];

    bool done = false;
    int before = 0, withHeads = 0, recoloured = 0, oldColourLeft = 0;
    QSize viewSize, clipSize;
    OnModal<Tfrm3dViewer>([&](Tfrm3dViewer* viewer) {
      QVERIFY(qobject_cast<TViewerGlWidget*>(viewer->View()) != nullptr);
      viewer->resize(640, 400);
      before = PixelsNear(viewer->Picture(), headColor);
      QAction* heads = viewer->ShowEntry("Heads");
      if (!heads->isChecked()) heads->trigger();
      QVERIFY(heads->isChecked());
      const QImage picture = viewer->Picture();
      withHeads = PixelsNear(picture, headColor);

      viewer->findChild<QAction*>("actionCopyToClipboard")->trigger();
      clipSize = QApplication::clipboard()->image().size();
      viewSize = viewer->View()->size() * viewer->View()->devicePixelRatioF();

      // "heads 0" takes another colour in the options dialog; "Apply" shows it.
      OnModal<Tfrm3dMapOptions>([&](Tfrm3dMapOptions* options) {
        auto* tabs = options->findChild<QTabWidget*>();
        tabs->setCurrentIndex(3);
        QCOMPARE(tabs->tabText(3), QString("&Heads"));
        auto* list = tabs->currentWidget()->findChild<QListWidget*>("itemList");
        list->setCurrentRow(0);
        QCOMPARE(list->currentItem()->text(), QString("heads 0"));
        tabs->currentWidget()->findChild<QToolButton*>("colorCell13")->click();
        options->findChild<QPushButton*>("buttonApply")->click();
        const QImage after = viewer->Picture();
        recoloured = PixelsNear(after, changed);
        oldColourLeft = PixelsNear(after, headColor);
        options->findChild<QPushButton*>("buttonOK")->click();
      });
      viewer->ShowOptions();
      viewer->accept();
      done = true;
    });
    window.Command("actionViewer3D")->trigger();
    QVERIFY(done);
    QVERIFY2(withHeads > 2000, qPrintable(QString::number(withHeads)));
    QVERIFY2(before < withHeads / 20, qPrintable(QString::number(before)));
    QCOMPARE(clipSize, viewSize);
    QVERIFY2(recoloured > withHeads / 2, qPrintable(QString::number(recoloured)));
    QVERIFY2(oldColourLeft < withHeads / 20, qPrintable(QString::number(oldColourLeft)));
  }
};

QTEST_MAIN(ViewerGlTest)
#include "ViewerGlTest.moc"

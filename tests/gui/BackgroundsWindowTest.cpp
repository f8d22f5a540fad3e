// Background pictures and DXF drawings in the main window: pictures the test makes itself in
// every format, each with its world file, and a DXF drawing appear where their files put them;
// damaged pictures are refused without ending the program; the map grid and the vectors of
// drawing mode.

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include <tiffio.h>

#include "MessagePrompt.h"
#include "TDocument.h"
#include "TMapWidget.h"
#include "TQtCanvas.h"
#include "TQtPictureDecoder.h"
#include "TestSupport.h"
#include "TfrmMain.h"
#include "TfrmMapGrid.h"
#include "TfrmVectors.h"
#include "mapview/TDXFTekening.h"
#include "mapview/TImageTekening.h"
#include "mapview/TKMGridTekening.h"
#include "mapview/TStromingTekening.h"
#include "model/TModel.h"
#include "support/Errors.h"

using namespace aquarond;

namespace {

bool WaitForMap(TMapWidget& map) {
  QDeadlineTimer deadline(20000);
  while (map.IsDrawing() && !deadline.hasExpired()) QTest::qWait(10);
  return !map.IsDrawing();
}

/// Accepts the next modal dialog of type T after prepare(dialog).
template <typename T>
void AcceptDialog(std::function<void(T&)> prepare = {}) {
  QTimer::singleShot(0, [prepare] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    if (prepare) prepare(*dialog);
    dialog->accept();
  });
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

/// A one-colour TIFF of width x height with a ModelPixelScaleTag of (2, 2, 0).
void WriteTiff(const QString& path, int width, int height, QRgb colour) {
  TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "w");
  QVERIFY(tiff != nullptr);
  static const TIFFFieldInfo scaleTag[] = {
      {33550, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, const_cast<char*>("ModelPixelScaleTag")}};
  TIFFMergeFieldInfo(tiff, scaleTag, 1);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  const double scale[3] = {2.0, 2.0, 0.0};
  TIFFSetField(tiff, 33550, 3, scale);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  for (int c = 0; c < width; ++c) {
    row[c * 3] = static_cast<unsigned char>(qRed(colour));
    row[c * 3 + 1] = static_cast<unsigned char>(qGreen(colour));
    row[c * 3 + 2] = static_cast<unsigned char>(qBlue(colour));
  }
  for (int r = 0; r < height; ++r) TIFFWriteScanline(tiff, row.data(), r, 0);
  TIFFClose(tiff);
}

/// A world file of one model unit per pixel with the upper-left pixel's centre at (x, y).
QByteArray World(double x, double y) { return QString("1\r\n0\r\n0\r\n-1\r\n%1\r\n%2\r\n").arg(x).arg(y).toLatin1(); }

/// A one-pixel red GIF.
const QByteArray RedGif = QByteArray::fromHex("47494638396101000100800000ff00000000002c00000000010001000002024401003b");

}  // namespace

class BackgroundsWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<TDocument> document_;
  std::unique_ptr<TfrmMain> window_;
  QStringList messages_;
  std::unique_ptr<test::TMessagePrompt> prompt_;

  QString Path(const QString& name) const { return dir_.filePath(name); }

  /// The colour of the map's picture at model point (x, y).
  QRgb MapColour(double x, double y) {
    const TNetwerk& view = window_->Map().Netwerk();
    return window_->Map().Picture().pixel(view.ScreenX(x), view.ScreenY(y)) & 0xFFFFFF;
  }

private slots:
  void initTestCase() {
    document_ = std::make_unique<TDocument>();
    window_ = std::make_unique<TfrmMain>(*document_);
    prompt_ = std::make_unique<test::TMessagePrompt>(messages_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->SetPrompt(prompt_.get());
  }

  void theDecoderReadsEveryFormatAndRefusesDamagedFiles() {
    QImage green(6, 4, QImage::Format_RGB32);
    green.fill(qRgb(0, 200, 0));
    QVERIFY(green.save(Path("g.png")));
    QVERIFY(green.save(Path("g.bmp")));
    QVERIFY(green.save(Path("g.jpg"), "JPEG", 100));
    WriteFile(Path("r.gif"), RedGif);
    WriteTiff(Path("t.tif"), 5, 3, qRgb(10, 20, 30));

    TQtPictureDecoder decoder;
    struct TCase {
      const char* file;
      int width, height;
      QRgb first;
    };
    const TCase cases[] = {{"g.png", 6, 4, qRgb(0, 200, 0)},
                           {"g.bmp", 6, 4, qRgb(0, 200, 0)},
                           {"g.jpg", 6, 4, qRgb(0, 200, 0)},
                           {"r.gif", 1, 1, qRgb(255, 0, 0)},
                           {"t.tif", 5, 3, qRgb(10, 20, 30)}};
    for (const TCase& c : cases) {
      TRgbPicture picture;
      std::string note;
      decoder.Decode(Path(c.file).toStdString(), picture, note);
      QCOMPARE(picture.Width, c.width);
      QCOMPARE(picture.Height, c.height);
      QVERIFY2(std::abs(picture.Rgb[1] - qGreen(c.first)) <= 2 && std::abs(picture.Rgb[0] - qRed(c.first)) <= 2,
               c.file);
      if (QString(c.file).endsWith(".tif")) QCOMPARE(note, std::string("Retrieved ModelPixelScaleTag value: 2, 2, 0"));
    }

    // A truncated JPEG and a broken TIFF are refused; the program goes on.
    QFile jpeg(Path("g.jpg"));
    QVERIFY(jpeg.open(QIODevice::ReadOnly));
    WriteFile(Path("cut.jpg"), jpeg.readAll().left(300));
    WriteFile(Path("broken.tif"), QByteArray("II*\0\x08\0\0\0\xff\xff garbage", 20));
    for (const char* file : {"cut.jpg", "broken.tif"}) {
      TRgbPicture picture;
      std::string note;
      bool refused = false;
      try {
        decoder.Decode(Path(file).toStdString(), picture, note);
      } catch (const TAquarondError& error) {
        refused = !std::string(error.what()).empty();
      }
      QVERIFY2(refused, file);
    }
  }

  void picturesAndADrawingAppearWhereTheirFilesPutThem() {
    TNetwerk& view = window_->Map().Netwerk();
    view.ImageBlend = 0;  // the pictures' own colours
    // A red PNG over x 0 .. 10, y 0 .. 10; a blue BMP over x 10 .. 20; one picture without its
    // world file and a truncated JPEG, both left out.
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    QVERIFY(red.save(Path("red.png")));
    WriteFile(Path("red.PGW"), World(0.5, 9.5));
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    QVERIFY(blue.save(Path("blue.bmp")));
    WriteFile(Path("blue.BPW"), World(10.5, 9.5));
    QVERIFY(red.save(Path("lost.png")));
    WriteFile(Path("cut.JGW"), World(0.5, 9.5));
    QCOMPARE(window_->ImportPictures({Path("red.png"), Path("blue.bmp"), Path("lost.png"), Path("cut.jpg")}), 2);
    QVERIFY(window_->findChild<QLabel*>("statusMessage")->text().startsWith("cut.jpg not loaded: "));

    // A DXF line from (5, 20) to (15, 20), drawn in the drawing colour.
    WriteFile(Path("plan.dxf"),
              "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n5\n20\n20\n11\n15\n21\n20\n0\nENDSEC\n0\nEOF\n");
    QCOMPARE(window_->ImportDrawings({Path("plan.dxf")}), 1);
    QVERIFY(WaitForMap(window_->Map()));

    // Pictures at the front of the list, drawings at the end.
    QCOMPARE(int(view.Layers().size()), 3);
    QVERIFY(dynamic_cast<TImageTekening*>(view.Layers()[0].get()) != nullptr);
    QVERIFY(dynamic_cast<TDXFTekening*>(view.Layers()[2].get()) != nullptr);
    // Without a network the view was fitted to the backgrounds.
    window_->SetMode(moDraw);
    QVERIFY(WaitForMap(window_->Map()));
    QCOMPARE(MapColour(5, 5), qRgb(255, 0, 0) & 0xFFFFFF);
    QCOMPARE(MapColour(15, 5), qRgb(0, 0, 255) & 0xFFFFFF);
    QCOMPARE(MapColour(10, 20), ToQColor(view.Layers()[2]->Color).rgb() & 0xFFFFFFu);
    view.ClearLayers();
  }

  void theMapGridKeepsOneLayerAndVectorsShowTheFlow() {
    QVERIFY(test::CopyExample("polder", dir_.path().toStdString()));
    QVERIFY(window_->OpenFile(Path("polder.fpr")));
    window_->Command("actionGoCalculate")->trigger();
    window_->activateWindow();
    window_->SetMode(moDraw);
    QVERIFY(WaitForMap(window_->Map()));
    window_->Map().Netwerk().ClearLayers();
    for (int time = 0; time < 2; ++time) {
      AcceptDialog<TfrmMapGrid>([](TfrmMapGrid& dialog) {
        QCOMPARE(dialog.windowTitle(), QString("Map grid"));
        dialog.findChild<QLineEdit*>("editSpacing")->setText("5");
      });
      window_->Command("actionDrawMapGrid")->trigger();
      QVERIFY(WaitForMap(window_->Map()));
    }
    const auto& layers = window_->Map().Netwerk().Layers();
    QCOMPARE(int(layers.size()), 1);
    QCOMPARE(static_cast<const TKMGridTekening&>(*layers[0]).Spacing, 5.0);

    // Arrows of the heads of aquifer 1, with the longest length in the status line.
    window_->Vivi().MainStatus.Kind = ParamKind::Head;
    window_->Vivi().MainStatus.Index = 1;
    AcceptDialog<TfrmVectors>([](TfrmVectors& dialog) {
      QCOMPARE(dialog.windowTitle(), QString("Draw vectors or circles"));
      QVERIFY(dialog.Choice().Arrows);
    });
    window_->Command("actionDrawVectors")->trigger();
    QVERIFY(WaitForMap(window_->Map()));
    QCOMPARE(int(layers.size()), 2);
    QCOMPARE(QString::fromStdString(layers[1]->Name), QString("Flow vectors (layer 1)"));
    QVERIFY(window_->findChild<QLabel*>("statusMessage")->text().startsWith("max. length  = "));
  }
};

QTEST_MAIN(BackgroundsWindowTest)
#include "BackgroundsWindowTest.moc"

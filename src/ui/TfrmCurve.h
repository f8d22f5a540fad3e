#pragma once
/// The window "Time-curve analysis - ": curves of the heads (or fluxes) of a result file against
/// time at chosen nodes, or along a row of chosen nodes at chosen times, drawn straight from the
/// file, whatever model is loaded.

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

#include "charts/TCurveChart.h"
#include "charts/TTimeHeadFile.h"
#include "files/TPrompt.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace aquarond {

class TCurveGraphView;

/// A tool window that stays on top of its parent. The user opens a result file ("&Open file"),
/// ticks times, nodes and layers, chooses the curve kind and the options, and draws ("&Draw");
/// dragging a rectangle on the graph and "Zoom &in" zooms, "Zoom &out" and "&Auto scale" go
/// back. "Save as hpgl" writes the graph as a plot file. The window owns the file read and the
/// chart; texts and file names go through the prompt (Qt dialogs unless SetPrompt gave another).
class TfrmCurve : public QWidget {
  Q_OBJECT
public:
  /// The file dialog's filter and title.
  static constexpr const char* FileFilter = "ft?-files|*.ft?|All files|*.*";
  static constexpr const char* FileTitle = "Open a Aquarond \"time - heads\" file";
  /// The caption before the file's name.
  static constexpr const char* CaptionStart = "Time-curve analysis - ";

  explicit TfrmCurve(QWidget* parent = nullptr);
  ~TfrmCurve() override;

  /// The prompt of the dialogs and messages from now on (not owned); null: Qt dialogs.
  void SetPrompt(TPrompt* prompt) { prompt_ = prompt; }

  /// Clears the lists, asks for a file and loads it. False when cancelled or not loaded.
  bool OpenFromDialog();
  /// Clears the lists and loads the file at path; a failure is shown and answers false.
  bool LoadFile(const QString& path);
  /// Checks the choices and draws the graph; a refusal is shown, the graph before stays, and
  /// the answer is false.
  bool DrawCurves();
  /// Asks for a file name and saves the graph drawn last as HPGL. False when cancelled or failed.
  bool SaveHpglFromDialog();
  /// Saves the graph drawn last as HPGL at path; a failure is shown and answers false.
  bool SaveHpgl(const QString& path);
  /// Sets both axes to the pixel rectangle of the graph (graph coordinates) and draws anew.
  bool ZoomIn(const QRect& rectangle);
  /// Returns to the scales before the last zoom and draws anew.
  bool ZoomOut();
  /// Both axes automatic, drawn anew.
  void AutoScale();
  /// Switches the shown time unit (0 seconds .. 4 years): the time list is shown anew with its
  /// ticks kept, the graph drawn anew.
  void SetTimeUnit(int unit);

  /// The graph as last drawn (what the clipboard gets); null before a graph is drawn.
  QImage Picture() const;
  /// The file loaded, or null.
  const TTimeHeadFile* File() const { return file_.get(); }
  /// The chart of the loaded file, or null.
  TCurveChart* Chart() { return chart_.get(); }
  /// The pointer's graph coordinates as the status line shows them ("x = ...  y = ...").
  QString CoordinatesText(const QPoint& pixel) const;

signals:
  /// The window was closed.
  void closed();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildLayout();
  QWidget* BuildOptionsPage();
  void ClearLists();
  void FillLists();
  void FillTimeList();
  void ReadChoices();
  void ReadOptions();
  void ShowOptions();
  void ShowLayerColor();
  void ChooseLayerColor(int paletteIndex);
  void Tell(TMessageKind kind, const QString& text);
  bool Redraw(bool quiet);
  void ShowPointer(const QPoint& pixel);

  TPrompt* prompt_ = nullptr;
  std::unique_ptr<TTimeHeadFile> file_;
  std::unique_ptr<TCurveChart> chart_;
  QImage picture_;

  QListWidget* timeList_ = nullptr;
  QListWidget* nodeList_ = nullptr;
  QListWidget* layerList_ = nullptr;
  QWidget* colorGrid_ = nullptr;
  QRadioButton* timeHead_ = nullptr;
  QRadioButton* distanceHead_ = nullptr;
  QComboBox* timeUnit_ = nullptr;
  QTabWidget* pages_ = nullptr;
  TCurveGraphView* graph_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* pointer_ = nullptr;
  QCheckBox* logHorizontal_ = nullptr;
  QCheckBox* logHead_ = nullptr;
  QCheckBox* autoHorizontal_ = nullptr;
  QCheckBox* autoHead_ = nullptr;
  QCheckBox* curveLabels_ = nullptr;
  QCheckBox* nodesAsLabels_ = nullptr;
  QCheckBox* horizontalGrid_ = nullptr;
  QCheckBox* verticalGrid_ = nullptr;
  QCheckBox* nodesInProfile_ = nullptr;
  QCheckBox* colorPerLayer_ = nullptr;
  QLineEdit* scaleFields_[6] = {};  ///< horizontal min, max, interval; head min, max, interval
  int shownUnit_ = TimeUnitDays;
};

}  // namespace aquarond

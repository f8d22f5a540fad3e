/*
 * Keeps the profile line in step between the map, the user's clicks and the profile window. The
 * map's AfterLayers hook puts the line back after each layer redraw, and PointClick sends presses
 * to Click. lineShown_ records whether the exclusive-or drawing is on the picture, so ShowLine
 * draws only to change that state; a second drawing would erase it. The window is made on the
 * first ShowProfile(true) and deleted after it closes.
 */
#include "TProfileController.h"

#include <QAction>

#include "TDocument.h"
#include "TFrmProfiel.h"
#include "TMapWidget.h"
#include "flow/ProfileLineLayer.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"

namespace aquarond {

TProfileController::TProfileController(TDocument& document, TMapWidget& map, QWidget* window)
    : QObject(window), document_(document), map_(map), window_(window) {
  line_.SetDefault(document_.Model());
  // A redraw of the drawing layers starts from a clean picture: the line goes on it again.
  map_.Netwerk().AfterLayers = [this] {
    lineShown_ = false;
    if (selecting_) {
      DrawProfileLine(map_.Netwerk(), line_, document_.Options().Section.FlowLineAreaWidth);
      lineShown_ = true;
    }
  };
  map_.PointClick = [this](bool left, double x, double y) { return Click(left, x, y); };
}

// Clears both hooks so the map does not call into the destroyed controller.
TProfileController::~TProfileController() {
  map_.Netwerk().AfterLayers = nullptr;
  map_.PointClick = nullptr;
}

void TProfileController::AttachCommands(QAction* select, QAction* draw, QAction* options, QAction* copy) {
  select_ = select;
  draw_ = draw;
  options_ = options;
  copy_ = copy;
  for (QAction* entry : {options, copy})
    if (entry) entry->setEnabled(profile_ != nullptr);
}

TFrmProfiel* TProfileController::Window() const { return profile_; }

void TProfileController::ShowLine(bool show) {
  // A drawing in progress puts the line on at its end (AfterLayers) when it is wanted then.
  if (map_.IsDrawing() || map_.Mode() != moDraw || lineShown_ == show) return;
  DrawProfileLine(map_.Netwerk(), line_, document_.Options().Section.FlowLineAreaWidth);
  lineShown_ = show;
  map_.update();
}

void TProfileController::SetSelecting(bool on) {
  if (on == selecting_) return;
  // The line is hidden before selecting_ goes off, and shown only after it is on. The action is
  // changed only when it differs from the new state.
  if (!on) ShowLine(false);
  selecting_ = on;
  map_.SetContextMenuBlocked(on);
  if (on) ShowLine(true);
  if (select_ && select_->isChecked() != on) select_->setChecked(on);
}

bool TProfileController::Click(bool left, double x, double y) {
  if (!selecting_ || map_.Mode() != moDraw) return false;
  const bool shown = lineShown_;
  // Works on a copy. When SetEndPoint refuses, the line stays as it was and the click is still
  // taken.
  Tsectie moved = line_;
  if (!moved.SetEndPoint(left, x, y, document_.Model())) return true;
  // The line is erased at its old place before line_ changes, then drawn at the new place when it
  // was showing.
  ShowLine(false);
  line_ = moved;
  if (shown) ShowLine(true);
  Rebuild();
  return true;
}

void TProfileController::ShowProfile(bool on) {
  if (!on) {
    if (profile_) profile_->close();
    return;
  }
  if (!profile_) {
    profile_ = new TFrmProfiel(line_, document_.Model(), document_.Options(), window_);
    connect(profile_, &TFrmCommonProfile::closed, this, &TProfileController::WindowClosed);
  }
  profile_->Open();
  if (draw_) draw_->setChecked(true);
  for (QAction* entry : {options_.data(), copy_.data()})
    if (entry) entry->setEnabled(true);
}

void TProfileController::WindowClosed() {
  if (draw_) draw_->setChecked(false);
  for (QAction* entry : {options_.data(), copy_.data()})
    if (entry) entry->setEnabled(false);
  // deleteLater lets the window finish emitting closed before it is deleted.
  if (profile_) profile_->deleteLater();
  profile_ = nullptr;
}

void TProfileController::Rebuild() {
  if (profile_ && profile_->isVisible()) profile_->Rebuild();
}

void TProfileController::ModelReplaced() {
  SetSelecting(false);
  lineShown_ = false;  // the map starts again
  line_.SetDefault(document_.Model());
  line_.ClearRecords();
  ShowProfile(false);
}

void TProfileController::ResetLine() {
  line_.SetDefault(document_.Model());
  Rebuild();
}

void TProfileController::EditOptions() {
  // The picture is rebuilt only when the options dialog reports a change.
  if (profile_ && profile_->EditOptions()) profile_->Rebuild();
}

void TProfileController::CopyPicture() {
  if (profile_) profile_->CopyToClipboard();
}

}  // namespace aquarond

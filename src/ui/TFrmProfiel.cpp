/*
 * Builds the profile window over a profile view of the given line and the options' profile
 * settings, and gives it "Profile Options" as the dialog of its left click.
 */
#include "TFrmProfiel.h"

#include "TfrmProfileOptions.h"
#include "model/TModel.h"
#include "options/TGlobalOptions.h"

namespace aquarond {

TFrmProfiel::TFrmProfiel(Tsectie& line, const TModel& model, TGlobalOptions& options, QWidget* parent)
    : TFrmCommonProfile(std::make_unique<TProfileView>(line, options.Profile), options.Profile, model, options,
                        QStringLiteral("Profile"), QStringLiteral("&Fit to scale"), parent),
      globalOptions_(options) {
  setObjectName(QStringLiteral("frmProfiel"));
}

bool TFrmProfiel::EditOptions() {
  // The dialog gets the profile settings, the colours and the model's layer count; only OK counts
  // as a change.
  TfrmProfileOptions dialog(globalOptions_.Profile, globalOptions_.Colors, model_.LayerCount(), this);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace aquarond

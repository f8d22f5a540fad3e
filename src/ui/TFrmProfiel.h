#pragma once
/// The window "Profile": the heads along the profile line.

#include "TFrmCommonProfile.h"

namespace aquarond {

class TGlobalOptions;
class TModel;
class TPrompt;
class Tsectie;

/// The profile window: the picture of the heads (TProfileView) of the model along the line, with
/// the profile settings of the options; "&Fit to scale" in its popup; a left click opens
/// "Profile Options". The line, model and options must outlive it.
class TFrmProfiel : public TFrmCommonProfile {
  Q_OBJECT
public:
  TFrmProfiel(Tsectie& line, const TModel& model, TGlobalOptions& options, QWidget* parent = nullptr);

  /// "Profile Options" for the profile settings; true after OK.
  bool EditOptions() override;

private:
  TGlobalOptions& globalOptions_;
};

}  // namespace aquarond

// Quantity codes of the batch language and the formulas, with and without the model check.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "NetworkBuilders.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond {
namespace {

namespace K = ParamKind;

// Codes are read without regard to case ("ppn", "Mk", "h2"); V and C both give Resistance, D and Q
// both give Discharge, H0 is a valid head index, and leading zeros in the index are read as a
// number ("T007" gives index 7).
TEST(ParseQuantityCode, AcceptsEveryCodeOfTheTable) {
  struct TCase {
    const char* Text;
    int Kind;
    int Index;
  };
  const std::vector<TCase> cases = {
      {"TOP", K::Top, 0},
      {"ppn", K::Precipitation, 0},
      {"X", K::CoordX, 0},
      {"y", K::CoordY, 0},
      {"Mk", K::Mark, 0},
      {"H0", K::Head, 0},
      {"h2", K::Head, 2},
      {"V1", K::Resistance, 1},
      {"C2", K::Resistance, 2},
      {"T1", K::Transmissivity, 1},
      {"D1", K::Discharge, 1},
      {"Q2", K::Discharge, 2},
      {"F1", K::FixedHead, 1},
      {"MT2", K::AquiferThickness, 2},
      {"mc1", K::AquitardThickness, 1},
      {"S1", K::Storativity, 1},
      {"AF2", K::AnisoFactor, 2},
      {"AD1", K::AnisoDirection, 1},
      {"DH3", K::DrainLevel, 3},
      {"DC1", K::DrainResistance, 1},
      {"RH2", K::RiverLevel, 2},
      {"RC1", K::RiverResistance, 1},
      {"RI2", K::RiverInfiltration, 2},
      {"WH1", K::WadiH, 1},
      {"WL1", K::WadiL, 1},
      {"WC1", K::WadiC, 1},
      {"EH1", K::EvaporationH, 1},
      {"EL1", K::EvaporationL, 1},
      {"EM1", K::EvaporationM, 1},
      {"X12", K::Xtra, 12},
      {"T007", K::Transmissivity, 7},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // A null model skips the check that the kind and index exist in a model.
    const std::optional<TParamLaag> parsed = ParseQuantityCode(c.Text, nullptr);
    ASSERT_TRUE(parsed.has_value());
    // The result is compared as the pair of kind byte and index.
    EXPECT_EQ(*parsed, (TParamLaag{static_cast<std::uint8_t>(c.Kind), c.Index}));
  }
}

TEST(ParseQuantityCode, RefusesWhatIsNoCode) {
  // Refused are: a missing index on an indexed code (H, T, MT), an index on a code that takes none
  // (TOP1, PPN1), unknown letters (LB1, Z1, HH1), fractions, trailing letters, signs or leading
  // digits, index 0 for every indexed code but H, and an index too large to read.
  for (const char* text : {"", "H", "T", "MT", "TOP1", "PPN1", "LB1", "Z1", "HH1", "T1.5", "T1A", "T-1", "1T", "T0",
                           "C0", "MT0", "DH0", "X0", "T99999999999"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseQuantityCode(text, nullptr).has_value());
  }
}

TEST(ParseQuantityCode, ModelCheckAsksForAnExistingIndex) {
  TModel model;
  test::BuildRectangle(model, 2, 2, 1.0, 1.0, 1);
  // One drain system and two extra registers, with no precipitation, river, evaporation or wadi
  // system yet.
  model.TopSystem.AddDrainSystem(model.NodeCount());
  model.TopSystem.SetXtraCount(model.NodeCount(), 2);

  struct TCase {
    const char* Text;
    bool Accepted;
  };
  // Against this model H1 passes but H2, T2, MT2, S2 and AD2 fail while F2 passes; DH1 passes with
  // one drain system and DC2 fails; X2 passes and X3 fails with two extra registers; PPN, RH1, EL1
  // and WC1 fail while those systems are absent.
  const std::vector<TCase> cases = {
      {"H0", true},   {"H1", true},   {"H2", false},  {"T2", false}, {"MT2", false}, {"S2", false}, {"AD2", false},
      {"F2", true},   {"TOP", true},  {"X", true},    {"MK", true},  {"PPN", false}, {"DH1", true}, {"DC2", false},
      {"RH1", false}, {"EL1", false}, {"WC1", false}, {"X2", true},  {"X3", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ParseQuantityCode(c.Text, &model).has_value(), c.Accepted);
    EXPECT_TRUE(ParseQuantityCode(c.Text, nullptr).has_value()) << "without the check every code is read";
  }

  // Creating precipitation and evaporation makes their codes pass the check.
  model.TopSystem.CreatePrecipitation(model.NodeCount());
  model.TopSystem.CreateEvaporation(model.NodeCount());
  EXPECT_TRUE(ParseQuantityCode("PPN", &model).has_value());
  EXPECT_TRUE(ParseQuantityCode("EM1", &model).has_value());
}

TEST(QuantityFileCode, CodesAndTheStarForKindsWithoutOne) {
  struct TCase {
    int Kind;
    const char* Code;
  };
  // Resistance is written as "c", though parsing also takes "V"; kinds with no file code,
  // including CoordX, Mark, VectorX and the out-of-range 34 and -1, give "*".
  for (const TCase& c : std::vector<TCase>{{K::Resistance, "c"},
                                           {K::Label, "lb"},
                                           {K::Top, "top"},
                                           {K::Unused8, "n"},
                                           {K::VectorX, "*"},
                                           {K::DerivedTp, "tp"},
                                           {K::VectorPair, "hp"},
                                           {K::FixedHead, "f"},
                                           {K::Precipitation, "ppn"},
                                           {K::WadiC, "wc"},
                                           {K::Xtra, "x"},
                                           {K::CoordX, "*"},
                                           {K::Mark, "*"},
                                           {34, "*"},
                                           {-1, "*"}}) {
    SCOPED_TRACE(c.Kind);
    EXPECT_EQ(QuantityFileCode(c.Kind), c.Code);
  }
}

}  // namespace
}  // namespace aquarond

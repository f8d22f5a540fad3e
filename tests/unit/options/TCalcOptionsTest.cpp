/*
 * Tests TCalcOptions in three areas. LoadDefaults resets the run settings but keeps the batch
 * text, and BuildQuantityCodes makes the ordered full and per-node code lists for an aquifer
 * count, each code carrying its kind and index. CommandIndex finds command words whatever their
 * case. The helpers Codes and Find turn a list into its code strings or search it for one exact
 * code.
 */
#include "options/TCalcOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace aquarond {

// Lets gtest print a TKindIndex as (kind, index) in failure messages. It sits in namespace
// aquarond so that argument-dependent lookup finds it.
void PrintTo(const TKindIndex& pair, std::ostream* out) { *out << "(" << pair.Kind << ", " << pair.Index << ")"; }

namespace {

std::vector<std::string> Codes(const std::vector<TQuantityCode>& list) {
  std::vector<std::string> codes;
  for (const TQuantityCode& code : list) codes.push_back(code.Code);
  return codes;
}

// Returns a pointer into list, or nullptr when the code is absent. The pointer is only good until
// the list is rebuilt.
const TQuantityCode* Find(const std::vector<TQuantityCode>& list, const std::string& code) {
  auto found = std::find_if(list.begin(), list.end(), [&code](const TQuantityCode& item) { return item.Code == code; });
  return found == list.end() ? nullptr : &*found;
}

// Every field starts away from its default, so each check below shows a reset; only the batch text
// must survive.
TEST(CalcOptions, DefaultsAreSteadyOnlyWithoutABatchFile) {
  TCalcOptions options;
  options.ITMIN = 50;
  options.ITMAX = 7;
  options.RELAX = 1.5;
  options.ERROR = 0.5;
  options.M3ERROR = 2.0;
  options.Phreatic = 1;
  options.UndoEnabled = true;
  options.UndoRequested = true;
  options.SaveLogFile = true;
  options.LogFileName = "run.log";
  options.BatchText = "RUN";

  options.LoadDefaults(false);
  EXPECT_TRUE(options.Steady);
  EXPECT_EQ(options.Phreatic, 0);
  EXPECT_EQ(options.ITMIN, 20);
  EXPECT_EQ(options.ITMAX, 5000);
  EXPECT_EQ(options.RELAX, 0.0);
  EXPECT_EQ(options.ERROR, 0.0001);
  EXPECT_EQ(options.M3ERROR, 0.0);
  EXPECT_FALSE(options.UndoEnabled);
  EXPECT_FALSE(options.UndoRequested);
  EXPECT_FALSE(options.SaveLogFile);
  EXPECT_EQ(options.LogFileName, "");
  EXPECT_EQ(options.BatchText, "RUN") << "the batch text belongs to the loaded batch file";

  // With true, Steady ends false.
  options.LoadDefaults(true);
  EXPECT_FALSE(options.Steady);

  options.RELAX = 1.2;
  options.ResetRelax();
  EXPECT_EQ(options.RELAX, 0.0);
}

// The full count for one aquifer: 8 + 1 + 8 + 1 + 4 + 5 + 1 + 6 + 6 + 3 + 3 + 99 = 145.
TEST(CalcOptions, QuantityCodesOfOneAquiferInOrder) {
  TCalcOptions options;
  options.BuildQuantityCodes(1);

  // 8 file words, H0, 8 per aquifer, TOP, 4 thickness and anisotropy codes per aquifer, 5 labels,
  // PPN, 6 drain, 6 river, 3 evaporation, 3 wadi codes and 99 extra registers.
  EXPECT_EQ(options.QuantityCodes.size(), 145u);
  const std::vector<std::string> start{
      "DIR", "NAME", "FPR", "FEM", "Thickness", "Anisotropy", "Storativity", "Xtra", "H0",  "H1",  "V1",  "C1",
      "T1",  "S1",   "Q1",  "D1",  "F1",        "TOP",        "MC1",         "MT1",  "AD1", "AF1", "lb1", "lb2",
      "lb3", "lb4",  "lb5", "PPN", "DH1",       "DC1",        "DH2",         "DC2",  "DH3", "DC3", "RH1", "RC1",
      "RI1", "RH2",  "RC2", "RI2", "EL1",       "EH1",        "EM1",         "WL1",  "WH1", "WC1", "X1",  "X2"};
  std::vector<std::string> codes = Codes(options.QuantityCodes);
  EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(start.size())), start);
  EXPECT_EQ(codes.back(), "X99");

  // The per-node list keeps only H0 through AF1, leaving out file words, labels, system codes and
  // registers.
  EXPECT_EQ(Codes(options.NodeQuantityCodes), (std::vector<std::string>{"H0", "H1", "V1", "C1", "T1", "S1", "Q1", "D1",
                                                                        "F1", "TOP", "MC1", "MT1", "AD1", "AF1"}));
}

TEST(CalcOptions, QuantityCodesOfTwoAquifersCarryTheirKindAndIndex) {
  TCalcOptions options;
  options.BuildQuantityCodes(2);

  // A second aquifer adds its 8 aquifer codes and its 4 thickness and anisotropy codes: 145 + 12 =
  // 157.
  EXPECT_EQ(options.QuantityCodes.size(), 157u);
  EXPECT_EQ(Codes(options.NodeQuantityCodes),
            (std::vector<std::string>{"H0",  "H1",  "V1",  "C1",  "T1",  "S1",  "Q1",  "D1", "F1",
                                      "H2",  "V2",  "C2",  "T2",  "S2",  "Q2",  "D2",  "F2", "TOP",
                                      "MC1", "MT1", "MC2", "MT2", "AD1", "AF1", "AD2", "AF2"}));
  // The per-node list is the part of the full list from H0 to the last AF code.
  EXPECT_TRUE(std::equal(options.NodeQuantityCodes.begin(), options.NodeQuantityCodes.end(),
                         options.QuantityCodes.begin() + 8));

  struct Row {
    const char* code;
    TKindIndex expected;
  };
  // Each code in this table that has a number carries that number as its index (lb3 → 3, DH3 → 3,
  // X99 → 99). H0 and TOP carry 0, and PPN carries 1.
  const Row rows[] = {
      {"DIR", {NoQuantityKind, 0}},
      {"Xtra", {NoQuantityKind, 0}},
      {"H0", {2, 0}},
      {"H2", {2, 2}},
      {"V2", {0, 2}},
      {"C1", {0, 1}},
      {"T2", {1, 2}},
      {"S2", {11, 2}},
      {"Q1", {3, 1}},
      {"D2", {3, 2}},
      {"F2", {17, 2}},
      {"TOP", {5, 0}},
      {"MC2", {7, 2}},
      {"MT1", {6, 1}},
      {"AD2", {9, 2}},
      {"AF1", {10, 1}},
      {"lb3", {4, 3}},
      {"PPN", {18, 1}},
      {"DH3", {19, 3}},
      {"DC2", {20, 2}},
      {"RH1", {21, 1}},
      {"RC2", {22, 2}},
      {"RI2", {23, 2}},
      {"EL1", {24, 1}},
      {"EH1", {25, 1}},
      {"EM1", {26, 1}},
      {"WL1", {27, 1}},
      {"WH1", {28, 1}},
      {"WC1", {29, 1}},
      {"X1", {30, 1}},
      {"X99", {30, 99}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    const TQuantityCode* code = Find(options.QuantityCodes, row.code);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->Quantity, row.expected);
  }

  // Rebuilding for fewer aquifers leaves no codes of the removed aquifer behind.
  options.BuildQuantityCodes(1);
  EXPECT_EQ(options.QuantityCodes.size(), 145u);
  EXPECT_EQ(Find(options.QuantityCodes, "H2"), nullptr);
  EXPECT_EQ(Find(options.NodeQuantityCodes, "AF2"), nullptr);
}

// Matching ignores case but needs the whole word: LOADS and the empty word give -1. OPEN has its
// own index, apart from Open-H and OPEN-Q.
TEST(CalcOptions, CommandWordsAreFoundInAnyCase) {
  struct Row {
    const char* word;
    int index;
  };
  const Row rows[] = {{"?", 0},       {"LOAD", 1},  {"load", 1},  {"Open-H", 3}, {"help", 8}, {"veluwe", 13},
                      {"OPEN-Q", 15}, {"OPEN", 16}, {"eval", 17}, {"LOADS", -1}, {"", -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    EXPECT_EQ(TCalcOptions::CommandIndex(row.word), row.index);
  }
}

}  // namespace
}  // namespace aquarond

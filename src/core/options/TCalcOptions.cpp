/*
 * Fills the calculation options with their defaults, builds the batch-language quantity code lists
 * for a given aquifer count and looks up command words. BuildQuantityCodes builds one ordered list
 * and copies its per-node part into NodeQuantityCodes before the label, system and register codes
 * are added. Both lists therefore give the node codes in the same order. CommandIndex upper-cases
 * the ASCII letters of the word and compares it against CommandWords.
 */
#include "options/TCalcOptions.h"

#include <cassert>

namespace aquarond {

namespace {

// Parameter kinds of the quantities named by the batch codes.
constexpr int KindC = 0;
constexpr int KindT = 1;
constexpr int KindH = 2;
constexpr int KindQ = 3;
constexpr int KindLabel = 4;
constexpr int KindTop = 5;
constexpr int KindMT = 6;
constexpr int KindMC = 7;
constexpr int KindAD = 9;
constexpr int KindAF = 10;
constexpr int KindS = 11;
constexpr int KindF = 17;
constexpr int KindPPN = 18;
constexpr int KindDH = 19;
constexpr int KindDC = 20;
constexpr int KindRH = 21;
constexpr int KindRC = 22;
constexpr int KindRI = 23;
constexpr int KindEL = 24;
constexpr int KindEH = 25;
constexpr int KindEM = 26;
constexpr int KindWL = 27;
constexpr int KindWH = 28;
constexpr int KindWC = 29;
constexpr int KindX = 30;

constexpr int LabelSets = 5;
constexpr int DrainSystems = 3;
constexpr int RiverSystems = 2;
constexpr int ExtraRegisterCodes = 99;

// Only ASCII a–z change. Other bytes, such as parts of UTF-8 characters, pass through unchanged,
// so a word holding them never matches a command.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void TCalcOptions::LoadDefaults(bool batchFileRegistered) {
  UndoEnabled = false;
  UndoRequested = false;
  Steady = !batchFileRegistered;
  Phreatic = 0;
  ITMIN = 20;
  ITMAX = 5000;
  RELAX = 0.0;
  ERROR = 0.0001;
  M3ERROR = 0.0;
  SaveLogFile = false;
  LogFileName.clear();
}

// For aquiferCount 2 the list holds 8 file words and 26 node codes: H0, 8 per aquifer, TOP, 2
// MC/MT pairs and 2 AD/AF pairs. Then come 123 more: 5 label sets, PPN, 6 drain, 6 river, 6
// top-system and 99 register codes, 157 in all. V and C both address kind C, and Q and D both
// address kind Q, so one TKindIndex can belong to two codes.
void TCalcOptions::BuildQuantityCodes(int aquiferCount) {
  assert(aquiferCount >= 0);
  std::vector<TQuantityCode> codes;
  auto add = [&codes](std::string code, int kind, int index) {
    codes.push_back(TQuantityCode{std::move(code), TKindIndex{kind, index}});
  };
  auto numbered = [](const char* prefix, int number) { return std::string(prefix) + std::to_string(number); };

  for (const char* word : {"DIR", "NAME", "FPR", "FEM", "Thickness", "Anisotropy", "Storativity", "Xtra"}) {
    add(word, NoQuantityKind, 0);
  }
  // Always 8 here, because the node codes start right after the file words.
  const std::size_t firstNodeCode = codes.size();
  add("H0", KindH, 0);
  for (int n = 1; n <= aquiferCount; ++n) {
    add(numbered("H", n), KindH, n);
    add(numbered("V", n), KindC, n);
    add(numbered("C", n), KindC, n);
    add(numbered("T", n), KindT, n);
    add(numbered("S", n), KindS, n);
    add(numbered("Q", n), KindQ, n);
    add(numbered("D", n), KindQ, n);
    add(numbered("F", n), KindF, n);
  }
  add("TOP", KindTop, 0);
  for (int n = 1; n <= aquiferCount; ++n) {
    add(numbered("MC", n), KindMC, n);
    add(numbered("MT", n), KindMT, n);
  }
  for (int n = 1; n <= aquiferCount; ++n) {
    add(numbered("AD", n), KindAD, n);
    add(numbered("AF", n), KindAF, n);
  }
  // Copied here, before the later add calls, so the label, system and register codes stay out of
  // the node list.
  NodeQuantityCodes.assign(codes.begin() + static_cast<std::ptrdiff_t>(firstNodeCode), codes.end());

  for (int k = 1; k <= LabelSets; ++k) add(numbered("lb", k), KindLabel, k);
  add("PPN", KindPPN, 1);
  for (int s = 1; s <= DrainSystems; ++s) {
    add(numbered("DH", s), KindDH, s);
    add(numbered("DC", s), KindDC, s);
  }
  for (int s = 1; s <= RiverSystems; ++s) {
    add(numbered("RH", s), KindRH, s);
    add(numbered("RC", s), KindRC, s);
    add(numbered("RI", s), KindRI, s);
  }
  add("EL1", KindEL, 1);
  add("EH1", KindEH, 1);
  add("EM1", KindEM, 1);
  add("WL1", KindWL, 1);
  add("WH1", KindWH, 1);
  add("WC1", KindWC, 1);
  for (int r = 1; r <= ExtraRegisterCodes; ++r) add(numbered("X", r), KindX, r);
  QuantityCodes = std::move(codes);
}

int TCalcOptions::CommandIndex(std::string_view word) {
  for (std::size_t i = 0; i < CommandWords.size(); ++i) {
    std::string_view command = CommandWords[i];
    // Lengths are compared first, so "OPE" never matches "OPEN". Only the word is upper-cased
    // because CommandWords are stored in upper case; "open-q" gives 15.
    if (command.size() != word.size()) continue;
    bool same = true;
    for (std::size_t c = 0; c < word.size() && same; ++c) same = UpperAscii(word[c]) == command[c];
    if (same) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace aquarond

// Speed of the number formats and of free-format reading on a model-sized text file.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/NumberFormat.h"
#include "support/NumberText.h"
#include "support/TextFile.h"

namespace {

using namespace aquarond;

/// Values spread over the magnitudes a model holds, from 1e-7 to 1e9, both signs.
std::vector<double> SampleValues() {
  std::vector<double> values;
  for (int i = 0; i < 1000; ++i) {
    // Magnitude runs from 1e-7 at i = 0 to about 9.6e8 at i = 999, and the factor (1 + 0.0137i)
    // stretches the largest value to about 1.4e10; for i = 500 the magnitude is 10, the value 10 ×
    // 7.85 = 78.5, positive since 500 % 3 = 2, while the 334 values with i divisible by 3 are
    // negative.
    const double magnitude = std::pow(10.0, -7.0 + 16.0 * i / 1000.0);
    values.push_back((i % 3 == 0 ? -1.0 : 1.0) * magnitude * (1.0 + i * 0.0137));
  }
  return values;
}

void BM_FormatCompact(benchmark::State& state) {
  const std::vector<double> values = SampleValues();
  for (auto _ : state) {
    // Each result goes through DoNotOptimize so the formatting call is not dropped as unused.
    for (double x : values) benchmark::DoNotOptimize(FormatCompact(x));
  }
  // Counts each of the 1000 values as an item, so the reported rate is values formatted per
  // second.
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(values.size()));
}
BENCHMARK(BM_FormatCompact);

void BM_FormatHead(benchmark::State& state) {
  const std::vector<double> values = SampleValues();
  for (auto _ : state) {
    for (double x : values) benchmark::DoNotOptimize(FormatHead(x, 0.0001));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(values.size()));
}
BENCHMARK(BM_FormatHead);

constexpr int NodeCount = 2500;

/// A two-aquifer model text of 2500 nodes: 15 header lines, 3 lines per node, ~7,500 lines and
/// a few thousand more of wells and labels to make 10,000 lines.
std::string ModelText() {
  TTextWriter writer;
  writer.WriteLine("Aqua-Rond  Finite  Element  Model    benchmark");
  // Fourteen blank lines after the title make the 15 header lines that ReadModel consumes with
  // ReadLine.
  for (int i = 1; i < 15; ++i) writer.WriteLine(" ");
  for (int node = 1; node <= NodeCount; ++node) {
    // Nodes sit 50 to a row, 10 m apart: node 1 at (10, 0), node 50 at (0, 10), node 2500 at (0,
    // 500).
    const double x = 10.0 * (node % 50);
    const double y = 10.0 * (node / 50);
    writer.WriteLine("0 " + FormatFixed(x, 3) + " " + FormatFixed(y, 3) + " " + FormatCompact(1.25 + node * 1e-3) +
                     " 0 " + FormatHead(3.1234567 + node * 1e-4, 0.0001) + " 0 " +
                     FormatHead(2.9876543 - node * 1e-4, 0.0001));
    writer.WriteLine(FormatCompact(250.0 + node) + " " + FormatCompact(1500.5) + " " + FormatCompact(5000.0) + " " +
                     FormatCompact(0.125 * node) + " ");
    // The connection line holds the count 7, the node itself, then six neighbours (node + 37k) %
    // 2500 + 1, e.g. 39 for node 1 and k = 1; ReadModel reads the count, then count ints.
    std::string connections = "7 " + std::to_string(node);
    for (int k = 1; k <= 6; ++k) connections += " " + std::to_string((node + k * 37) % NodeCount + 1);
    writer.WriteLine(connections);
  }
  // Pads with lines of a 1, a node and a value up to 10,000 lines: after 15 + 3 × 2500 = 7515
  // lines this adds 2485, the first naming node 16 with -7640.5.
  for (int line = writer.LineCount(); line < 10000; ++line) {
    writer.WriteLine("1 " + std::to_string(line % NodeCount + 1) + " " + FormatCompact(-125.5 - line));
  }
  return writer.Text();
}

/// Reads the text the way the model reader does; answers a sum so nothing is optimised away.
double ReadModel(TTextReader& reader) {
  double sum = 0.0;
  for (int i = 0; i < 15; ++i) sum += static_cast<double>(reader.ReadLine().size());
  for (int node = 1; node <= NodeCount; ++node) {
    // Matches the node line "0 x y c 0 h 0 h": an int and three doubles, then an int and a head
    // for each aquifer.
    sum += reader.ReadInt() + reader.ReadDouble() + reader.ReadDouble() + reader.ReadDouble();
    for (int aquifer = 0; aquifer < 2; ++aquifer) sum += reader.ReadInt() + reader.ReadDouble();
    reader.SkipLine();
    for (int value = 0; value < 4; ++value) sum += reader.ReadDouble();
    reader.SkipLine();
    const int count = reader.ReadInt();
    sum += reader.ReadInt();
    for (int k = 1; k < count; ++k) sum += reader.ReadInt();
    reader.SkipLine();
  }
  while (!reader.SeekEnd()) {
    sum += reader.ReadInt() + reader.ReadInt() + reader.ReadDouble();
    reader.SkipLine();
  }
  return sum;
}

void BM_ReadModelBytes(benchmark::State& state) {
  const std::string bytes = ModelText();
  for (auto _ : state) {
    TTextReader reader = TTextReader::FromBytes(bytes, "bench.fem");
    benchmark::DoNotOptimize(ReadModel(reader));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
}
BENCHMARK(BM_ReadModelBytes)->Unit(benchmark::kMicrosecond);

void BM_ReadModelFile(benchmark::State& state) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "aquarond-bench-support.fem";
  const std::string bytes = ModelText();
  // Written once outside the timed loop; each iteration opens the file again by path, so the
  // timing includes opening as well as reading.
  SaveBytesAtomic(path, bytes);
  for (auto _ : state) {
    TTextReader reader(path);
    benchmark::DoNotOptimize(ReadModel(reader));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes.size()));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadModelFile)->Unit(benchmark::kMicrosecond);

}  // namespace

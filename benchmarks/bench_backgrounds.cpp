// Speed of the background layers and the symbols on the map: reading a DXF drawing of 100,000
// entities, blending a picture of 4000 x 3000 pixels, and flow vectors at every node of the
// 2500-node map.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "BenchBackgrounds.h"
#include "BenchMap.h"
#include "mapview/TETekenVectors.h"
#include "mapview/TRecordingCanvas.h"
#include "mapview/TStromingTekening.h"

namespace {

using namespace aquarond;
using bench::TBenchMap;

// The DXF text is built once before timing, so each pass measures only ReadDXFBytes parsing the
// same bytes into the same stream; "records" reports the stream's size after the last pass and
// "MB" the text size in millions of bytes.
void BM_ReadDxf100000Entities(benchmark::State& state) {
  const std::string text = bench::BenchDxfText();
  TDxfStream stream;
  for (auto _ : state) ReadDXFBytes(text, "bench.dxf", stream);
  state.counters["records"] = static_cast<double>(stream.size());
  state.counters["MB"] = text.size() / 1.0e6;
}
BENCHMARK(BM_ReadDxf100000Entities)->Unit(benchmark::kMillisecond);

void BM_BlendPicture4000x3000(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "aquarond-bench-picture";
  std::filesystem::create_directories(dir);
  // A world file in the usual six-line form: pixels of 0.1 m, y falling downward, top-left corner
  // at (0, 490), so the 4000 x 3000 picture covers 400 m by 300 m; the picture file itself is
  // never written, because the decoder supplies the pixels.
  std::ofstream(dir / "photo.JGW") << "0.1\n0\n0\n-0.1\n0\n490\n";
  bench::TCopyDecoder decoder(bench::RampPicture(4000, 3000));
  TImageTekening layer("photo.jpg", dir / "photo.jpg");
  if (!layer.Load(decoder)) state.SkipWithError("picture not loaded");
  int blend = 0;
  for (auto _ : state) {
    layer.Prepare(blend, 0);
    // Stepping 0, 1, ..., 100 and then back to 0 keeps the blend within 0..100.
    blend = (blend + 1) % 101;  // a new blend every time
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BlendPicture4000x3000)->Unit(benchmark::kMillisecond);

void BM_VectorsAtEveryNode(benchmark::State& state) {
  TBenchMap map;
  for (Tnode* node : map.model.Nodes) {
    node->Layers[1].T = 100.0;
    // A plane of heads with slope 0.01 in x and 0.002 in y gives the same gradient at every node.
    node->Layers[1].H = 0.01 * node->X + 0.002 * node->Y;
  }
  TRecordingCanvas canvas(Width, Height);
  canvas.SetRecording(false);
  map.view.AttachCanvas(&canvas);
  map.view.Place();
  TETekenVectors drawer;
  TTekening* layer = drawer.Vectors(map.view, 1, 50, false, 0).Layer;
  if (layer == nullptr) state.SkipWithError("no vectors");
  for (auto _ : state) layer->Draw(map.view);
  state.counters["calls"] = static_cast<double>(canvas.Calls()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VectorsAtEveryNode)->Unit(benchmark::kMicrosecond);

}  // namespace

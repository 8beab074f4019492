// Showing a preview after a pick: the list's handler runs and the preview is
// painted, which decodes its copy of the picture. Each step picks the next
// entry, so every measured paint decodes afresh. Runs on Qt's offscreen
// platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWindow>

#include "editor/PreviewImage.h"
#include "editor/uMorvaneHdrEdt.h"
#include "header/LevelHeader.h"

namespace {

TMorvaneHdrEdt* window = nullptr;

void BM_PickMapTextureToPaintedPreview(benchmark::State& state) {
  auto* preview = window->findChild<PreviewImage*>("t__");
  int entry = 0;
  for (auto _ : state) {
    window->setMapTextureSelection(entry);
    window->cbMapTextureChange();
    preview->repaint();
    entry = (entry + 1) % kMapTextureCount;
  }
}
BENCHMARK(BM_PickMapTextureToPaintedPreview)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_PickObjectBankToPaintedPreview(benchmark::State& state) {
  auto* preview = window->findChild<PreviewImage*>("o__");
  int entry = 0;
  for (auto _ : state) {
    window->setObjectBankSelection(entry);
    window->cbObjectBankChange();
    preview->repaint();
    entry = (entry + 1) % static_cast<int>(kObjectBanks.size());
  }
}
BENCHMARK(BM_PickObjectBankToPaintedPreview)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TMorvaneHdrEdt editor;
  editor.show();
  // Paints reach a preview only once the window is on screen.
  while (editor.windowHandle() == nullptr || !editor.windowHandle()->isExposed())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  window = &editor;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

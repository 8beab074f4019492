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

// A list with a preview: how to select an entry, its handler, its preview.
struct PreviewedList {
  void (TMorvaneHdrEdt::*select)(int);
  void (TMorvaneHdrEdt::*handler)();
  const char* preview;
  int entries;
};

void pickToPaintedPreview(benchmark::State& state, const PreviewedList& list) {
  auto* preview = window->findChild<PreviewImage*>(list.preview);
  int entry = 0;
  for (auto _ : state) {
    (window->*list.select)(entry);
    (window->*list.handler)();
    preview->repaint();
    entry = (entry + 1) % list.entries;
  }
}

BENCHMARK_CAPTURE(pickToPaintedPreview, map_texture,
                  PreviewedList{&TMorvaneHdrEdt::setMapTextureSelection,
                                &TMorvaneHdrEdt::cbMapTextureChange, "t__", kMapTextureCount})
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(pickToPaintedPreview, object_bank,
                  PreviewedList{&TMorvaneHdrEdt::setObjectBankSelection,
                                &TMorvaneHdrEdt::cbObjectBankChange, "o__",
                                static_cast<int>(kObjectBanks.size())})
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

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

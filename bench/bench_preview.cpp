// Showing a preview after a pick: the list's handler runs and the preview is
// painted, which decodes its copy of the picture. Each step picks the next
// entry, so every measured paint decodes afresh. Runs on Qt's offscreen
// platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWindow>

#include "qt/PreviewImage.h"
#include "qt/MainWindow.h"
#include "levelheader/LevelHeader.h"

using namespace mhe;

namespace {

MainWindow* window = nullptr;

// A list with a preview: how to select an entry, its handler, its preview.
struct PreviewedList {
  void (MainWindow::*select)(int);
  void (MainWindow::*handler)();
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
                  PreviewedList{&MainWindow::setMapTextureSelection, &MainWindow::showMapTexturePreview, "t__",
                                kMapTextureCount})
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(pickToPaintedPreview, object_bank,
                  PreviewedList{&MainWindow::setObjectBankSelection, &MainWindow::showObjectBankPreview, "o__",
                                static_cast<int>(kObjectBanks.size())})
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  MainWindow editor;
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

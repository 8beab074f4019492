// Showing a preview after a pick: the editor chooses the entry's picture,
// the window takes it decoded from its cache (decoding it at its first
// showing) and the preview is painted. Each step picks the next entry. Runs
// on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWindow>

#include "editor/WindowLayout.h"
#include "qt/MainWindow.h"

using namespace mhe;

namespace {

MainWindow* window = nullptr;

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void pickToPaintedPreview(benchmark::State& state, List list) {
  QWidget* preview = window->findChild<QWidget*>(toQString(control(previewOf(list)).name));
  int entry = 0;
  for (auto _ : state) {
    window->setSelection(list, entry);
    window->editor().selectionChanged(list);
    preview->repaint();
    entry = (entry + 1) % entryCount(list);
  }
}

BENCHMARK_CAPTURE(pickToPaintedPreview, map_texture, List::MapTexture)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(pickToPaintedPreview, object_bank, List::ObjectBank)->Repetitions(10)->ReportAggregatesOnly(true);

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

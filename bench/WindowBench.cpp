// In-process costs on the real window (offscreen): one digit typed into the cutting
// speed, and one tool pick with the whole selection cascade.
#include "app/window/EntryPoint.h"
#include "app/window/MainWindow.h"
#include "platform/TApplication.h"

#include <QApplication>
#include <QDir>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace {

// Puts the real window up for one benchmark. The folder is changed first because the window looks
// for its tools in the working directory; that change holds for the whole process. Errors go to an
// empty handler, so they show nothing.
struct Window {
    explicit Window(const QString& folder) : app(',') {
        QDir::setCurrent(folder);
        app.SetExceptionDisplay([](const std::string&, const std::string&) {});
        CreateMainWindow(app, mainWindow);
        mainWindow->Show();
    }
    TApplication app;
};

void BM_TypeDigitInCuttingSpeed(benchmark::State& state) {
    QTemporaryDir empty;
    Window w(empty.path());
    TEdit* vc = mainWindow->cuttingSpeedField;
    for (auto _ : state) {
        {
            // Blocked signals keep the reset to 20 from setting off the field's own handlers.
            // setText leaves the cursor at the end, so the typed 0 makes 200.
            const QSignalBlocker quiet(&vc->Widget());
            vc->Widget().setText("20");
        }
        QTest::keyClick(&vc->Widget(), Qt::Key_0); // filter, insert, key release: both formulas
    }
    // At diameter 10, 200 x 1000 / (10 x pi) is 6366.1977, shown with two decimals and app's
    // comma.
    if (mainWindow->spindleSpeedField->Widget().text() != "6366,20")
        state.SkipWithError("unexpected spindle speed");
}
BENCHMARK(BM_TypeDigitInCuttingSpeed)->Unit(benchmark::kMicrosecond);

void BM_PickTool(benchmark::State& state) {
    const QString examples = QString::fromUtf8(FEEDWRIGHT_EXAMPLES);
    Window w(examples);
    for (auto _ : state)
        mainWindow->toolPicked(nullptr);
    if (mainWindow->materialList->ItemCount() == 0) state.SkipWithError("no tool was picked");
}
BENCHMARK(BM_PickTool)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mainWindow = nullptr;
    return 0;
}

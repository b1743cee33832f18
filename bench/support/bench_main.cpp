// The entry point every benchmark program shares: the pictures and text
// measured need a Qt application (fonts, image formats; the page view and
// its tools are widgets), which runs on the
// offscreen platform so that no display is needed and the results do not
// depend on the desktop. Each benchmark registers the object classes it
// uses itself.

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

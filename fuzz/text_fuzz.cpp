// libFuzzer target: the stored records of text boxes, rows and runs.
#include "fuzz/text_fuzz_body.h"

#include <QGuiApplication>

#include <memory>

// Fontconfig keeps its caches for the life of the process; they are not
// leaks of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Measuring and drawing need the GUI library's fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lanmo::fuzz::FuzzText(data, size);
    return 0;
}

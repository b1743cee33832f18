// libFuzzer target: the stored records of shapes, pictures and groups.
#include "fuzz/shape_fuzz_body.h"

#include <QGuiApplication>

#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Drawing needs the GUI library's painting and fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lanmo::fuzz::FuzzShapes(data, size);
    return 0;
}

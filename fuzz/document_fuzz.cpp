// libFuzzer target: the document file reader and the XML import.
#include "fuzz/document_fuzz_body.h"
#include "fuzz/fuzz_objects.h"

// Fontconfig keeps its caches for the life of the process; they are not
// leaks of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    lanmo::fuzz::StartOffscreenGui(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lanmo::fuzz::FuzzDocument(data, size);
    return 0;
}

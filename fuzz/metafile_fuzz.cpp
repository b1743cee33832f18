// libFuzzer target: Windows and enhanced metafiles, embedded objects'
// presentation pictures and the stored metafile record.
#include "fuzz/fuzz_objects.h"
#include "fuzz/metafile_fuzz_body.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    lanmo::fuzz::StartOffscreenGui(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lanmo::fuzz::FuzzMetafile(data, size);
    return 0;
}

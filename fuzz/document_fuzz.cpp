// libFuzzer target: the document file reader and the XML import.
#include "fuzz/document_fuzz_body.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lanmo::fuzz::FuzzDocument(data, size);
    return 0;
}

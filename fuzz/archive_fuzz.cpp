// Reads arbitrary bytes as a document-like stream of objects: a count, owned
// objects of any registered class, then more objects to the end. Archive
// errors are the expected outcome; crashes, leaks, hangs and huge allocations
// are the findings.
//
// The stored test classes (children, references, arrays, strings, schema
// queries) and the reader are the ones the corpus replay test uses, so both
// read the corpus the same way.
#include "tests/component/model/archive_test_classes.cpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        model_test::ReadDocumentLike(reinterpret_cast<const char*>(data), size);
    } catch (const lanmo::ArchiveError&) {
    }
    return 0;
}

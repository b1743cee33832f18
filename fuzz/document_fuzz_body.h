#pragma once
// One input for the document reader and the XML import: whatever the bytes,
// reading must end in a document or a clean refusal, and a document that was
// read or imported must save and read back to the same bytes. Every class is
// registered, as in the editor, so that the page objects of a document (text
// with its rows and runs, shapes, pictures) and the XML paragraph reader are
// reached. Shared by the fuzz target and the corpus replay test.

#include "component/model/doc_file.h"
#include "component/model/xml_import.h"
#include "component/view/register_all.h"
#include "platform/prompt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace lanmo::fuzz {

// Aborts unless the document saves to bytes that read back and save again to
// the same bytes.
inline void RequireStableDocument(CTamselData& doc)
{
    const QByteArray saved = WriteDocumentBytes(doc);
    CTamselData again;
    if (!ReadDocumentBytes(again, saved, doc.m_openPassword, false).ok() || WriteDocumentBytes(again) != saved)
        std::abort();
}

// What one input came to.
struct FuzzOutcome {
    bool read = false;       // read as a document file
    bool imported = false;   // imported as the XML form
};

inline FuzzOutcome FuzzDocument(const uint8_t* data, std::size_t size)
{
    RegisterAllClasses();
    ScriptedPromptService prompts;   // every question is answered with Cancel
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    FuzzOutcome outcome;
    CTamselData doc;
    // The seeds with an open password use "pw", so that the fuzzer gets past
    // it to their content; any other password takes the prompt's path.
    outcome.read = ReadDocumentBytes(doc, bytes, GbkString(std::string("pw")), true).ok();
    if (outcome.read)
        RequireStableDocument(doc);

    CTamselData imported;
    outcome.imported = ImportXml(imported, bytes).ok;
    if (outcome.imported)
        RequireStableDocument(imported);
    return outcome;
}

} // namespace lanmo::fuzz

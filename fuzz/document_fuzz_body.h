#pragma once
// One input for the document reader and the XML import: whatever the bytes,
// reading must end in a document or a clean refusal, and a document that was
// read must save and read back to the same bytes. Shared by the fuzz target
// and the corpus replay test.

#include "component/model/container_classes.h"
#include "component/model/doc_file.h"
#include "component/model/xml_import.h"
#include "platform/prompt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace lanmo::fuzz {

inline void FuzzDocument(const uint8_t* data, std::size_t size)
{
    RegisterContainerClasses();
    ScriptedPromptService prompts;   // every question is answered with Cancel
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    CTamselData doc;
    if (ReadDocumentBytes(doc, bytes, {}, true).ok()) {
        const QByteArray saved = WriteDocumentBytes(doc);
        CTamselData again;
        if (!ReadDocumentBytes(again, saved, doc.m_openPassword, false).ok() || WriteDocumentBytes(again) != saved)
            std::abort();
    }

    CTamselData imported;
    ImportXml(imported, bytes);
    (void)WriteDocumentBytes(imported);
}

} // namespace lanmo::fuzz

#pragma once
// Reading and writing a whole document file (.kwd / .tsl). Reading never
// leaves a half-read document: on any failure the document is reset. Writing
// goes to a temporary file in the target's folder that replaces the target
// only once every byte is on disk, so a failed save keeps the old file.

#include "component/model/tamsel_data.h"

#include <QByteArray>
#include <QString>

namespace lanmo {

enum class DocFileStatus {
    Ok,
    Refused,      // newer version, wrong password, prompt cancelled (document reset)
    CannotOpen,   // the file could not be opened or created
    Corrupt,      // archive or file error while reading (document reset)
    WriteFailed,  // the file could not be written (the old one is untouched)
};

struct DocFileResult {
    DocFileStatus status = DocFileStatus::Ok;
    QString error;   // the system's reason or the archive's cause
    bool ok() const { return status == DocFileStatus::Ok; }
};

// Reads `path` into `doc`. An empty file leaves the new document of Reset.
DocFileResult ReadDocumentFile(CTamselData& doc, const QString& path, const GbkString& password, bool mayPrompt);
DocFileResult ReadDocumentBytes(CTamselData& doc, const QByteArray& bytes, const GbkString& password, bool mayPrompt);

// Writes `doc` to `path` atomically.
DocFileResult WriteDocumentFile(CTamselData& doc, const QString& path);
QByteArray WriteDocumentBytes(CTamselData& doc);

} // namespace lanmo

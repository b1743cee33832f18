/*
 * Connects the document's Serialize to its storage. Loading reads from a file or a byte array;
 * storing writes to a byte array or to an atomically replaced file. Load is the shared path for
 * both readers: it turns archive and allocation failures into a Corrupt result and resets the
 * document, so no half-read state remains. The file writer cancels its temporary file on an
 * archive error and commits only after the archive has flushed.
 */
#include "component/model/doc_file.h"

#include "component/model/archive.h"
#include "platform/atomic_file.h"

#include <QFile>

#include <new>

namespace lanmo {
namespace {

QString ArchiveText(const ArchiveError& e)
{
    // The message combines the name of the archive's cause with the archive's own text.
    return QStringLiteral("文件格式错误(%1): %2")
        .arg(QString::fromLatin1(ArchiveError::CauseName(e.cause())), QString::fromUtf8(e.what()));
}

DocFileResult Load(CTamselData& doc, CArchive& ar, const GbkString& password, bool mayPrompt)
{
    DocFileResult result;
    try {
        // A false return means the load was declined, not broken, so the error text stays empty.
        if (!doc.Serialize(ar, password, mayPrompt))
            result.status = DocFileStatus::Refused;
    } catch (const ArchiveError& e) {
        doc.Reset();
        result.status = DocFileStatus::Corrupt;
        result.error = ArchiveText(e);
    } catch (const std::bad_alloc&) {
        doc.Reset();
        result.status = DocFileStatus::Corrupt;
        result.error = QStringLiteral("内存不足。");
    }
    return result;
}

} // namespace

DocFileResult ReadDocumentFile(CTamselData& doc, const QString& path, const GbkString& password, bool mayPrompt)
{
    QFile file(path);
    // Reading only: a document on a read-only medium or without write
    // permission opens all the same.
    if (!file.open(QIODevice::ReadOnly)) {
        return {DocFileStatus::CannotOpen, file.errorString()};
    }
    // Reading a record starts from a reset document; an empty file is one.
    if (file.size() == 0) {
        // An empty file counts as a new document: the document is reset and Ok is returned without
        // building an archive.
        doc.Reset();
        return {};
    }
    CArchive ar(CArchive::Mode::Load, file);
    return Load(doc, ar, password, mayPrompt);
}

DocFileResult ReadDocumentBytes(CTamselData& doc, const QByteArray& bytes, const GbkString& password, bool mayPrompt)
{
    // Empty bytes are treated like an empty file.
    if (bytes.isEmpty()) {
        doc.Reset();
        return {};
    }
    CArchive ar(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return Load(doc, ar, password, mayPrompt);
}

QByteArray WriteDocumentBytes(CTamselData& doc)
{
    QByteArray bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    // Nothing is caught here, so an ArchiveError propagates to the caller.
    doc.Serialize(ar, {}, false);
    // Flushing sends the bytes the archive still holds into the array before it is returned.
    ar.Flush();
    return bytes;
}

DocFileResult WriteDocumentFile(CTamselData& doc, const QString& path)
{
    AtomicFile file(path);
    if (!file.Open())
        return {DocFileStatus::CannotOpen, file.ErrorString()};
    try {
        CArchive ar(CArchive::Mode::Store, file.Device());
        doc.Serialize(ar, {}, false);
        ar.Flush();
    } catch (const ArchiveError& e) {
        // A failed write carries the system's reason; any other archive
        // error is the document's own.
        const QString why = e.cause() == ArchiveError::Cause::WriteFailed ? QString::fromUtf8(e.what())
                                                                          : ArchiveText(e);
        // Cancel discards the temporary file, so the target stays as it was.
        file.Cancel();
        return {DocFileStatus::WriteFailed, why};
    }
    // Commit can still fail after the archive wrote everything; its reason then comes from the
    // file.
    if (!file.Commit())
        return {DocFileStatus::WriteFailed, file.ErrorString()};
    return {};
}

} // namespace lanmo

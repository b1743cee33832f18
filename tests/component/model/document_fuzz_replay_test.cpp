// Replays the document fuzz corpus, so every seed and every crash that was
// once found and added stays covered by the ordinary test run.
#include "fuzz/document_fuzz_body.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

TEST(DocumentFuzzReplayTest, CorpusReadsOrIsRefusedCleanly)
{
    const QDir corpus(QStringLiteral(LANMO_SOURCE_DIR "/fuzz/corpus/document_fuzz"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_GE(files.size(), 4);
    for (const QString& name : files) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        SCOPED_TRACE(name.toStdString());
        fuzz::FuzzDocument(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
        // Every prefix, too: truncation is the commonest damage.
        for (qsizetype cut = 0; cut < bytes.size(); cut += std::max<qsizetype>(1, bytes.size() / 64))
            fuzz::FuzzDocument(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(cut));
    }
}

} // namespace
} // namespace lanmo

// Replays the document fuzz corpus, so every seed and every crash that was
// once found and added stays covered by the ordinary test run; and checks
// that the seeds are what the fuzzer needs to start from: saved documents
// with body text in several runs, shapes and a picture, and an XML document
// with paragraphs.
#include "fuzz/document_fuzz_body.h"

#include "component/model/class_kind.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/text/text_obj.h"
#include "component/text/text_row.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace lanmo {
namespace {

const QString kCorpus = QStringLiteral(LANMO_SOURCE_DIR "/fuzz/corpus/document_fuzz");

QByteArray ReadSeed(const QString& name)
{
    QFile f(QDir(kCorpus).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DocumentFuzzReplayTest, CorpusReadsOrIsRefusedCleanly)
{
    const QStringList files = QDir(kCorpus).entryList(QDir::Files);
    ASSERT_GE(files.size(), 4);
    for (const QString& name : files) {
        QFile f(QDir(kCorpus).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        SCOPED_TRACE(name.toStdString());
        const fuzz::FuzzOutcome outcome =
            fuzz::FuzzDocument(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
        // The seeds are whole documents: the fuzzer starts from what they
        // reach (files it found later keep the names it gave them).
        if (name.endsWith(QLatin1String(".kwd"))) {
            EXPECT_TRUE(outcome.read);
        }
        if (name.endsWith(QLatin1String(".xml"))) {
            EXPECT_TRUE(outcome.imported);
        }
        // Every prefix, too: truncation is the commonest damage.
        for (qsizetype cut = 0; cut < bytes.size(); cut += std::max<qsizetype>(1, bytes.size() / 64))
            fuzz::FuzzDocument(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(cut));
    }
}

// What the body text and the objects of one document hold.
struct Contents {
    int runs = 0;               // runs of body text with text in them
    int runLooks = 0;           // distinct (weight, colour, size, italic) among them
    int paragraphs = 0;         // rows of body text
    int shapes = 0;
    int pictures = 0;
};

Contents ContentsOf(const CTamselData& doc)
{
    Contents c;
    std::set<std::tuple<int, uint32_t, int, int>> looks;
    for (const auto& wf : doc.WorkForms()) {
        for (const auto& page : wf->Pages()) {
            for (const auto& column : page->ColumnTexts()) {
                const auto* box = dynamic_cast<const CTextObj*>(column.get());
                for (int i = 0; box && i < box->RowCount(); ++i) {
                    ++c.paragraphs;
                    for (const auto& run : box->Row(i)->Runs()) {
                        if (run->TextRef().size() <= 2)
                            continue;   // a paragraph mark alone
                        ++c.runs;
                        looks.emplace(run->GetWeight(), run->GetTextColor(), run->GetFontNum(), run->GetItalic());
                    }
                }
            }
            for (const auto& obj : page->Objects()) {
                if (IsKindOfName(*obj, "CImage"))
                    ++c.pictures;
                else if (IsKindOfName(*obj, "CFilledObj"))
                    ++c.shapes;
            }
        }
    }
    c.runLooks = static_cast<int>(looks.size());
    return c;
}

TEST(DocumentFuzzReplayTest, SeedsHoldTextShapesPicturesAndParagraphs)
{
    RegisterAllClasses();
    ScriptedPromptService prompts;
    bool savedDocument = false;
    bool xmlDocument = false;
    for (const QString& name : QDir(kCorpus).entryList(QDir::Files)) {
        const QByteArray bytes = ReadSeed(name);
        // Seeds stay small, so that the fuzzer mutates what matters.
        EXPECT_LE(bytes.size(), 8192) << name.toStdString();
        CTamselData doc;
        if (ReadDocumentBytes(doc, bytes, {}, false).ok()) {
            const Contents c = ContentsOf(doc);
            savedDocument = savedDocument || (c.runs >= 3 && c.runLooks >= 3 && c.shapes >= 2 && c.pictures >= 1);
        }
        CTamselData imported;
        if (ImportXml(imported, bytes).ok) {
            const Contents c = ContentsOf(imported);
            xmlDocument = xmlDocument || (c.paragraphs >= 2 && c.runs >= 2 && c.runLooks >= 2);
        }
    }
    EXPECT_TRUE(savedDocument) << "no saved document with body text in several looks, shapes and a picture";
    EXPECT_TRUE(xmlDocument) << "no XML document with formatted paragraphs";
}


} // namespace
} // namespace lanmo

// Replays every file of the archive fuzz corpus through the fuzz target's
// reader: errors are fine, crashes are not. With LANMO_WRITE_ARCHIVE_SEEDS
// set, first writes the seed files from archives built here.

#include "archive_test_classes.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace model_test {
namespace {

// The corpus directory is fixed at build time from LANMO_SOURCE_DIR, so seeds written by this test
// land in the source tree beside the fuzz target's corpus, not in the build tree.
const QString kCorpusDir = QStringLiteral(LANMO_SOURCE_DIR "/fuzz/corpus/archive_fuzz");

// Stores the objects as one object array into a fresh byte array; every valid_* seed built this
// way must then load through ReadDocumentLike below without an ArchiveError.
QByteArray DocumentLike(const std::vector<std::unique_ptr<CBasicObj>>& objects)
{
    return Store([&](CArchive& ar) { ar.WriteObjectArray(objects); });
}

// Builds each named seed: valid_* ones come from real object graphs or hand-assembled records that
// must read, broken_* ones are cut or corrupted so the reader has to raise an ArchiveError. Order
// matters, because broken_truncated is cut from the first entry, valid_tree.
std::vector<std::pair<QString, QByteArray>> Seeds()
{
    std::vector<std::pair<QString, QByteArray>> seeds;
    {
        std::vector<std::unique_ptr<CBasicObj>> objects;
        auto root = std::make_unique<CTestItem>();
        root->SetRectRaw(1, 2, 300, 400);
        root->name = Gbk("标题");
        auto child = std::make_unique<CTestDerived>();
        // A 260-byte name is longer than 254, so the string takes the longer length form and not
        // the one-byte one.
        child->name = GbkString(std::string(260, 'x'));
        // The child is written before ref, so ref goes out as a back-reference to an object
        // already stored in the same record.
        root->ref = child.get();
        root->child = std::move(child);
        root->items.push_back(std::make_unique<CBasicObj>());
        // The null slot puts a null object tag inside the items array.
        root->items.push_back(nullptr);
        objects.push_back(std::move(root));
        objects.push_back(std::make_unique<CBasicObj>());
        seeds.emplace_back("valid_tree", DocumentLike(objects));
    }
    {
        std::vector<std::unique_ptr<CBasicObj>> objects;
        // Forty objects of one class: the class record is written once and the other 39 refer to
        // it by class index.
        for (int i = 0; i < 40; ++i)
            objects.push_back(std::make_unique<CTestRotor>());
        seeds.emplace_back("valid_many", DocumentLike(objects));
    }
    {
        auto probe = std::make_unique<CTestSchemaProbe>();
        probe->child = std::make_unique<CTestFixed>();
        // The two leading bytes are an object count of 1 in the short word form, the same header
        // WriteObjectArray writes, so the single probe record reads as a one-element array.
        QByteArray b = Bytes({0x01, 0x00});
        b += Store([&](CArchive& ar) { ar.WriteObject(probe.get()); });
        seeds.emplace_back("valid_schema_probe", b);
    }
    // Hand-built CTestItem whose name uses the UTF-16 string form, after the number 3; the six
    // trailing zero bytes are the null child, null ref and empty items count.
    QByteArray utf16 = Bytes({0x01, 0x00});
    AppendClassRecord(utf16, 2001, "CTestItem");
    AppendBasicRecord(utf16);
    AppendDword(utf16, 3);
    utf16 += Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x2D, 0x4E, 0x41, 0x00, 0, 0, 0, 0, 0, 0});
    seeds.emplace_back("valid_utf16_name", utf16);
    QByteArray unknown = Bytes({0x01, 0x00});
    // The class name is not registered, so reading this seed must fail with a class error rather
    // than crash.
    AppendClassRecord(unknown, 2000, "CNoSuchClass");
    seeds.emplace_back("broken_unknown_class", unknown);
    // Class index 1 and object index 2 go to this item, so its child tag 0x0002 names the item
    // itself and the item would own itself.
    QByteArray cycle = Bytes({0x01, 0x00});
    AppendClassRecord(cycle, 2001, "CTestItem");
    AppendBasicRecord(cycle);
    AppendDword(cycle, 0);
    // The zero byte is the empty name; the word after it is the child tag.
    cycle += Bytes({0, 0x02, 0x00});
    seeds.emplace_back("broken_own_ancestor", cycle);
    // The count escape 0xFFFF is followed by a dword far larger than the six bytes of data, so the
    // read must stop at end of data.
    seeds.emplace_back("broken_huge_count", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
    seeds.emplace_back("broken_truncated", seeds.front().second.left(40));
    return seeds;
}

TEST(ArchiveCorpus, EveryFileReadsWithoutCrashing)
{
    // Seeds are written only when the variable is set; otherwise the test replays whatever is
    // already in the directory, and an empty or missing directory fails the assertion below.
    if (qEnvironmentVariableIsSet("LANMO_WRITE_ARCHIVE_SEEDS")) {
        QDir().mkpath(kCorpusDir);
        // Files with a seed's name are replaced; any other files in the directory, such as fuzzer
        // finds, are kept and replayed too.
        for (const auto& [name, bytes] : Seeds()) {
            QFile f(kCorpusDir + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
    }
    const QStringList files = QDir(kCorpusDir).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << kCorpusDir.toStdString();
    for (const QString& name : files) {
        QFile f(kCorpusDir + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Only ArchiveError is caught, so any other exception or a crash fails the test.
        try {
            ReadDocumentLike(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        } catch (const ArchiveError& e) {
            // The seeds named valid_* must read; anything else may fail.
            EXPECT_FALSE(name.startsWith(QStringLiteral("valid_"))) << name.toStdString() << ": " << e.what();
        }
    }
}

} // namespace
} // namespace model_test

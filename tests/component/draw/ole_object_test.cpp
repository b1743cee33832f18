// Embedded objects: the item keeps its storage byte for byte through the
// object record and a whole document, and the object draws the picture that
// the storage caches (a bitmap or a metafile); storages without one, or not
// storages at all, draw nothing and are still kept.
#include "compound_file_fixture.h"

#include "draw_fixture.h"
#include "metafile_fixture.h"

#include "component/draw/dibmap.h"
#include "component/draw/ole_obj.h"
#include "component/model/container_classes.h"
#include "component/model/doc_file.h"
#include "component/model/table_page.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/text/register_text.h"

#include <gtest/gtest.h>


namespace lanmo::test {
namespace {

QByteArray RedDib()
{
    // Encodes a 2 x 2 red image. Dropping the first 14 bytes removes the BMP file header and
    // leaves the device-independent bitmap that a presentation stream holds.
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    return CDibmap::EncodeBmp(img).mid(14);
}

class OleObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDrawClasses();
        RegisterTextClasses();
        RegisterContainerClasses();
    }
    // Places the object at (20, 20)..(120, 70) with an item built from the raw storage bytes.
    static std::unique_ptr<COleObj> Object(const QByteArray& storage)
    {
        auto obj = std::make_unique<COleObj>();
        obj->SetBounds(20, 20, 120, 70);
        obj->SetItem(std::make_unique<COleItem>(storage));
        return obj;
    }
};

TEST_F(OleObjectTest, CachedPresentationIsDrawnInTheRectangle)
{
    const QByteArray contents("private bytes of another application", 36);
    struct Case {
        const char* what;
        QByteArray storage;
        // The colour expected at (40, 40): red for a drawable presentation, white when nothing may
        // be drawn.
        ColorRef inside;
    } cases[] = {
        {"bitmap", CompoundFile({{"\x01Ole", QByteArray(20, '\x01')}, {"\x02OlePres000", Presentation(8, RedDib())},
                                 {"CONTENTS", contents}}),
         kRed},
        {"metafile", CompoundFile({{"\x02OlePres000", Presentation(3, RedBlueHalves().Metafile())}}), kRed},
        {"no presentation", CompoundFile({{"CONTENTS", contents}}), kWhite},
        {"named format", CompoundFile({{"\x02OlePres000", QByteArray("\x05\0\0\0Name\0", 9)}}), kWhite},
        {"cut presentation", CompoundFile({{"\x02OlePres000", Presentation(8, RedDib()).left(40)}}), kWhite},
        {"not a compound file", contents, kWhite},
        {"empty", QByteArray(), kWhite},
    };
    for (const Case& c : cases) {
        const auto obj = Object(c.storage);
        // HasPresentation must be true exactly for the cases that draw red.
        EXPECT_EQ(obj->Item()->HasPresentation(), c.inside != kWhite) << c.what;
        const QImage img = Render({obj.get()});
        EXPECT_EQ(Pixel(img, 40, 40), c.inside) << c.what;
        // (150, 40) is right of the object's bounds, so nothing may be drawn there in any case.
        EXPECT_EQ(Pixel(img, 150, 40), kWhite) << c.what;
        // Whatever it holds, the item writes back what it read.
        const auto back = Load<COleObj>(Store(*obj));
        ASSERT_NE(back, nullptr);
        // Storing and loading returns the same storage even when it is not a compound file or is
        // empty.
        EXPECT_EQ(back->Item()->Storage(), c.storage) << c.what;
    }
}

TEST_F(OleObjectTest, RecordKeepsTheWordsTheItemAndTheWrap)
{
    const QByteArray storage = CompoundFile({{"CONTENTS", QByteArray(700, '\x5A')}});
    const auto obj = Object(storage);
    const QByteArray bytes = Store(*obj);
    EXPECT_EQ(bytes.left(4), QByteArray("\xFF\xFF\xD1\x07", 4));
    // The class record is 6 bytes plus the 7 characters of "COleObj". base + 24 follows the first
    // 24 bytes of object fields.
    const qsizetype base = 6 + 7;   // after the class record of "COleObj"
    EXPECT_EQ(bytes.mid(base + 24, 8), QByteArray(8, '\0'));              // the two words
    EXPECT_EQ(bytes.mid(base + 32, 4), QByteArray("\xFF\xFF\xD0\x07", 4)); // COleItem, schema 2000
    // The item's class record is 6 bytes plus "COleItem". The storage starts 4 bytes after it, and
    // 18 bytes of wrap fields follow the storage.
    const qsizetype item = base + 32 + 6 + 8;
    EXPECT_EQ(bytes.mid(item + 4, storage.size()), storage);
    EXPECT_EQ(bytes.size(), item + 4 + storage.size() + 18);             // then the wrap fields
    const auto back = Load<COleObj>(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Store(*back), bytes);

    // Schema 2000 has no wrap fields.
    QByteArray old = bytes.left(bytes.size() - 18);
    // Byte 2 is the low byte of the schema. 0xD0 turns 2001 into 2000, which is read without the
    // 18 wrap bytes.
    old[2] = char(0xD0);
    const auto oldBack = Load<COleObj>(old);
    ASSERT_NE(oldBack, nullptr);
    EXPECT_EQ(oldBack->Item()->Storage(), storage);
    // A cut item is an archive error, not a short item.
    EXPECT_THROW(Load<COleObj>(bytes.left(item + 100)), ArchiveError);
}

TEST_F(OleObjectTest, DocumentWithAnEmbeddedObjectSavesItByteForByte)
{
    const QByteArray storage = CompoundFile({{"\x02OlePres000", Presentation(8, RedDib())},
                                             {"CONTENTS", QByteArray(5000, '\x33')}});
    TestView view;
    CTamselData doc;
    CWorkForm* form = doc.AddWorkForm(doc.NextWorkFormId(), Gbk("工作表1"));
    ASSERT_NE(form, nullptr);
    // Uses the form's first page when it has one, otherwise adds one.
    CTablePage* page = form->GetPageCount() > 0 ? form->GetPage(0) : form->AddPage();
    page->AddObject(view, Object(storage));
    // The document must save, reopen without error, and hold the object.
    const QByteArray saved = WriteDocumentBytes(doc);
    ASSERT_FALSE(saved.isEmpty());

    CTamselData reopened;
    const DocFileResult read = ReadDocumentBytes(reopened, saved, {}, false);
    ASSERT_TRUE(read.ok()) << int(read.status) << read.error.toStdString();
    const COleObj* obj = nullptr;
    // Takes the first COleObj found on any page of any work form.
    for (const auto& f : reopened.WorkForms())
        for (int i = 0; i < f->GetPageCount(); ++i)
            for (const auto& o : f->GetPage(i)->Objects())
                if (!obj)
                    obj = dynamic_cast<const COleObj*>(o.get());
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->Item()->Storage(), storage);
    // Saving the reopened document must give the same bytes as the first save, so nothing in the
    // embedded storage is rewritten.
    EXPECT_EQ(WriteDocumentBytes(reopened), saved);
}

} // namespace
} // namespace lanmo::test

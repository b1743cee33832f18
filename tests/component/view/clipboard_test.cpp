// Copy, cut and paste with real key events: objects travel between two
// documents byte for byte, damaged "Tamsel Object" bytes paste nothing and
// leave the document unmodified, body text goes out as "Tamsel FormatText"
// with its Unicode text and comes back in as GBK, and each paste or cut is
// one undo step.
#include "tests/component/view/tool_test_support.h"

#include "component/draw/text_frame.h"
#include "component/model/archive.h"
#include "component/view/clipboard.h"
#include "component/view/page_painter.h"
#include "component/view/view_commands.h"

#include <QClipboard>
#include <QMimeData>

namespace lanmo::test {
namespace {

class ClipboardTest : public ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        // Each test starts with an empty system clipboard, so data left by an earlier test cannot
        // be pasted.
        QGuiApplication::clipboard()->clear();
    }

    // A rectangle with its own pen and fill and a text box with bold text.
    std::vector<CBasicObj*> AddObjects()
    {
        CBasicObj* rect = AddRect({100, 100, 600, 400});
        rect->SetPenColor(*view_, 0x0000FF);
        rect->SetFillColor(*view_, 0x00FF00);
        auto frame = std::make_unique<CTextFrame>();
        frame->SetBounds(700, 150, 1100, 450);
        frame->SetAboveText();
        frame->SetPlainText(GbkString::FromQString(QStringLiteral("甲乙")));
        frame->ApplyAttributeToRange(0, 2, kAttrWeight, 700);
        return {rect, Page().AppendObject(std::move(frame))};
    }
    // Sends only a key press, with no release, directly to the widget passed in.
    static void SendKey(QWidget& to, int key, Qt::KeyboardModifiers mods)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(&to, &press);
    }
    // Converts a page point to window coordinates and sends a move with no buttons to the
    // viewport, which sets the view's last seen pointer position without clicking.
    static void SendMove(CTableView& view, Point pagePoint)
    {
        const Point w = view.PageToWindow(pagePoint);
        const QPointF at(w.x, w.y);
        QMouseEvent move(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
    }
    // Collects raw pointers in the page's order, the form compared with Selection and passed to
    // ObjectsBytes.
    static std::vector<CBasicObj*> ObjectsOf(const CTablePage& page)
    {
        std::vector<CBasicObj*> objects;
        for (const auto& obj : page.Objects())
            objects.push_back(obj.get());
        return objects;
    }
};

TEST_F(ClipboardTest, ObjectsGoToAnotherDocumentByteForByte)
{
    CTableView& view = MakeToolView();
    const std::vector<CBasicObj*> originals = AddObjects();
    PageClick({300, 300});
    // (300, 300) lies inside the rectangle and (900, 300) inside the text frame; Shift adds the
    // second object to the selection.
    PageClick({900, 300}, Qt::ShiftModifier);
    ASSERT_EQ(view.Selection().size(), 2u);
    EXPECT_TRUE(ViewCommandEnabled(view, viewcmd::kCopy));
    Key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime && mime->hasFormat(QString::fromLatin1(kObjectClipboardFormat)));
    EXPECT_TRUE(mime->hasImage());

    // A second document in a view of its own; the mouse last seen where the
    // originals' common top-left corner lies.
    DocumentSession other(&dialogs_);
    other.NewDocument();
    CTableView second(other);
    second.resize(1000, 800);
    second.show();
    ASSERT_TRUE(second.InitialUpdate(0));
    second.SetZoom(kZoomPercent, 400);
    ASSERT_TRUE(second.RunCommand(viewcmd::kSelectTool));
    // (100, 100) is the top-left of the originals' combined bounds (rectangle at 100, 100; frame
    // at 700, 150); pasting there gives the copies the same coordinates, which the byte comparison
    // below needs.
    SendMove(second, {100, 100});
    // Checked first, so the later IsModified shows that the paste alone set the flag.
    EXPECT_FALSE(other.Data().IsModified());
    SendKey(second, Qt::Key_V, Qt::ControlModifier);

    CTablePage& target = *other.Data().GetWorkForm(0)->GetPage(0);
    ASSERT_EQ(target.Objects().size(), 2u);
    EXPECT_EQ(ObjectsBytes(ObjectsOf(target)), ObjectsBytes(originals));
    EXPECT_EQ(second.Selection(), ObjectsOf(target));
    EXPECT_TRUE(other.Data().IsModified());
    // One step takes the paste back.
    EXPECT_EQ(second.Undos().UndoCount(), 1);
    SendKey(second, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(target.Objects().empty());
    // The originals stayed as they were.
    EXPECT_EQ(Page().Objects().size(), 2u);
    EXPECT_EQ(originals[0]->GetBounds(), (Rect{100, 100, 600, 400}));
}

TEST_F(ClipboardTest, DamagedObjectBytesPasteNothing)
{
    CTableView& view = MakeToolView();
    const std::vector<CBasicObj*> originals = AddObjects();
    const QByteArray good = ObjectsBytes(originals);
    QByteArray flipped = good;
    // XOR with 0x5A always changes byte 6, whatever value it held.
    flipped[6] = char(flipped[6] ^ 0x5A);
    QByteArray huge = good;
    huge[0] = char(0xFF);
    huge[1] = char(0xFF);
    CTablePage page;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut short", good.left(good.size() / 2)},
        {"one byte more", good + QByteArray(1, '\0')},
        {"a class byte changed", flipped},
        {"a count too large", huge},
        {"noise", QByteArray(64, char(0xA5))},
        {"a page", ObjectsBytes({&page})},
        {"an empty list", ObjectsBytes({})},
    };
    ASSERT_TRUE(view.RunCommand(viewcmd::kSelectTool));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so each IsModified check sees only that case's paste attempt.
        session_.Data().SetModified(false);
        // QClipboard::setMimeData takes ownership of the object, so a fresh one is allocated for
        // each case and none is deleted here.
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(kObjectClipboardFormat), c.bytes);
        QGuiApplication::clipboard()->setMimeData(mime);
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Page().Objects().size(), 2u);
        EXPECT_FALSE(session_.Data().IsModified());
        EXPECT_EQ(view.Undos().UndoCount(), 0);
    }
    // The good bytes do paste.
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kObjectClipboardFormat), good);
    QGuiApplication::clipboard()->setMimeData(mime);
    EXPECT_TRUE(PasteClipboard(view));
    // The two pasted objects join the two originals.
    EXPECT_EQ(Page().Objects().size(), 4u);
}

TEST_F(ClipboardTest, BodyTextTravelsAsFormatTextAndUnicodeAndComesBackAsGbk)
{
    CTableView& view = MakeToolView();
    Type(QStringLiteral("ab"));
    Commit(QStringLiteral("中文"));
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(view.RunCommand(181));
    Key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->text(), QStringLiteral("ab中文"));
    QByteArray bytes = mime->data(QString::fromLatin1(kFormatTextClipboardFormat));
    CArchive ar(CArchive::Mode::Load, bytes);
    // The FormatText entry holds a CSentence array in archive form, read here through a load
    // archive.
    const auto runs = ar.ReadOwnedArray<CSentence>();
    ASSERT_FALSE(runs.empty());
    GbkString cells;
    for (const auto& run : runs) {
        EXPECT_EQ(run->Attributes().GetInt(kAttrWeight), 700);
        // Appends each run's raw cell bytes to rebuild the whole copied text.
        cells = GbkString(cells.bytes() + std::string(run->TextRef()));
    }
    // Four cells of two bytes each: "a\0", "b\0", and the two GBK bytes of each Chinese character.
    EXPECT_EQ(cells.bytes().size(), 8u);

    // Pasted at the end: the plain text, then one undo takes it away.
    Key(Qt::Key_End);
    // Taken after End, so the comparison below counts only the paste.
    const int steps = view.Undos().UndoCount();
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(FirstBodyBox()->GetText().ToQString(), QStringLiteral("ab中文ab中文"));
    EXPECT_EQ(view.Undos().UndoCount(), steps + 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(FirstBodyBox()->GetText().ToQString(), QStringLiteral("ab中文"));
    // Lines of plain text become paragraphs.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ny"));
    Key(Qt::Key_End);
    Key(Qt::Key_V, Qt::ControlModifier);
    // The newline of the plain text comes back as the box's \r\n paragraph break.
    EXPECT_EQ(FirstBodyBox()->GetText().ToQString(), QStringLiteral("ab中文x\r\ny"));
}

TEST_F(ClipboardTest, CutRemovesWhatItCopiedAndUndoBringsItBack)
{
    CTableView& view = MakeToolView();
    const std::vector<CBasicObj*> originals = AddObjects();
    PageClick({300, 300});
    Key(Qt::Key_X, Qt::ControlModifier);
    // Only the clicked rectangle is cut; the text frame stays.
    EXPECT_EQ(Page().Objects().size(), 1u);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(kObjectClipboardFormat)));
    Key(Qt::Key_Z, Qt::ControlModifier);
    // Undo brings the rectangle back at index 1, behind the frame.
    EXPECT_EQ(Page().IndexOfObject(originals[0]), 1);
    // Nothing is cut in a read-only document, nor pasted.
    PageClick({300, 300});
    // Protection type 1 makes the document read-only for the checks below.
    session_.Data().m_protectType = 1;
    EXPECT_FALSE(ViewCommandEnabled(view, viewcmd::kCut));
    EXPECT_FALSE(ViewCommandEnabled(view, viewcmd::kPaste));
    // The direct calls refuse as well, not just the command states.
    EXPECT_FALSE(CutSelection(view));
    EXPECT_FALSE(PasteClipboard(view));
    EXPECT_EQ(Page().Objects().size(), 2u);
}

TEST_F(ClipboardTest, PictureIsTheObjectsAt100PercentWithoutMovingThem)
{
    MakeToolView();
    CBasicObj* rect = AddRect({100, 100, 600, 400});
    rect->SetFillColor(*view_, 0x0000FF);  // red (0x00BBGGRR)
    rect->SetTransparent(*view_, 0);
    const QImage picture = ObjectsPicture({rect});
    OffscreenPageView at100(100, 96);
    const Rect visual = rect->GetVisualBounds().Normalized();
    // The picture spans the visual bounds converted at 100 % and 96 dpi, plus one pixel.
    EXPECT_EQ(picture.width(), at100.DocToDevice(visual.Width()) + 1);
    EXPECT_EQ(picture.height(), at100.DocToDevice(visual.Height()) + 1);
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(255, 0, 0));
    // Making the picture leaves the rectangle where it was.
    EXPECT_EQ(rect->GetBounds(), (Rect{100, 100, 600, 400}));
}

} // namespace
} // namespace lanmo::test

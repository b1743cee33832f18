/*
 * Copy, cut and paste for the page view. Copy takes the first source that applies: a body text
 * selection while the text tool is current, the selection of an object being edited, or the
 * selected objects. It builds one QMimeData from format bytes, plain text and, for objects, a
 * picture. Paste tries, in order, text into an edited object, object bytes, and plain text into
 * the body box. Objects travel through CArchive. ObjectsFromBytes accepts only one list of objects
 * that may lie on a page, and ReadPastedObjects turns archive errors and allocation failures into
 * an empty result.
 */
#include "component/view/clipboard.h"

#include "component/model/archive.h"
#include "component/model/archive_error.h"
#include "component/model/table_page.h"
#include "component/text/sentence.h"
#include "component/text/text_obj.h"
#include "component/text/text_row.h"
#include "component/view/page_image.h"
#include "component/view/page_painter.h"
#include "component/view/table_view.h"
#include "component/view/undo_steps.h"
#include "platform/draw/draw_context.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPalette>

#include <algorithm>
#include <new>

namespace lanmo {
namespace {

QString Format(const char* name) { return QString::fromLatin1(name); }

// The common bounds of objects, each taken with `bounds`.
template <class F>
Rect CommonBounds(const std::vector<CBasicObj*>& objects, F&& bounds)
{
    // Starts from the first object, so the list must not be empty; both callers check this.
    // Example: (0,0,10,10) and (5,-3,20,8) give (0,-3,20,10).
    Rect all = bounds(*objects.front()).Normalized();
    for (const CBasicObj* obj : objects) {
        const Rect r = bounds(*obj).Normalized();
        all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
               std::max(all.bottom, r.bottom)};
    }
    return all;
}

// The objects in the order they lie on their page, bottom first, so that
// pasted copies stack as the originals did.
std::vector<CBasicObj*> InPageOrder(std::vector<CBasicObj*> objects)
{
    // Objects with no page sort as index 0. The stable sort keeps objects with equal indexes in
    // their given order.
    std::stable_sort(objects.begin(), objects.end(), [](const CBasicObj* a, const CBasicObj* b) {
        const CTablePage* pa = a->GetPage();
        const CTablePage* pb = b->GetPage();
        return (pa ? pa->IndexOfObject(a) : 0) < (pb ? pb->IndexOfObject(b) : 0);
    });
    return objects;
}

// The object being edited (a text box taking the keys), or null.
CBasicObj* EditedObject(const CTableView& view)
{
    CBasicObj* obj = view.SelectedObject();
    // A non-zero edit mode marks the object as being edited.
    return obj && obj->GetEditMode() != 0 ? obj : nullptr;
}

// The body box and its selection while the text tool is current.
CTextObj* BodySelection(const CTableView& view)
{
    CTextObj* box = view.TextToolCurrent() ? view.EditBox() : nullptr;
    return box && box->HasSelection() ? box : nullptr;
}

CTextObj* EditedTextSelection(const CTableView& view)
{
    auto* text = dynamic_cast<CTextObj*>(EditedObject(view));
    return text && text->HasSelection() ? text : nullptr;
}

// The objects pasted from the clipboard's bytes, or none when the bytes are
// damaged in any way.
std::vector<std::unique_ptr<CBasicObj>> ReadPastedObjects(const QByteArray& bytes)
{
    try {
        return ObjectsFromBytes(bytes);
    } catch (const ArchiveError&) {
    } catch (const std::bad_alloc&) {
    }
    return {};
}

// Where pasted objects go: the caret of the body text in the text tool,
// else the last mouse point.
Point PastePoint(const CTableView& view)
{
    // The caret placement is relative to the box's bounds. With no placement, the point is the
    // box's top-left corner inside its left and top margins.
    if (const CTextObj* box = view.TextToolCurrent() ? view.EditBox() : nullptr) {
        const Rect bounds = box->GetBounds();
        if (const auto place = box->CaretPlacement())
            return {bounds.left + place->point.x, bounds.top + place->point.y};
        return {bounds.left + box->BoxAttributes().leftMargin, bounds.top + box->BoxAttributes().topMargin};
    }
    return view.LastMousePoint();
}

bool PasteObjects(CTableView& view, const QByteArray& bytes)
{
    std::vector<std::unique_ptr<CBasicObj>> objects = ReadPastedObjects(bytes);
    CTablePage* page = view.CurrentTablePage();
    if (objects.empty() || !page)
        return false;
    std::vector<CBasicObj*> read;
    for (const auto& obj : objects)
        read.push_back(obj.get());
    // Every object moves by the same offset, so the group's top-left corner lands on the paste
    // point and the objects keep their relative layout. Example: bounds left 100, top 50, paste
    // point (300,200) move each object by (200,150).
    const Rect bounds = CommonBounds(read, [](const CBasicObj& o) { return o.GetBounds(); });
    const Point to = PastePoint(view);
    std::vector<CBasicObj*> added;
    for (auto& obj : objects) {
        // The page takes ownership of each object. An object the page refuses comes back null and
        // is skipped.
        CBasicObj* placed = page->AddObject(view, std::move(obj));
        if (!placed)
            continue;
        placed->MoveBy(view, to.x - bounds.left, to.y - bounds.top);
        placed->Invalidate(view, true);
        added.push_back(placed);
    }
    if (added.empty())
        return false;
    // Only the objects actually added are selected and recorded for undo, and the page's text is
    // reflowed afterwards.
    view.UseSelectionTool();
    view.SetSelection(added);
    view.Undos().RecordAdded(added);
    view.ReflowPageText(*page);
    return true;
}

bool PasteBodyText(CTableView& view, CTextObj& box, const GbkString& text)
{
    if (text.empty())
        return false;
    // The anchor and caret are captured as absolute positions before the edit, so the undo step
    // can restore the old selection.
    const int64_t anchor = box.ToAbsolute(box.Anchor()), caret = box.ToAbsolute(box.Caret());
    auto step = view.Undos().CaptureBodyEdit(box, anchor, caret);
    if (box.HasSelection())
        box.DeleteSelection();
    box.InsertPlainText(text);
    box.Reformat(view, 0, false);
    view.Undos().RecordBodyEdit(std::move(step));
    return true;
}

} // namespace

QByteArray ObjectsBytes(const std::vector<CBasicObj*>& objects)
{
    QByteArray bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    ar.WriteObjectList(objects);
    ar.Flush();
    return bytes;
}

std::vector<std::unique_ptr<CBasicObj>> ObjectsFromBytes(const QByteArray& bytes)
{
    // The archive loads from a local copy of the bytes.
    QByteArray copy = bytes;
    CArchive ar(CArchive::Mode::Load, copy);
    std::vector<std::unique_ptr<CBasicObj>> objects = ar.ReadOwnedArray<CBasicObj>();
    // Exactly one list of objects that may lie on a page: no trailing bytes,
    // no empty entries, no pages and no boxes of a body text chain.
    if (ar.RemainingBytes() != 0)
        return {};
    for (const auto& obj : objects) {
        const auto* text = dynamic_cast<const CTextObj*>(obj.get());
        // A null entry, a page, or a chained text box rejects the whole list.
        if (!obj || dynamic_cast<const CTablePage*>(obj.get()) || (text && text->IsChained()))
            return {};
    }
    return objects;
}

QByteArray FormatTextBytes(const CTextObj& box, int64_t from, int64_t to)
{
    if (from > to)
        std::swap(from, to);
    std::vector<std::unique_ptr<CSentence>> runs;
    int64_t acc = 0;
    for (const auto& row : box.Rows())
        for (const auto& run : row->Runs()) {
            const auto len = static_cast<int64_t>(run->GetLength());
            // The overlap of [from, to) with this run's span [acc, acc+len). Example: runs of
            // length 4 and 6 with range [2,7) give substr(2,2) of the first run and substr(0,3) of
            // the second.
            const int64_t lo = std::max(from, acc), hi = std::min(to, acc + len);
            if (lo < hi) {
                auto copy = std::make_unique<CSentence>(run->Attributes());
                copy->SetText(run->TextRef().substr(static_cast<std::size_t>(lo - acc),
                                                    static_cast<std::size_t>(hi - lo)));
                runs.push_back(std::move(copy));
            }
            acc += len;
        }
    QByteArray bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    ar.WriteObjectArray(runs);
    ar.Flush();
    return bytes;
}

QImage ObjectsPicture(const std::vector<CBasicObj*>& objects)
{
    if (objects.empty())
        return {};
    OffscreenPageView view(100, kPageImageDpi);
    const Rect bounds = CommonBounds(objects, [](const CBasicObj& o) { return o.GetVisualBounds(); });
    // Each dimension is one device pixel larger than the bounds. The area is checked in 64 bits
    // against kMaxPageImagePixels before narrowing to int, and a picture that is too large yields
    // a null image.
    const int64_t w = int64_t(view.DocToDevice(bounds.Width())) + 1;
    const int64_t h = int64_t(view.DocToDevice(bounds.Height())) + 1;
    if (w <= 0 || h <= 0 || w * h > kMaxPageImagePixels)
        return {};
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    // The background is the palette's Base colour.
    image.fill(QGuiApplication::palette().color(QPalette::Base));
    DrawContext dc(image, DeviceKind::Image, kPageImageDpi, 100);
    // The painter moves so that the bounds' top-left corner is the origin.
    dc.MoveOrigin(-view.DocToDevice(bounds.left), -view.DocToDevice(bounds.top));
    for (CBasicObj* obj : InPageOrder(objects))
        obj->Draw(view, dc);
    return image;
}

bool CanCopy(const CTableView& view)
{
    if (!view.WorkForm())
        return false;
    // While the text tool is current, only a body selection can be copied, even when objects are
    // selected.
    if (view.TextToolCurrent())
        return BodySelection(view) != nullptr;
    if (EditedObject(view))
        return EditedTextSelection(view) != nullptr;
    return !view.Selection().empty();
}

// Cutting also needs an unprotected document.
bool CanCut(const CTableView& view) { return CanCopy(view) && view.Protection() == DocProtection::None; }

bool CanPaste(const CTableView& view)
{
    if (!view.WorkForm() || view.Protection() != DocProtection::None)
        return false;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    // Plain text counts only when there is somewhere to put it: an object being edited, or the
    // body box while the text tool is current.
    const bool text = mime->hasText() && (EditedObject(view) || (view.TextToolCurrent() && view.EditBox()));
    return text || mime->hasFormat(Format(kObjectClipboardFormat));
}

bool CopySelection(CTableView& view)
{
    if (!view.WorkForm())
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared first. If nothing turns out to be copyable, it stays empty and
    // false is returned.
    clipboard->clear();
    auto mime = std::make_unique<QMimeData>();
    if (view.TextToolCurrent()) {
        CTextObj* box = BodySelection(view);
        if (!box)
            return false;
        const int64_t from = box->ToAbsolute(box->Anchor()), to = box->ToAbsolute(box->Caret());
        mime->setData(Format(kFormatTextClipboardFormat), FormatTextBytes(*box, from, to));
        mime->setText(box->GetTextRange(from, to).ToQString());
    } else if (EditedObject(view)) {
        CTextObj* text = EditedTextSelection(view);
        if (!text)
            return false;
        // An edited object's selection goes out as plain text only, with no format bytes.
        mime->setText(text->GetTextRange(text->ToAbsolute(text->Anchor()), text->ToAbsolute(text->Caret())).ToQString());
    } else {
        const std::vector<CBasicObj*> objects = InPageOrder(view.Selection());
        if (objects.empty())
            return false;
        mime->setData(Format(kObjectClipboardFormat), ObjectsBytes(objects));
        const QImage picture = ObjectsPicture(objects);
        // The picture is optional; object bytes are copied even when no picture could be made.
        if (!picture.isNull())
            mime->setImageData(picture);
    }
    // QClipboard takes ownership of the mime data.
    clipboard->setMimeData(mime.release());
    return true;
}

bool CutSelection(CTableView& view)
{
    if (view.Protection() != DocProtection::None || !CopySelection(view))
        return false;
    // Text selected in an edited object is removed with DeleteForward. A body selection or
    // selected objects go through the view's DeleteSelection.
    if (CTextObj* text = EditedTextSelection(view); text && !view.TextToolCurrent()) {
        text->DeleteForward(view);
    } else {
        view.DeleteSelection();
    }
    return true;
}

bool PasteClipboard(CTableView& view)
{
    if (!view.WorkForm() || view.Protection() != DocProtection::None)
        return false;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    bool pasted = false;
    // An object being edited takes precedence: it receives text only, and object bytes on the
    // clipboard are then ignored.
    if (CBasicObj* edited = EditedObject(view)) {
        if (mime->hasText() && !mime->text().isEmpty()) {
            edited->InsertText(view, GbkString::FromQString(mime->text()));
            pasted = true;
        }
    } else if (mime->hasFormat(Format(kObjectClipboardFormat))) {
        pasted = PasteObjects(view, mime->data(Format(kObjectClipboardFormat)));
    } else if (mime->hasText() && view.TextToolCurrent() && view.EditBox()) {
        pasted = PasteBodyText(view, *view.EditBox(), GbkString::FromQString(mime->text()));
    }
    if (pasted)
        view.MarkModified();
    // The viewport is repainted even when nothing was pasted.
    view.viewport()->update();
    return pasted;
}

} // namespace lanmo

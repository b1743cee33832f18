/*
 * Works out a picture file's kind from its extension and turns the file into a page object. A
 * metafile is loaded straight into a metafile frame. A bitmap is decoded first, and its bitmap is
 * handed to a framed picture. Either frame is then added to the page through the view. A
 * background picture is loaded the same way and handed to the work form.
 */
#include "component/view/picture_insert.h"

#include "component/draw/frame_image.h"
#include "component/draw/image.h"
#include "component/draw/wmf_frame.h"
#include "component/model/protection.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/view/file_extension.h"
#include "platform/prompt.h"

namespace lanmo {

PictureFileKind PictureFileKindOf(const QString& path)
{
    // Only the name's own extension counts: a folder or a middle part of
    // the name that happens to read ".bmp" does not make a picture.
    const QString ext = FileExtension(path);
    if (ext == QLatin1String("wmf") || ext == QLatin1String("emf"))
        return PictureFileKind::Metafile;
    if (ext == QLatin1String("bmp") || ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return PictureFileKind::Bitmap;
    return PictureFileKind::None;
}

CBasicObj* InsertPictureFile(ObjectView& view, CTablePage& page, const Rect& rect, const QString& path)
{
    // An empty path counts as no kind without looking at any extension, so it ends in the null
    // return below.
    const PictureFileKind kind = path.isEmpty() ? PictureFileKind::None : PictureFileKindOf(path);
    // The bounds come from the normalised rectangle, so the frame gets its corners in the order it
    // expects whichever way `rect` was given.
    const Rect r = rect.Normalized();
    if (kind == PictureFileKind::Metafile) {
        // A metafile that cannot be read leaves no empty frame behind.
        auto frame = std::make_unique<CWMFFrame>();
        // The frame exists only in this function until it is added, so a failed load destroys it
        // here.
        if (!frame->LoadFile(path))
            return nullptr;
        frame->SetBounds(r.left, r.top, r.right, r.bottom);
        return page.AddObject(view, std::move(frame));
    }
    if (kind != PictureFileKind::Bitmap)
        return nullptr;
    // The bitmap is decoded before any frame exists, so a failed load creates nothing. The decoded
    // picture lives only until this function returns.
    const std::unique_ptr<CImage> picture = LoadPicture(path);
    if (!picture)
        return nullptr;
    auto frame = std::make_unique<CFrameImage>();
    frame->SetBounds(r.left, r.top, r.right, r.bottom);
    frame->SetBitmap(&view, picture->Bitmap());
    return page.AddObject(view, std::move(frame));
}

void RefuseOleObjectInsert()
{
    ShowMessage(QStringLiteral("没有可以创建对象的应用程序，不能插入OLE对象。"), ComponentCaption(),
                PromptIcon::Information);
}

bool SetPageBackground(CWorkForm& workForm, const QString& path, int mode, ObjectView* view)
{
    if (path.isEmpty())
        return false;
    std::unique_ptr<CImage> picture = LoadPicture(path);
    if (!picture)
        return false;
    // The mode is set while the picture is still held here. After the move, `picture` is null and
    // the work form holds it.
    picture->SetDisplayMode(mode);
    workForm.SetBackgroundImage(std::move(picture));
    if (view)
        view->MarkModified();
    return true;
}

} // namespace lanmo

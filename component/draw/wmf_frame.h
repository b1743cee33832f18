#pragma once
// CWMFFrame: a metafile picture on the page, played into the object's
// rectangle, with a frame pen.

#include "component/draw/meta_file.h"
#include "component/draw/with_pen.h"
#include "component/model/basic_obj.h"

#include <QString>

#include <memory>

namespace lanmo {

class CWMFFrame : public WithPen<CBasicObj> {
    LANMO_DECLARE_CLASS(CWMFFrame)

public:
    CWMFFrame();

    // The CBasicObj record, pen style, colour and width, the word, then the
    // metafile as an object reference (none for an empty frame).
    void Serialize(CArchive& ar) override;
    // Copies the pen, the word and the metafile: the copy owns a metafile of
    // its own.
    void CopyFrom(const CBasicObj& other) override;
    void Draw(ObjectView& view, DrawContext& dc) override;

    // Loads a .wmf or .emf file; false, with the frame unchanged, when the
    // file cannot be read or is not a metafile.
    bool LoadFile(const QString& path);
    void SetMetaFile(std::unique_ptr<CMetaFile> metafile) { metafile_ = std::move(metafile); }
    const CMetaFile* MetaFile() const { return metafile_.get(); }
    // The placeable header's size in document units; zero without one.
    Size NaturalSize() const;
    // right = left + natural width, bottom = top + natural height, when the
    // picture has a natural size.
    void FitToNaturalSize(ObjectView& view);
    uint32_t Word() const { return word_; }

private:
    uint32_t word_ = 1;   // kept as read
    std::unique_ptr<CMetaFile> metafile_;
};

} // namespace lanmo

#pragma once
// Shared helpers of the text tests: a view stand-in, class registration,
// archive round trips and short ways to write cell-form text.

#include "component/draw/register_draw.h"
#include "component/model/archive.h"
#include "component/model/object_view.h"
#include "component/model/register_model.h"
#include "component/text/cell_text.h"
#include "component/text/register_text.h"
#include "component/text/text_obj.h"

#include <QByteArray>

#include <string>

namespace lanmo::test {

class TestView : public ObjectView {
public:
    int Zoom() const override { return 100; }
    int Dpi() const override { return 254; }
    void InvalidateDeviceRect(const Rect&) override {}
    bool ShowsSelection() const override { return false; }
    bool IsSelected(const CBasicObj&) const override { return false; }
    DocProtection Protection() const override { return DocProtection::None; }
    void MarkModified() override { ++modified; }
    void ReflowPageText(CTablePage&) override {}
    int modified = 0;
};

inline void RegisterAll()
{
    RegisterModelClasses();
    RegisterDrawClasses();
    RegisterTextClasses();
}

inline QByteArray Store(const CSerializable& obj)
{
    QByteArray bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    ar.WriteObject(&obj);
    ar.Flush();
    return bytes;
}

template <class T> std::unique_ptr<T> Load(const QByteArray& bytes)
{
    CArchive ar(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return ar.ReadOwned<T>();
}

// Cell form of UTF-8 text.
inline std::string Cells(std::string_view utf8)
{
    return GbkToCells(Gbk(utf8).bytes());
}

// Whole text of a box as UTF-8, CR LF between paragraphs.
inline std::string Utf8Text(const CTextObj& box)
{
    return box.GetText().ToUtf8();
}

// "text|text" of the runs of every row, rows separated by "/".
inline std::string RunPicture(const CTextObj& box)
{
    std::string out;
    for (int r = 0; r < box.RowCount(); ++r) {
        if (r > 0)
            out += "/";
        for (int k = 0; k < box.Row(r)->RunCount(); ++k) {
            if (k > 0)
                out += "|";
            std::string t = GbkString(FromCellForm(box.Row(r)->Run(k)->TextRef())).ToUtf8();
            for (char& c : t)
                if (c == '\r')
                    c = '^';
            out += t;
        }
    }
    return out;
}

} // namespace lanmo::test

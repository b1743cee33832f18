#pragma once
// Shared helpers of the table tests: a view stand-in that counts what the
// table asks of it, registration, archive round trips and small tables.

#include "component/model/archive.h"
#include "component/model/object_view.h"
#include "component/model/register_model.h"
#include "component/table/register_table.h"
#include "component/table/table_frame.h"
#include "fuzz/fuzz_objects.h"

#include <QByteArray>

#include <string>
#include <vector>

namespace lanmo::test {

class TableTestView : public ObjectView {
public:
    int Zoom() const override { return 100; }
    int Dpi() const override { return 254; }
    void InvalidateDeviceRect(const Rect&) override {}
    bool ShowsSelection() const override { return true; }
    bool IsSelected(const CBasicObj& obj) const override { return &obj == selected; }
    DocProtection Protection() const override { return protection; }
    void MarkModified() override { ++modified; }
    void RecordUndo(CBasicObj&) override { ++undoSteps; }
    void ReflowPageText(CTablePage&) override {}

    const CBasicObj* selected = nullptr;
    DocProtection protection = DocProtection::None;
    int modified = 0;
    int undoSteps = 0;
};

inline void RegisterTables()
{
    RegisterModelClasses();
    RegisterTableClasses();
}

inline QByteArray Store(const CBasicObj& obj)
{
    return fuzz::StoreObject(obj);
}

template <class T> std::unique_ptr<T> Load(const QByteArray& bytes)
{
    CArchive ar(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return ar.ReadOwned<T>();
}

// The number of cells of every row line (or column line).
inline std::vector<int> LineCounts(const CTableFrame& t, bool rows)
{
    std::vector<int> n;
    for (int i = 0; i < (rows ? t.RowCount() : t.ColumnCount()); ++i)
        n.push_back((rows ? t.RowLine(i) : t.ColumnLine(i))->CellCount());
    return n;
}

inline std::vector<int32_t> Heights(const std::vector<CTableCell*>& cells)
{
    std::vector<int32_t> h;
    for (const CTableCell* c : cells)
        h.push_back(c->GetBounds().Height());
    return h;
}

} // namespace lanmo::test

#pragma once
// One input for the table records: the bytes as a stream of stored objects of
// any class, read one after another until the end or the first archive
// error. Every table read must write bytes that read back to the same bytes;
// then it is dumped, queried, drawn and edited, all of which must cope with
// whatever cells the file held (inverted, overlapping, far away). Shared by
// the fuzz target and the corpus replay test.

#include "component/model/object_json.h"
#include "component/model/register_model.h"
#include "component/table/register_table.h"
#include "component/table/table_frame.h"
#include "fuzz/fuzz_objects.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lanmo::fuzz {

inline std::vector<std::unique_ptr<CBasicObj>> ReadTableObjects(const uint8_t* data, std::size_t size,
                                                                 bool* complete)
{
    return ReadObjects(data, size, 16, complete);
}

inline void FuzzTable(const uint8_t* data, std::size_t size)
{
    RegisterModelClasses();
    RegisterTableClasses();
    const auto objects = ReadTableObjects(data, size, nullptr);
    FuzzCanvas canvas;
    FuzzView& view = canvas.view;
    for (const auto& obj : objects) {
        if (!obj)
            continue;
        RequireStableRecord(*obj);
        auto* table = dynamic_cast<CTableFrame*>(obj.get());
        if (!table)
            continue;
        (void)ObjectToJson(*table);
        // Drawn where the canvas shows it, whatever its place on the page.
        const Rect b = table->GetBounds();
        table->SetRectRaw(0, 0, b.right - b.left, b.bottom - b.top);
        table->Draw(view, canvas.dc);
        const int32_t w = table->Width();
        const int32_t h = table->Height();
        for (int32_t y : {-1, 0, h / 3, h / 2, h})
            for (int32_t x : {-1, 0, w / 3, w / 2, w}) {
                (void)table->RowIndexAt(y);
                (void)table->ColumnIndexAt(x);
                (void)table->CellAtPoint(x, y);
                (void)table->CellsOnVerticalLine(x, 0, h);
                (void)table->CellsOnHorizontalLine(y, 0, w);
            }
        table->SelectBlock(0, 0, 1, 1);
        table->MergeCells(view);
        table->SetCurrent(table->CellAt(0, 0));
        table->SplitCell(view, 2, 2);
        table->InsertRowAfter(view, 0);
        table->InsertColumnAfter(view, 0);
        table->DeleteRow(view, table->RowCount() - 1);
        table->DeleteColumn(view, 0);
        table->DrawVerticalLine(view, w / 2, 0, h);
        table->MoveColumnLine(view, table->ColumnLeft(1), 0, h, 7);
        table->EqualColumnWidths(view);
        table->ApplyTableFormat(view, 34);
        table->Draw(view, canvas.dc);
        RequireStableRecord(*table);
    }
}

} // namespace lanmo::fuzz

#pragma once
// The watermark dialog "水印": its suggestions, sizes and values. Opens with
// the work form's values; OK or "删除" stores text, face, size and the
// horizontal flag (the colour is not shown and stays). The watermark itself
// is painted with the page background.

#include "component/model/work_form.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace lanmo {

class ObjectView;

struct WatermarkDialogData {
    struct SizeEntry {
        QString text;
        uint16_t size;   // character height in 0.01 mm
    };

    QString text;
    QString face;
    uint16_t size = 5000;
    bool horizontal = false;   // "&H.水平"; otherwise "&L.倾斜"

    // "&T.文本：" suggestions.
    static QStringList Suggestions();
    // "&S.尺寸:": "大型" 6000, "标准" 5000, "小型" 4000.
    static const std::vector<SizeEntry>& Sizes();
    static WatermarkDialogData From(const CWorkForm& workForm);
    // The size entry preselected for the stored size; -1 for a size that
    // is none of the three (the size then stays unless an entry is picked).
    int SizeIndex() const;
    void PickSize(int index);
    // "删除": accepts the dialog with the text emptied, which removes the
    // watermark.
    void Delete() { text.clear(); }
    // Stores the values, redraws and marks the document modified.
    void ApplyTo(CWorkForm& workForm, ObjectView& view) const;
};

} // namespace lanmo

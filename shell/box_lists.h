#pragma once
// The items of the zoom and font-size boxes and the lookups from a value to
// a box position. Lookups match whole values only: a size that is not in the
// list finds nothing rather than the first item that starts with its digits.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lanmo {

struct BoxItem {
    QString text;
    int value = 0;
};

// The program's list text ("；"-separated): the zoom entries, then the sizes.
QString BoxListText();
// Parses entries of the list: "name|value" or a bare number.
std::vector<BoxItem> ParseBoxItems(const QStringList& entries);
std::vector<BoxItem> ZoomItems();      // 8 items, "400%" .. "10%"
std::vector<BoxItem> FontSizeItems();  // 33 items, "初号" 42 .. 405

// Maps a key to the first position that carries it.
class BoxLookup {
public:
    void Clear() { positions_.clear(); }
    void Add(const QString& key, int position)
    {
        if (!positions_.contains(key))
            positions_.insert(key, position);
    }
    std::optional<int> Find(const QString& key) const;

private:
    QHash<QString, int> positions_;
};

// Position of the zoom box for a zoom: its item, or "100%" (3) for a zoom of
// 100 or one not in the list.
int ZoomBoxPosition(const std::vector<BoxItem>& zoomItems, int zoom);

// The font names ordered as a Chinese user expects them: by their GBK bytes
// (which orders the common characters by their reading).
QStringList SortFontNames(QStringList names);

} // namespace lanmo

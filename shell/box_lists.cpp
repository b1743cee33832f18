/*
 * Builds the items of the zoom and font-size boxes from one "；"-separated list text: the first 8
 * entries are zoom percentages and the next 33 are sizes, each either a bare number or
 * "name|value". ParseBoxItems turns entries into text and value pairs. ZoomBoxPosition maps a zoom
 * to a box index, and SortFontNames orders font names by their GBK form.
 */
#include "shell/box_lists.h"

#include "platform/gbk.h"

#include <algorithm>

namespace lanmo {

QString BoxListText()
{
    return QStringLiteral(
        "400%；300%；200%；100%；75%；50%；25%；10%；"
        "初号|42；小初号|36；一号|26；小一号|24；二号|22；小二号|18；三号|16；小三号|15；"
        "四号|14；小四号|12；五号|11；小五号|9；六号|8；小六号|7；七号|6；小七号|5；"
        "6；7；8；9；10；13；17；21；28；31；48；72；86；128；168；272；405");
}

std::vector<BoxItem> ParseBoxItems(const QStringList& entries)
{
    std::vector<BoxItem> items;
    items.reserve(static_cast<std::size_t>(entries.size()));
    for (const QString& entry : entries) {
        const int bar = entry.indexOf(QLatin1Char('|'));
        BoxItem item;
        if (bar >= 0) {
            item.text = entry.left(bar);
            // Text before the first bar, value after it: "小初号|36" gives text "小初号" and value 36; a
            // value that is not a number gives 0.
            item.value = entry.mid(bar + 1).toInt();
        } else {
            item.text = entry;
            QString number = entry;
            // A bare entry keeps its whole text but drops '%' for its value: "75%" gives text
            // "75%" and value 75.
            number.remove(QLatin1Char('%'));
            item.value = number.toInt();
        }
        items.push_back(item);
    }
    return items;
}

std::vector<BoxItem> ZoomItems()
{
    return ParseBoxItems(BoxListText().split(QStringLiteral("；")).mid(0, 8));
}

std::vector<BoxItem> FontSizeItems()
{
    // Entries 8 to 40: 16 named sizes, then 17 bare numbers.
    return ParseBoxItems(BoxListText().split(QStringLiteral("；")).mid(8, 33));
}

std::optional<int> BoxLookup::Find(const QString& key) const
{
    const auto it = positions_.constFind(key);
    if (it == positions_.constEnd())
        return std::nullopt;
    return it.value();
}

int ZoomBoxPosition(const std::vector<BoxItem>& zoomItems, int zoom)
{
    // Index 3 is the "100%" entry of ZoomItems; a zoom missing from the list, such as 150, also
    // falls back to it.
    constexpr int kHundredPercent = 3;
    if (zoom == 100)
        return kHundredPercent;
    for (std::size_t i = 0; i < zoomItems.size(); ++i) {
        if (zoomItems[i].value == zoom)
            return static_cast<int>(i);
    }
    return kHundredPercent;
}

QStringList SortFontNames(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // stable_sort keeps names whose GBK forms compare equal in the order they were given.
        return GbkString::FromQString(a) < GbkString::FromQString(b);
    });
    return names;
}

} // namespace lanmo

#pragma once
// The template tree as data: its items in depth-first order, the cache file
// that keeps them between runs ("树形框项目.ini", our own binary form), and
// the scan of the template folder that builds them. Nothing here touches a
// widget, so the scan can run on a thread of its own.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace lanmo {

inline constexpr int kTemplateFolderPicture = 66;
inline constexpr int kTemplateFilePicture = 166;

struct TemplateNode {
    int depth = 0;          // 0 heading, 1 template or folder, 2 template in a folder
    QString text;
    int picture = 0;

    friend bool operator==(const TemplateNode&, const TemplateNode&) = default;
};

using TemplateNodes = std::vector<TemplateNode>;

QByteArray SerializeTemplateCache(const TemplateNodes& nodes);
// Empty optional for bytes that are not a cache of this form or are damaged.
std::optional<TemplateNodes> ParseTemplateCache(const QByteArray& bytes);
// Atomic write; false on failure.
bool SaveTemplateCache(const QString& path, const TemplateNodes& nodes);
std::optional<TemplateNodes> LoadTemplateCache(const QString& path);

// Scans `templateFolder`: the heading "模板", the templates directly in it,
// then each subfolder with its templates. `onItem` sees every node as it is
// added. At the end the tree up to its last template in a subfolder is
// written to `cachePath`, once. A tree with no template in a subfolder is
// never cached, so the next start scans again.
TemplateNodes ScanTemplateFolder(const QString& templateFolder, const QString& cachePath,
                                 const std::function<void(const TemplateNode&)>& onItem);

} // namespace lanmo

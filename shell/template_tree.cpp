/*
 * Builds the template tree as a flat list of nodes in depth-first order, turns it into a
 * little-endian binary cache and back, and scans a template folder into such a list.
 * ScanTemplateFolder adds each node through one helper that also reports it to the caller, then
 * hands a prefix of the list to SaveTemplateCache, which serialises it and writes the file
 * atomically. LoadTemplateCache reads the whole file and leaves every check to ParseTemplateCache,
 * which rejects the data as a whole rather than returning part of it.
 */
#include "shell/template_tree.h"

#include "platform/atomic_file.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lanmo {

namespace {

constexpr quint32 kCacheMagic = 0x4C4D5454; // "LMTT"
constexpr quint16 kCacheVersion = 1;
// Caps the node count read from a cache header at 1,048,576; a larger count is rejected before any
// node is read.
constexpr quint32 kMaxNodes = 1u << 20;

QStringList TemplateFiles(const QString& folder)
{
    QDir dir(folder);
    // Only regular files matching *.kwd, hidden ones included, sorted by name, so a rescan of an
    // unchanged folder gives the nodes in the same order.
    return dir.entryList({QStringLiteral("*.kwd")}, QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

QByteArray SerializeTemplateCache(const TemplateNodes& nodes)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The byte order is fixed here and again in ParseTemplateCache; the two must match or every
    // cache fails its magic check.
    out.setByteOrder(QDataStream::LittleEndian);
    out << kCacheMagic << kCacheVersion << quint32(nodes.size());
    for (const TemplateNode& node : nodes)
        out << qint32(node.depth) << qint32(node.picture) << node.text;
    return bytes;
}

std::optional<TemplateNodes> ParseTemplateCache(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    quint32 magic = 0, count = 0;
    quint16 version = 0;
    in >> magic >> version >> count;
    // A header cut short sets the stream status, so this one test covers input shorter than the
    // header as well as a wrong magic, version or count.
    if (in.status() != QDataStream::Ok || magic != kCacheMagic || version != kCacheVersion || count > kMaxNodes)
        return std::nullopt;
    TemplateNodes nodes;
    // Starting at -1 forces the first node to depth 0; depths 0, 1, 2, 1 pass, while 0, 2 or a
    // first node at 1 fail.
    int previousDepth = -1;
    for (quint32 i = 0; i < count; ++i) {
        qint32 depth = 0, picture = 0;
        QString text;
        in >> depth >> picture >> text;
        // A node can only go one level deeper than the one before it.
        if (in.status() != QDataStream::Ok || depth < 0 || depth > previousDepth + 1)
            return std::nullopt;
        nodes.push_back({depth, text, picture});
        previousDepth = depth;
    }
    // Bytes left over after the last node reject the whole cache.
    if (!in.atEnd())
        return std::nullopt;
    return nodes;
}

bool SaveTemplateCache(const QString& path, const TemplateNodes& nodes)
{
    return WriteFileAtomically(path, SerializeTemplateCache(nodes));
}

std::optional<TemplateNodes> LoadTemplateCache(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives the same empty optional as damaged contents.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ParseTemplateCache(file.readAll());
}

TemplateNodes ScanTemplateFolder(const QString& templateFolder, const QString& cachePath,
                                 const std::function<void(const TemplateNode&)>& onItem)
{
    TemplateNodes nodes;
    // The callback gets a reference into the vector, which stays valid only until the next
    // push_back.
    auto add = [&](int depth, const QString& text, int picture) {
        nodes.push_back({depth, text, picture});
        if (onItem)
            onItem(nodes.back());
    };

    // The heading comes first even when the folder is missing or empty, so a scan never returns an
    // empty list.
    add(0, QStringLiteral("模板"), kTemplateFolderPicture);
    for (const QString& file : TemplateFiles(templateFolder))
        add(1, QFileInfo(file).completeBaseName(), kTemplateFilePicture);

    // The cache holds the tree up to the last template found in a subfolder
    // (folders after it without templates are left out), written once at the
    // end of the scan.
    std::size_t cachedCount = 0;
    const QStringList folders =
        QDir(templateFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& folder : folders) {
        add(1, folder, kTemplateFolderPicture);
        for (const QString& file : TemplateFiles(templateFolder + QLatin1Char('/') + folder)) {
            add(2, QFileInfo(file).completeBaseName(), kTemplateFilePicture);
            // Example: heading, template A, folder X holding t1, then empty folder Y gives five
            // nodes; cachedCount stops at 4, so Y is left out of the cache.
            cachedCount = nodes.size();
        }
    }
    // With templates only at the top level, cachedCount stays 0 and nothing is written; a failed
    // save is ignored.
    if (cachedCount > 0)
        SaveTemplateCache(cachePath, TemplateNodes(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(cachedCount)));
    return nodes;
}

} // namespace lanmo

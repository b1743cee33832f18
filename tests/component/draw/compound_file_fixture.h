#pragma once
// Compound files (the storages of embedded objects) built with libgsf, and
// the presentation streams they cache, for the embedded-object tests and
// the metafile fuzz seeds. Include before any Qt header: Qt's keyword
// macros would otherwise rewrite GLib's declarations.

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <QByteArray>

#include <cstdint>
#include <utility>
#include <vector>

namespace lanmo::test {

// A compound file holding the named streams.
inline QByteArray CompoundFile(const std::vector<std::pair<const char*, QByteArray>>& streams)
{
    gsf_init();
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* file = gsf_outfile_msole_new(memory);
    for (const auto& [name, bytes] : streams) {
        GsfOutput* child = gsf_outfile_new_child(file, name, FALSE);
        gsf_output_write(child, size_t(bytes.size()), reinterpret_cast<const guint8*>(bytes.constData()));
        gsf_output_close(child);
        g_object_unref(child);
    }
    gsf_output_close(GSF_OUTPUT(file));
    g_object_unref(file);
    const QByteArray out(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory))),
                         qsizetype(gsf_output_size(memory)));
    g_object_unref(memory);
    return out;
}

// A presentation stream: clipboard format number, no target device, aspect,
// index, advise flags, reserved, width, height, size, data.
inline QByteArray Presentation(uint32_t format, const QByteArray& data)
{
    QByteArray b;
    auto put = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    for (uint32_t v : {0xFFFFFFFFu, format, 4u, 1u, 0xFFFFFFFFu, 2u, 0u, 2540u, 1270u, uint32_t(data.size())})
        put(v);
    return b + data;
}

} // namespace lanmo::test

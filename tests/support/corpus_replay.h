#pragma once
// Replays a fuzz target's seed corpus through the target's own body: reading
// may refuse, nothing may crash, and the seeds named valid_* must read whole.
// With the environment variable `writeVar` set, first writes `seeds` into the
// corpus folder.

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace lanmo::test {

// `fuzz(data, size)` runs the target's body; `read(data, size, &complete)`
// returns the objects the bytes hold up to the first error.
template <class Fuzz, class Read>
void ReplayCorpus(const QString& corpus, const char* writeVar,
                  const std::vector<std::pair<QString, QByteArray>>& seeds, Fuzz fuzz, Read read)
{
    if (qEnvironmentVariableIsSet(writeVar)) {
        QDir().mkpath(corpus);
        for (const auto& [name, bytes] : seeds) {
            QFile f(corpus + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
    }
    const QStringList files = QDir(corpus).entryList(QDir::Files);
    ASSERT_GE(files.size(), 4) << corpus.toStdString();
    for (const QString& name : files) {
        QFile f(corpus + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
        fuzz(data, std::size_t(bytes.size()));
        bool complete = false;
        const auto objects = read(data, std::size_t(bytes.size()), &complete);
        if (name.startsWith(QStringLiteral("valid_"))) {
            EXPECT_TRUE(complete) << name.toStdString();
            EXPECT_FALSE(objects.empty()) << name.toStdString();
        } else {
            EXPECT_FALSE(complete) << name.toStdString();
        }
    }
}

} // namespace lanmo::test

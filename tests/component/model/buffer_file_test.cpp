/*
 * Checks that BufferFile round-trips data and reports failures. A 10000-byte pattern is written in
 * three pieces and read back in three, with buffer sizes of 1, 16 and 4096 bytes, so both
 * transfers smaller than the buffer and transfers larger than it are exercised. The failure cases
 * are opening a missing path or a folder, reading from an unopened file, and writing to a full
 * device.
 */
#include "component/model/buffer_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace lanmo {
namespace {

TEST(BufferFileTest, WritesAndReadsThroughSmallAndLargeBlocks)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("b.bin")).toStdString();
    std::string data;
    for (int i = 0; i < 10000; ++i)
        data.push_back(static_cast<char>(i * 7));

    // With a 1-byte buffer every write is larger than the buffer. With 4096, the 3-byte write
    // stays buffered while the 5000-byte write spans more than one buffer.
    for (std::size_t bufferSize : {1u, 16u, 4096u}) {
        BufferFile out;
        ASSERT_TRUE(out.Open(path, BufferFile::Mode::Write, bufferSize));
        out.Write(data.data(), 3);
        EXPECT_EQ(out.GetPosition(), 3u);
        out.Write(data.data() + 3, 5000);
        out.Write(data.data() + 5003, data.size() - 5003);
        EXPECT_EQ(out.GetPosition(), data.size());
        out.Close();

        BufferFile in;
        ASSERT_TRUE(in.Open(path, BufferFile::Mode::Read, bufferSize));
        EXPECT_EQ(in.Size(), data.size());
        std::string back(data.size() + 10, '\0');
        EXPECT_EQ(in.Read(back.data(), 10), 10u);
        EXPECT_EQ(in.GetPosition(), 10u);
        EXPECT_EQ(in.Read(back.data() + 10, 9000), 9000u);
        // After 9010 bytes only 990 remain, so a request for 2000 returns 990 and shows that reads
        // stop at the end of the file.
        EXPECT_EQ(in.Read(back.data() + 9010, 2000), data.size() - 9010);
        EXPECT_EQ(in.Read(back.data(), 1), 0u);
        back.resize(data.size());
        EXPECT_TRUE(back == data) << bufferSize;
    }
}

TEST(BufferFileTest, FailuresAreReported)
{
    QTemporaryDir dir;
    BufferFile f;
    EXPECT_FALSE(f.Open(dir.filePath(QStringLiteral("missing")).toStdString(), BufferFile::Mode::Read));
    EXPECT_FALSE(f.Open(dir.path().toStdString(), BufferFile::Mode::Read));   // a folder
    EXPECT_FALSE(f.IsOpen());
    char c = 0;
    EXPECT_THROW(f.Read(&c, 1), FileError);
    BufferFile full;
    // /dev/full opens but fails every real write. The 4 bytes fit in the 8-byte buffer, the 9
    // bytes that follow cannot, and the test expects FileError from that second write. Systems
    // without the device skip the check.
    if (full.Open("/dev/full", BufferFile::Mode::Write, 8)) {
        full.Write("1234", 4);
        EXPECT_THROW(full.Write("123456789", 9), FileError);
    }
}

} // namespace
} // namespace lanmo

#pragma once
// A small RAM file system (tmpfs) mounted over a temporary folder, for tests
// of what writers do when the disk is full. Mounting needs root (the
// project's test machines run as root); elsewhere `ok()` is false and `why`
// says so, and the test skips itself.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/statvfs.h>

namespace lanmo::test {

class SmallFileSystem {
public:
    explicit SmallFileSystem(int kibibytes)
    {
        if (!dir_.isValid()) {
            why = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0755";
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0) {
            why = QStringLiteral("cannot mount a small file system here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        mounted_ = true;
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool ok() const { return mounted_; }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }

    qint64 FreeBytes() const
    {
        struct statvfs s {};
        if (::statvfs(QFile::encodeName(dir_.path()).constData(), &s) != 0)
            return -1;
        return qint64(s.f_bavail) * qint64(s.f_frsize);
    }
    // Fills the file system until `leave` bytes are free.
    bool FillLeaving(qint64 leave)
    {
        QFile filler(FilePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const qint64 want = FreeBytes() - leave;
        if (want > 0 && filler.write(QByteArray(want, 'x')) != want)
            return false;
        return filler.flush();
    }
    // Names in the folder other than the filler: a failed write must leave
    // no temporary file behind.
    QStringList Names() const
    {
        QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

    QString why;

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

} // namespace lanmo::test

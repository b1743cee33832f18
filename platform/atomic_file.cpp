#include "platform/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lanmo {
namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all of `size` bytes, going on after a write the disk took in part,
// so that a failure always comes with the errno that caused it.
bool WriteAll(int fd, const char* data, std::size_t size, int& error)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (n == 0) {
            error = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// The temporary file as a write-only device with a buffer of its own. Qt's
// file devices lose the reason of a write the disk took only in part and
// report "Unknown error"; this one keeps errno.
class AtomicFile::Sink : public QIODevice {
public:
    explicit Sink(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    ~Sink() override { Close(); }

    bool isSequential() const override { return true; }

    bool FlushBuffer()
    {
        if (error_ != 0)
            return false;
        if (!buffer_.isEmpty() && !WriteAll(fd_, buffer_.constData(), std::size_t(buffer_.size()), error_)) {
            setErrorString(SystemReason(error_));
            return false;
        }
        buffer_.clear();
        return true;
    }

    int Error() const { return error_; }
    int Descriptor() const { return fd_; }

    // False with errno when closing reported a failure (some file systems
    // report a failed write only here).
    bool Close()
    {
        if (fd_ < 0)
            return true;
        const int fd = fd_;
        fd_ = -1;
        if (isOpen())
            QIODevice::close();
        if (::close(fd) != 0 && errno != EINTR) {
            if (error_ == 0)
                error_ = errno;
            return false;
        }
        return true;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override
    {
        if (error_ != 0 || fd_ < 0)
            return -1;
        buffer_.append(data, size);
        if (buffer_.size() >= kBufferSize && !FlushBuffer())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype kBufferSize = 64 * 1024;

    int fd_;
    int error_ = 0;
    QByteArray buffer_;
};

AtomicFile::AtomicFile(const QString& path) : target_(path) {}

AtomicFile::~AtomicFile()
{
    Cancel();
}

QIODevice& AtomicFile::Device()
{
    // Before Open, or after a failed one, a closed device refuses writes.
    if (!device_)
        device_ = std::make_unique<Sink>(-1);
    return *device_;
}

bool AtomicFile::Open()
{
    Cancel();
    error_.clear();
    const QFileInfo info(target_);
    if (info.isSymLink())
        target_ = info.symLinkTarget();
    const QByteArray target = QFile::encodeName(target_);
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return Fail(SystemReason(EISDIR));

    // The temporary file lives beside the target, so the rename stays on one
    // file system; a new file gets the permissions the user's umask allows.
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary_ = target_ + QStringLiteral(".%1~").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        fd = ::open(QFile::encodeName(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        temporary_.clear();
        return Fail(SystemReason(error));
    }
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    device_ = std::make_unique<Sink>(fd);
    return true;
}

bool AtomicFile::Fail(const QString& why)
{
    if (error_.isEmpty())
        error_ = why;
    Cancel();
    return false;
}

void AtomicFile::Cancel()
{
    if (device_)
        device_->Close();
    if (!temporary_.isEmpty()) {
        ::unlink(QFile::encodeName(temporary_).constData());
        temporary_.clear();
    }
}

bool AtomicFile::Commit()
{
    if (!device_ || temporary_.isEmpty()) {
        if (error_.isEmpty())
            error_ = SystemReason(EBADF);
        return false;
    }
    if (!device_->FlushBuffer())
        return Fail(device_->errorString());
    if (::fsync(device_->Descriptor()) != 0)
        return Fail(SystemReason(errno));
    if (!device_->Close())
        return Fail(SystemReason(device_->Error()));
    if (::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0)
        return Fail(SystemReason(errno));
    temporary_.clear();
    return SyncParentFolder(target_, &error_);
}

bool WriteFileAtomically(const QString& path, QByteArrayView bytes, QString* error)
{
    AtomicFile file(path);
    // A write that fails is found, with its reason, by Commit.
    if (file.Open()) {
        file.Device().write(bytes.data(), bytes.size());
        if (file.Commit())
            return true;
    }
    if (error)
        *error = file.ErrorString();
    return false;
}

bool SyncParentFolder(const QString& path, QString* error)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = SystemReason(errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    if (!ok && error)
        *error = SystemReason(errno);
    ::close(fd);
    return ok;
}

} // namespace lanmo

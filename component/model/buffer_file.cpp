/*
 * Wraps a POSIX file descriptor with one heap buffer that either holds bytes read ahead or gathers
 * bytes to write, depending on the mode given to Open. Open allocates the buffer and resets the
 * cursors. Read refills the buffer through Fill; Write collects bytes and passes full buffers to
 * Flush, which writes through WriteAll. begin_ and end_ index the buffer while filePos_ follows
 * the descriptor, so GetPosition subtracts unread bytes when reading and adds pending bytes when
 * writing. Callers must call Close themselves to see a final write error, because the destructor
 * swallows FileError.
 */
#include "component/model/buffer_file.h"

#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace lanmo {
namespace {

std::string SystemText(int err)
{
    return std::strerror(err);
}

} // namespace

FileError::FileError(const std::string& path, int systemError, const std::string& what)
    : std::runtime_error(what), path_(path), systemError_(systemError)
{
}

BufferFile::~BufferFile()
{
    try {
        Close();
    } catch (const FileError&) {
        // A destructor cannot report; callers that care call Close themselves.
    }
}

bool BufferFile::Open(const std::string& path, Mode mode, std::size_t bufferSize)
{
    // Closing first means a reopen flushes and releases any file already held. A FileError from
    // that close propagates before anything new is opened.
    Close();
    const int flags = mode == Mode::Read ? O_RDONLY | O_CLOEXEC : O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (mode == Mode::Read && !S_ISREG(st.st_mode))) {
        // A failed fstat sets errno. A successful fstat on a file that is not regular may leave
        // errno at zero, so EISDIR is taken as the reason.
        const int err = errno ? errno : EISDIR;
        ::close(fd);
        // close may overwrite errno, so errno is set again afterwards. A directory reports EISDIR;
        // anything else reports the error saved before. st is zero-initialised, so S_ISDIR is
        // false when fstat itself failed.
        errno = S_ISDIR(st.st_mode) ? EISDIR : err;
        return false;
    }
    // A zero size falls back to 4096, so Fill and Write never work with an empty buffer.
    capacity_ = bufferSize ? bufferSize : 4096;
    buffer_.reset(new (std::nothrow) unsigned char[capacity_]);
    if (!buffer_) {
        qWarning("Memory Alloc Error%s%d\n", __FILE__, __LINE__);
        ::close(fd);
        errno = ENOMEM;
        return false;
    }
    fd_ = fd;
    mode_ = mode;
    path_ = path;
    begin_ = end_ = 0;
    filePos_ = 0;
    // Only read mode records a size, because a write-mode file was just truncated.
    size_ = mode == Mode::Read ? static_cast<uint64_t>(st.st_size) : 0;
    return true;
}

void BufferFile::Fill()
{
    // Fill is reached only when every buffered byte has been consumed, so those bytes are
    // discarded. A read of 0 leaves end_ at 0, which Read takes as end of file.
    begin_ = end_ = 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.get(), capacity_);
        if (n >= 0) {
            end_ = static_cast<std::size_t>(n);
            filePos_ += static_cast<uint64_t>(n);
            return;
        }
        // A signal interrupted the call before any data arrived, so the read is retried instead of
        // reported.
        if (errno == EINTR)
            continue;
        const int err = errno;
        qWarning("ReadError: %s%d\n", __FILE__, __LINE__);
        throw FileError(path_, err, "read error: " + SystemText(err));
    }
}

std::size_t BufferFile::Read(void* buffer, std::size_t length)
{
    if (fd_ < 0 || mode_ != Mode::Read)
        throw FileError(path_, EBADF, "file not open for reading");
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < length) {
        if (begin_ == end_) {
            // A large request bypasses the buffer.
            if (length - done >= capacity_) {
                // The buffer is empty and at least a full buffer's worth is still wanted, so the
                // bytes go straight into the caller's memory. With capacity 4096, a request for
                // 10000 bytes takes this path; a request for 100 goes through Fill.
                const ssize_t n = ::read(fd_, out + done, length - done);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    const int err = errno;
                    qWarning("ReadError: %s%d\n", __FILE__, __LINE__);
                    throw FileError(path_, err, "read error: " + SystemText(err));
                }
                // End of file during a direct read returns the bytes gathered so far.
                if (n == 0)
                    break;
                filePos_ += static_cast<uint64_t>(n);
                done += static_cast<std::size_t>(n);
                continue;
            }
            Fill();
            // Fill read nothing, which means end of file.
            if (end_ == 0)
                break;
        }
        const std::size_t take = std::min(length - done, end_ - begin_);
        std::memcpy(out + done, buffer_.get() + begin_, take);
        begin_ += take;
        done += take;
    }
    return done;
}

void BufferFile::Write(const void* buffer, std::size_t length)
{
    if (fd_ < 0 || mode_ != Mode::Write)
        throw FileError(path_, EBADF, "file not open for writing");
    const auto* in = static_cast<const unsigned char*>(buffer);
    while (length > 0) {
        // A direct write happens only when nothing is buffered, so bytes never reach the file out
        // of order.
        if (end_ == 0 && length >= capacity_) {
            // Nothing buffered and a large block: write it as it is.
            WriteAll(in, length);
            // filePos_ follows the descriptor, which is now length bytes further on.
            filePos_ += length;
            return;
        }
        const std::size_t take = std::min(length, capacity_ - end_);
        std::memcpy(buffer_.get() + end_, in, take);
        end_ += take;
        in += take;
        length -= take;
        // A full buffer is written out at once, so the next turn of the loop has room.
        if (end_ == capacity_)
            Flush();
    }
}

void BufferFile::WriteAll(const unsigned char* data, std::size_t length)
{
    std::size_t off = 0;
    while (off < length) {
        const ssize_t n = ::write(fd_, data + off, length - off);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            qWarning("File Exception:%s%d\n", __FILE__, __LINE__);
            throw FileError(path_, err, "write error: " + SystemText(err));
        }
        off += static_cast<std::size_t>(n);
    }
}

void BufferFile::Flush()
{
    if (fd_ < 0 || mode_ != Mode::Write)
        return;
    WriteAll(buffer_.get(), end_);
    filePos_ += end_;
    end_ = 0;
}

void BufferFile::Sync()
{
    Flush();
    // An EINVAL from fsync is ignored. Descriptors that cannot be synced, such as pipes or special
    // files, report it.
    if (fd_ >= 0 && mode_ == Mode::Write && ::fsync(fd_) != 0 && errno != EINVAL) {
        const int err = errno;
        throw FileError(path_, err, "write error: " + SystemText(err));
    }
}

uint64_t BufferFile::GetPosition() const
{
    if (mode_ == Mode::Read)
        return filePos_ - (end_ - begin_);
    // Bytes still in the buffer count as written. For example, 4096 flushed plus 10 pending gives
    // 4106.
    return filePos_ + end_;
}

void BufferFile::Close()
{
    if (fd_ < 0)
        return;
    const int fd = fd_;
    try {
        Flush();
    } catch (...) {
        // If Flush throws, the descriptor is still closed and the buffer freed before the rethrow.
        // The object therefore ends closed either way, and a later Close does nothing.
        fd_ = -1;
        ::close(fd);
        buffer_.reset();
        throw;
    }
    fd_ = -1;
    buffer_.reset();
    // A failure of close is reported only in write mode; in read mode it is ignored.
    if (::close(fd) != 0 && mode_ == Mode::Write) {
        const int err = errno;
        throw FileError(path_, err, "write error: " + SystemText(err));
    }
}

} // namespace lanmo

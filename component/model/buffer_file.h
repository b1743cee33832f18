#pragma once
// A file read or written through a buffer of a chosen size. The RTF reader
// and the document reader/writer use it so that small reads and writes do not
// each become a system call.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace lanmo {

// A failure of the file itself (open, read, write, close), as opposed to an
// archive error about the content.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& path, int systemError, const std::string& what);
    const std::string& path() const { return path_; }
    int systemError() const { return systemError_; }

private:
    std::string path_;
    int systemError_;
};

class BufferFile {
public:
    enum class Mode { Read, Write };

    BufferFile() = default;
    ~BufferFile();
    BufferFile(const BufferFile&) = delete;
    BufferFile& operator=(const BufferFile&) = delete;

    // Read: opens an existing file for reading only. Write: creates or
    // truncates. False when the file cannot be opened or the buffer cannot be
    // allocated (the file is then closed again); errno tells why.
    bool Open(const std::string& path, Mode mode, std::size_t bufferSize = 4096);
    // Up to `length` bytes; fewer only at the end of the file. Throws FileError.
    std::size_t Read(void* buffer, std::size_t length);
    // Throws FileError.
    void Write(const void* buffer, std::size_t length);
    // Writes the buffered bytes; throws FileError.
    void Flush();
    // Flushes the buffered bytes to the disk itself (fsync); throws FileError.
    void Sync();
    // The position as the caller sees it: the file's position corrected by
    // what is still in the buffer.
    uint64_t GetPosition() const;
    // Size of the file when it was opened for reading.
    uint64_t Size() const { return size_; }
    // Flushes (when writing) and closes; throws FileError when the last bytes
    // could not be written. Closing a closed file does nothing.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

private:
    void Fill();
    // Writes every byte, going on after interrupted calls; throws FileError.
    void WriteAll(const unsigned char* data, std::size_t length);

    int fd_ = -1;
    Mode mode_ = Mode::Read;
    std::string path_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;    // reading: next unread byte
    std::size_t end_ = 0;      // reading: bytes in the buffer; writing: bytes collected
    uint64_t filePos_ = 0;     // position of the descriptor
    uint64_t size_ = 0;
};

} // namespace lanmo

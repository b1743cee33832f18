#pragma once
// Files written whole or not at all. The bytes go to a temporary file beside
// the target; it replaces the target only once every byte is on the disk, and
// the folder is synced after the rename so that a power cut cannot lose the
// new name either. Every writer of a user's or the program's files (documents,
// text, pictures, INI files) goes through here, so a full disk never leaves a
// cut-short file behind a save that reported success, and the reason given is
// the system's own ("No space left on device").

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <memory>

namespace lanmo {

class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    // A file never committed leaves the target as it was.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. A target that is a symbolic link is
    // written through the link; an existing target keeps its permissions.
    bool Open();
    // Where the bytes go (write only). A write that fails returns -1 with the
    // system's reason as the device's error string, and so does every later
    // one; Commit then fails with that reason.
    QIODevice& Device();
    // Writes the buffered rest, syncs and closes the temporary file, renames
    // it over the target and syncs the folder. False when any step failed:
    // the target is then untouched (or, when only the folder sync failed,
    // already replaced) and ErrorString says why.
    bool Commit();
    // Drops everything written; the target stays as it was.
    void Cancel();
    // The reason of the first failure, in one line.
    const QString& ErrorString() const { return error_; }

private:
    class Sink;

    bool Fail(const QString& why);

    QString target_;
    QString temporary_;
    std::unique_ptr<Sink> device_;
    QString error_;
};

// Writes `bytes` to `path` through an AtomicFile. On failure `error` (when
// given) gets the reason.
bool WriteFileAtomically(const QString& path, QByteArrayView bytes, QString* error = nullptr);

// Syncs the folder that holds `path`, so that a rename into it is on the disk.
// False with `error` set when the file system reported a failure; a file
// system that cannot sync folders counts as success.
bool SyncParentFolder(const QString& path, QString* error = nullptr);

} // namespace lanmo

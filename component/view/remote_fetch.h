#pragma once
// Fetching a document named by an "HTTP://" or "FTP:" path into a local file
// before it is opened, and uploading a saved document by FTP. Every fetch gets
// a private folder of its own (mode 0700) that is removed with the fetcher,
// so a downloaded document is never left behind in a shared temporary folder
// and never lands outside it.

#include <QString>

#include <memory>
#include <string>

namespace lanmo {

// The FTP settings the component keeps from its last upload.
struct FtpSettings {
    QString server;
    QString user;
    QString password;
};

class RemoteFetcher {
public:
    RemoteFetcher();
    ~RemoteFetcher();
    RemoteFetcher(const RemoteFetcher&) = delete;
    RemoteFetcher& operator=(const RemoteFetcher&) = delete;

    static bool IsHttpPath(const QString& path);   // first 7 characters "HTTP://"
    static bool IsFtpPath(const QString& path);    // first 4 characters "FTP:"

    // Each returns the local path, or an empty string with ErrorText() set.
    QString FetchHttp(const QString& url);
    QString FetchFtp(const QString& path, const FtpSettings& ftp);

    const QString& ErrorText() const { return error_; }
    // The private folder (created on first use).
    QString Folder();

    // The local file name for a remote path: the text after the last "/",
    // with anything that could leave the folder removed. Empty when nothing
    // usable is left.
    static QString LocalName(const QString& path);

private:
    QString PrepareLocal(const QString& path);

    QString folder_;
    QString error_;
};

// Uploads the local file to the stored server under `remoteName` (below the
// login folder, in binary). The bytes arrive under a name of their own and
// replace a file of that name only when complete, so a failed upload keeps
// the server's copy. False, with `error` set to a text for
// the user, when the server cannot be reached, refuses the login or the
// upload, or the name is unusable. The password never appears in `error`.
bool UploadFtp(const QString& localPath, const QString& remoteName, const FtpSettings& ftp, QString& error);

} // namespace lanmo

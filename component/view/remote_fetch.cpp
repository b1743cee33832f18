#include "component/view/remote_fetch.h"

#include "platform/gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace lanmo {
namespace {

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlHandle {
    CURL* h = curl_easy_init();
    ~CurlHandle() { if (h) curl_easy_cleanup(h); }
};

// The system's own message for a failed transfer, cut as the component's
// error text is (254 characters).
QString CurlMessage(CURLcode code, const char* buffer)
{
    QString text = QString::fromLocal8Bit(buffer && *buffer ? buffer : curl_easy_strerror(code));
    return text.left(254);
}

std::string AsciiLower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Receives the body: holds back the first 512 bytes until they have been
// looked at, then writes everything to the local file.
struct HttpSink {
    std::FILE* file = nullptr;
    std::string head;
    bool inspected = false;
    bool missing = false;
    bool writeFailed = false;

    bool Inspect()
    {
        inspected = true;
        const std::string lower = AsciiLower(head);
        // The page a server shows for a missing file is not a document.
        static const std::string kMissingGbk = AsciiLower(Gbk("<title>文件不存在").bytes());
        static const std::string kMissingUtf8 = "<title>\xe6\x96\x87\xe4\xbb\xb6\xe4\xb8\x8d\xe5\xad\x98\xe5\x9c\xa8";
        if (lower.find(kMissingGbk) != std::string::npos || lower.find(kMissingUtf8) != std::string::npos
            || lower.find("<title>404 not found") != std::string::npos) {
            missing = true;
            return false;
        }
        return Put(head.data(), head.size());
    }

    bool Put(const char* data, std::size_t n)
    {
        if (n && std::fwrite(data, 1, n, file) != n) {
            writeFailed = true;
            return false;
        }
        return true;
    }

    static size_t Write(char* data, size_t size, size_t count, void* self)
    {
        auto* sink = static_cast<HttpSink*>(self);
        const size_t n = size * count;
        if (sink->inspected)
            return sink->Put(data, n) ? n : 0;
        const size_t take = std::min<size_t>(n, 512 - sink->head.size());
        sink->head.append(data, take);
        if (sink->head.size() < 512)
            return n;
        if (!sink->Inspect())
            return 0;
        return sink->Put(data + take, n - take) ? n : 0;
    }
};

// What every transfer asks: `target`, the library's error text into
// `errbuf` (CURL_ERROR_SIZE bytes), and giving up on a server that does not
// answer within 30 s or moves nothing for a minute. `target` and `errbuf`
// must outlive the transfer.
void SetCommonOptions(CURL* h, const QByteArray& target, char* errbuf)
{
    curl_easy_setopt(h, CURLOPT_URL, target.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
}

// A fetch: the common options, and the body into `sink`.
void SetTransferOptions(CURL* h, const QByteArray& target, HttpSink& sink, char* errbuf)
{
    SetCommonOptions(h, target, errbuf);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &HttpSink::Write);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
}

// The remote name as a path below the login folder: a leading "//host" is
// not a second server and leading slashes do not leave the folder.
QString FtpRemotePath(const QString& name)
{
    QString remote = name;
    if (remote.startsWith(QLatin1String("//")))
        remote = remote.mid(remote.indexOf(QLatin1Char('/'), 2) < 0 ? remote.size() : remote.indexOf(QLatin1Char('/'), 2));
    while (remote.startsWith(QLatin1Char('/')))
        remote.remove(0, 1);
    return remote;
}

// The address of `remote` on the stored server ("ftp://" is added to a
// server given without a scheme).
QByteArray FtpTarget(const FtpSettings& ftp, const QString& remote)
{
    QString server = ftp.server;
    if (!server.contains(QLatin1String("://")))
        server.prepend(QLatin1String("ftp://"));
    return server.toUtf8() + '/' + QUrl::toPercentEncoding(remote, "/");
}

// Binary transfers with the stored login ("anonymous" when there is none).
// The library keeps its own copies of the texts.
void SetFtpLogin(CURL* h, const FtpSettings& ftp)
{
    const QByteArray user = (ftp.user.isEmpty() ? QStringLiteral("anonymous") : ftp.user).toUtf8();
    const QByteArray password = ftp.password.toUtf8();
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
}

// The server could not be reached or refused the login.
bool IsConnectionFailure(CURLcode rc)
{
    return rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_LOGIN_DENIED
           || rc == CURLE_OPERATION_TIMEDOUT || rc == CURLE_WEIRD_SERVER_REPLY || rc == CURLE_URL_MALFORMAT;
}

} // namespace

RemoteFetcher::RemoteFetcher() = default;

RemoteFetcher::~RemoteFetcher()
{
    if (!folder_.isEmpty())
        QDir(folder_).removeRecursively();
}

bool RemoteFetcher::IsHttpPath(const QString& path)
{
    return path.left(7).toUpper() == QLatin1String("HTTP://");
}

bool RemoteFetcher::IsFtpPath(const QString& path)
{
    return path.left(4).toUpper() == QLatin1String("FTP:");
}

QString RemoteFetcher::Folder()
{
    if (folder_.isEmpty()) {
        QByteArray templ = QDir::temp().filePath(QStringLiteral("lanmo-fetch-XXXXXX")).toLocal8Bit();
        if (char* made = ::mkdtemp(templ.data())) {
            ::chmod(made, 0700);
            folder_ = QString::fromLocal8Bit(made);
        }
    }
    return folder_;
}

QString RemoteFetcher::LocalName(const QString& path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Drop a query or fragment and everything that names another folder.
    name = name.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    name.remove(QLatin1Char('\\'));
    name.remove(QChar(0));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name.clear();
    return name;
}

QString RemoteFetcher::PrepareLocal(const QString& path)
{
    const QString name = LocalName(path);
    if (name.isEmpty()) {
        error_ = QStringLiteral("文件名称错误！");
        return {};
    }
    const QString folder = Folder();
    if (folder.isEmpty()) {
        error_ = QStringLiteral("文件打不开或不存在！");
        return {};
    }
    const QString local = QDir(folder).filePath(name);
    QFile::remove(local);
    return local;
}

QString RemoteFetcher::FetchHttp(const QString& url)
{
    error_.clear();
    if (!IsHttpPath(url)) {
        error_ = QStringLiteral("打开的文件不是http远程文件.");
        return {};
    }
    const QString local = PrepareLocal(url);
    if (local.isEmpty())
        return {};
    InitCurlOnce();
    CurlHandle curl;
    if (!curl.h) {
        error_ = QStringLiteral("文件打不开或不存在！");
        return {};
    }
    std::FILE* file = std::fopen(QFile::encodeName(local).constData(), "wb");
    if (!file) {
        error_ = QStringLiteral("文件打不开或不存在！");
        return {};
    }
    HttpSink sink;
    sink.file = file;
    char errbuf[CURL_ERROR_SIZE] = {};
    // The scheme is written "http" for the library; the rest stays as given.
    const QByteArray target = "http://" + url.mid(7).toUtf8();
    SetTransferOptions(curl.h, target, sink, errbuf);
    curl_easy_setopt(curl.h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.h, CURLOPT_MAXREDIRS, 5L);
    // Always the server's current copy, never a cached one.
    struct curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(curl.h, CURLOPT_HTTPHEADER, headers);
    CURLcode rc = curl_easy_perform(curl.h);
    curl_slist_free_all(headers);
    long status = 0;
    curl_easy_getinfo(curl.h, CURLINFO_RESPONSE_CODE, &status);
    if (rc == CURLE_OK && !sink.inspected && !sink.Inspect())
        rc = CURLE_WRITE_ERROR;
    const bool closed = std::fclose(file) == 0;

    if (sink.missing || (rc == CURLE_OK && status >= 400)) {
        error_ = QStringLiteral("文件不存在！");
    } else if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_URL_MALFORMAT) {
        error_ = QStringLiteral("文件打不开或不存在！");
    } else if (rc != CURLE_OK) {
        error_ = CurlMessage(rc, errbuf);
    } else if (!closed || sink.writeFailed) {
        error_ = QStringLiteral("文件打不开或不存在！");
    }
    if (!error_.isEmpty()) {
        QFile::remove(local);
        return {};
    }
    return local;
}

QString RemoteFetcher::FetchFtp(const QString& path, const FtpSettings& ftp)
{
    error_.clear();
    if (ftp.server.isEmpty()) {
        error_ = QStringLiteral("没指定服务器IP地址。");
        return {};
    }
    const QString local = PrepareLocal(path);
    if (local.isEmpty())
        return {};
    InitCurlOnce();
    CurlHandle curl;
    if (!curl.h) {
        error_ = QStringLiteral("连接出错。");
        return {};
    }
    // The server is the stored one; the remote name is what follows "FTP:".
    const QByteArray target = FtpTarget(ftp, FtpRemotePath(path.mid(4)));

    // The local file is created only now and must not exist (it was
    // removed above, inside a private folder).
    std::FILE* file = std::fopen(QFile::encodeName(local).constData(), "wbx");
    if (!file) {
        error_ = QStringLiteral("打开文件失败。");
        return {};
    }
    HttpSink sink;   // only its writing half: no page inspection for FTP
    sink.file = file;
    sink.inspected = true;
    char errbuf[CURL_ERROR_SIZE] = {};
    SetTransferOptions(curl.h, target, sink, errbuf);
    SetFtpLogin(curl.h, ftp);
    const CURLcode rc = curl_easy_perform(curl.h);
    const bool closed = std::fclose(file) == 0;
    if (IsConnectionFailure(rc)) {
        error_ = *errbuf ? CurlMessage(rc, errbuf) : QStringLiteral("连接出错。");
    } else if (rc != CURLE_OK || !closed || sink.writeFailed) {
        error_ = QStringLiteral("打开文件失败。");
    }
    if (!error_.isEmpty()) {
        QFile::remove(local);
        return {};
    }
    return local;
}

bool UploadFtp(const QString& localPath, const QString& remoteName, const FtpSettings& ftp, QString& error)
{
    error.clear();
    if (ftp.server.isEmpty()) {
        error = QStringLiteral("没指定服务器IP地址。");
        return false;
    }
    // The name also goes into the commands that put the file in place: a
    // control character (a line break) in it would start a command of its own.
    const QString remote = FtpRemotePath(remoteName);
    const QString fileName = remote.mid(remote.lastIndexOf(QLatin1Char('/')) + 1);
    const bool hasControl = std::any_of(remote.cbegin(), remote.cend(),
                                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (fileName.isEmpty() || hasControl) {
        error = QStringLiteral("文件名称错误！");
        return false;
    }
    std::FILE* file = std::fopen(QFile::encodeName(localPath).constData(), "rb");
    if (!file) {
        error = QStringLiteral("打开文件失败。");
        return false;
    }
    InitCurlOnce();
    CurlHandle curl;
    if (!curl.h) {
        std::fclose(file);
        error = QStringLiteral("连接出错。");
        return false;
    }
    // The bytes go to a name of their own beside the target and take the
    // target's name only once all of them arrived, so a transfer that breaks
    // off leaves the server's copy as it was. Servers that will not rename
    // onto an existing file get the old one deleted just before; the leading
    // "*" lets the rename go on when there is none or the server keeps it.
    const QString folder = remote.left(remote.size() - fileName.size());
    const QString partName = fileName + QStringLiteral(".upload~");
    char errbuf[CURL_ERROR_SIZE] = {};
    const QByteArray target = FtpTarget(ftp, folder + partName);
    SetCommonOptions(curl.h, target, errbuf);
    SetFtpLogin(curl.h, ftp);
    curl_easy_setopt(curl.h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.h, CURLOPT_READDATA, file);
    curl_easy_setopt(curl.h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(QFileInfo(localPath).size()));
    const QByteArray deleteOld = "*DELE " + fileName.toUtf8();
    const QByteArray renameFrom = "RNFR " + partName.toUtf8();
    const QByteArray renameTo = "RNTO " + fileName.toUtf8();
    struct curl_slist* after = curl_slist_append(nullptr, deleteOld.constData());
    after = curl_slist_append(after, renameFrom.constData());
    after = curl_slist_append(after, renameTo.constData());
    curl_easy_setopt(curl.h, CURLOPT_POSTQUOTE, after);
    const CURLcode rc = curl_easy_perform(curl.h);
    curl_slist_free_all(after);
    std::fclose(file);
    if (rc == CURLE_OK)
        return true;
    // The connection's own message, under a heading a user can read.
    error = IsConnectionFailure(rc) ? QStringLiteral("连接出错。") : QStringLiteral("上传文件“%1”失败。").arg(remote);
    error += QLatin1Char('\n') + CurlMessage(rc, errbuf);
    return false;
}

} // namespace lanmo

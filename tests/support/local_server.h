#pragma once
// Local servers for the tests of remote paths: a Python server module bound
// to 127.0.0.1 at a port it picks itself, stopped when the object goes.

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace lanmo::test_support {

// Debian's pyftpdlib belongs to the system interpreter, which may not be the
// first python3 on the PATH.
inline QString SystemPython()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

inline bool HasPythonModule(const QString& module)
{
    return QProcess::execute(SystemPython(), {QStringLiteral("-c"), QStringLiteral("import ") + module}) == 0;
}

// The port is read from the line the module prints when it listens; 0 when
// it did not start within ten seconds.
class LocalServer {
public:
    // `pythonArgs` follow the interpreter's "-u": "-m module …" or "-c script …".
    LocalServer(const QString& folder, const QStringList& pythonArgs, const QString& portPattern)
    {
        process_.setWorkingDirectory(folder);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(SystemPython(), QStringList{QStringLiteral("-u")} + pythonArgs);
        const QRegularExpression re(portPattern);
        QByteArray out;
        for (int i = 0; i < 50 && port_ == 0; ++i) {
            process_.waitForReadyRead(200);
            out += process_.readAll();
            const auto m = re.match(QString::fromLatin1(out));
            if (m.hasMatch())
                port_ = m.captured(1).toInt();
        }
    }
    ~LocalServer()
    {
        process_.kill();
        process_.waitForFinished(3000);
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

// An FTP server (pyftpdlib) on 127.0.0.1 serving `folder` to one user, who
// may write there only when `writable`, or who has exactly `permissions`
// (pyftpdlib's letters: "elrd" lists, reads and deletes but stores nothing).
struct FtpServerOptions {
    QString folder;
    QString user;
    QString password;
    bool writable = false;
    QString permissions;
};

inline QStringList FtpServerArgs(const FtpServerOptions& o)
{
    if (!o.permissions.isEmpty()) {
        static const char* script =
            "import sys\n"
            "from pyftpdlib.authorizers import DummyAuthorizer\n"
            "from pyftpdlib.handlers import FTPHandler\n"
            "from pyftpdlib.servers import FTPServer\n"
            "folder, user, password, perm = sys.argv[1:5]\n"
            "authorizer = DummyAuthorizer()\n"
            "authorizer.add_user(user, password, folder, perm=perm)\n"
            "FTPHandler.authorizer = authorizer\n"
            "server = FTPServer(('127.0.0.1', 0), FTPHandler)\n"
            "print('serving on 127.0.0.1:%d' % server.address[1])\n"
            "server.serve_forever()\n";
        return {QStringLiteral("-c"), QString::fromLatin1(script), o.folder, o.user, o.password, o.permissions};
    }
    QStringList args{QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
                     QStringLiteral("-p"), QStringLiteral("0"), QStringLiteral("-d"), o.folder,
                     QStringLiteral("-u"), o.user, QStringLiteral("-P"), o.password};
    if (o.writable)
        args << QStringLiteral("-w");
    return args;
}

class FtpServer : public LocalServer {
public:
    explicit FtpServer(const FtpServerOptions& o)
        : LocalServer(o.folder, FtpServerArgs(o), QStringLiteral("127\\.0\\.0\\.1:(\\d+)"))
    {
    }
    // The server as SaveToFtp and the "FTP:" paths take it.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
};

} // namespace lanmo::test_support

#pragma once
// Runs the lanmo tool's commands in this process and captures what they
// print, for tests of argument checks and quick cases.

#include "tools/lanmo_cli.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <utility>
#include <vector>

namespace lanmo {

struct ToolResult {
    int rc = -1;
    QByteArray out, err;
};

inline ToolResult RunInProcess(std::vector<QByteArray> args)
{
    args.insert(args.begin(), "lanmo");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ToolResult r;
    r.rc = RunLanmoTool(static_cast<int>(argv.size()), argv.data(), out, err);
    for (auto [f, buf] : {std::pair{out, &r.out}, std::pair{err, &r.err}}) {
        std::rewind(f);
        char chunk[4096];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            buf->append(chunk, static_cast<qsizetype>(n));
        std::fclose(f);
    }
    return r;
}

// Writes `script` (UTF-8) to the file `path` and runs `lanmo script` on it
// in this process; rc -1 with a message when the file cannot be written.
inline ToolResult RunScriptFile(const QString& path, const QString& script)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(script.toUtf8()) < 0) {
        ToolResult r;
        r.err = "cannot write the script file";
        return r;
    }
    f.close();
    return RunInProcess({"script", QFile::encodeName(path)});
}

// Another program (the built lanmo tool, poppler's tools) as a user runs it,
// on the offscreen platform; rc -1 when it crashed or ran over two minutes.
inline ToolResult RunExternal(const QString& program, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    ToolResult r;
    if (!p.waitForFinished(120000))
        return r;
    r.rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace lanmo

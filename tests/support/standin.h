// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QtTest>

#include <sys/stat.h>

// A recording stand-in for an outside program, put first on PATH. It is the
// shell tests' own (tests/system/standins/record.sh, built into each test as
// a resource, so that a test run as another user needs no read right on the
// source tree): each call appends one record to LOG/NAME.log in its folder,
// then runs BEHAVIOUR (bash code). With Recording::ByBehaviour the behaviour
// itself calls `record NAME ...` where it wants the record, and may add
// records of its own.
//
// A stand-in that cannot be set up ends the whole test at once, before PATH
// changes: a QVERIFY would only leave the constructor, and the test would go
// on to start the real program.
class StandIn
{
public:
    enum class Recording { First, ByBehaviour };

    explicit StandIn(const QString &name, const QByteArray &behaviour = {},
                     const QString &folder = QStringLiteral("/tmp/standins"),
                     Recording recording = Recording::First)
        : m_folder(folder),
          m_logs(folder + QStringLiteral("/log")),
          m_log(m_logs + u'/' + name + QStringLiteral(".log"))
    {
        require(QDir().mkpath(m_logs), "cannot make its folder", m_logs);
        clear();
        // Every user may write the records, as the programs may run as another.
        require(::chmod(m_logs.toLocal8Bit().constData(), 01777) == 0, "cannot open its log folder",
                m_logs);
        const QString recorder = folder + QStringLiteral("/record.sh");
        if (!QFile::exists(recorder))
            require(QFile::copy(QStringLiteral(":/standins/record.sh"), recorder),
                    "cannot write the recorder", recorder);
        QFile script(folder + u'/' + name);
        require(script.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write",
                script.fileName());
        script.write("#!/bin/bash\nBEFTA_LOG='" + m_logs.toUtf8() + "'\nsource '"
                     + recorder.toUtf8() + "'\n"
                     + (recording == Recording::First ? "record " + name.toUtf8() + " \"$@\"\n"
                                                      : QByteArray())
                     + behaviour + "\n");
        require(script.flush(), "cannot write", script.fileName());
        script.close();
        require(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                      | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                      | QFileDevice::ReadOther),
                "cannot make executable", script.fileName());
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", folder.toUtf8() + ':' + m_oldPath);
    }
    ~StandIn() { qputenv("PATH", m_oldPath); }
    StandIn(const StandIn &) = delete;
    StandIn &operator=(const StandIn &) = delete;

    // The arguments of every record so far. A record is a line of words
    // quoted as printf %q does; bash reads them back, exactly.
    QList<QStringList> calls() const
    {
        QProcess bash;
        bash.start(QStringLiteral("/bin/bash"),
                   {QStringLiteral("-c"),
                    QStringLiteral("[[ -e $0 ]] || exit 0; while IFS= read -r line; do "
                                   "eval \"words=($line)\"; printf '%s\\0' \"${#words[@]}\" "
                                   "\"${words[@]}\"; done <\"$0\""),
                    m_log});
        if (!bash.waitForFinished())
            return {};
        const QList<QByteArray> fields = bash.readAllStandardOutput().split('\0');
        QList<QStringList> result;
        for (qsizetype i = 0; i + 1 < fields.size();) {
            const qsizetype count = fields[i++].toLongLong();
            QStringList call;
            for (qsizetype k = 0; k < count && i < fields.size(); ++k)
                call << QString::fromUtf8(fields[i++]);
            result << call;
        }
        return result;
    }
    void clear() const { QFile::remove(m_log); }
    const QString &folder() const { return m_folder; }

private:
    static void require(bool done, const char *what, const QString &path)
    {
        if (!done)
            qFatal("stand-in set-up failed, so the test ends before any program runs: %s %s", what,
                   qPrintable(path));
    }

    QString m_folder;
    QString m_logs;
    QString m_log;
    QByteArray m_oldPath;
};

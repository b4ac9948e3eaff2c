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
// shell tests' own (tests/system/standins/record.sh, copied beside it, as
// the build tree may lie where another user cannot enter): each call
// appends one record to LOG/NAME.log in its folder, then runs BEHAVIOUR
// (bash code). With Recording::ByBehaviour the behaviour itself calls
// `record NAME ...` where it wants the record, and may add records of its own.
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
        QDir().mkpath(m_logs);
        clear();
        // Every user may write the records, as the programs may run as another.
        QVERIFY(::chmod(m_logs.toLocal8Bit().constData(), 01777) == 0);
        const QString recorder = folder + QStringLiteral("/record.sh");
        if (!QFile::exists(recorder))
            QVERIFY(QFile::copy(QStringLiteral(BEFTA_RECORD_SH), recorder));
        QFile script(folder + u'/' + name);
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/bash\nBEFTA_LOG='" + m_logs.toUtf8() + "'\nsource '"
                     + recorder.toUtf8() + "'\n"
                     + (recording == Recording::First ? "record " + name.toUtf8() + " \"$@\"\n"
                                                      : QByteArray())
                     + behaviour + "\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                      | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                      | QFileDevice::ReadOther));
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
    QString m_folder;
    QString m_logs;
    QString m_log;
    QByteArray m_oldPath;
};

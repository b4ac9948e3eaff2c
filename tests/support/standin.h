// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QtTest>

// A recording stand-in for an outside program, put first on PATH: each call
// appends its arguments to a log (fields split by 0x1F, calls by 0x1E, so
// blanks and newlines in arguments survive), then runs BEHAVIOUR (sh code).
class StandIn
{
public:
    explicit StandIn(const QString &name, const QByteArray &behaviour = {},
                     const QString &folder = QStringLiteral("/tmp/standins"))
        : m_folder(folder),
          m_log(folder + u'/' + name + QStringLiteral(".log"))
    {
        QDir().mkpath(folder);
        QFile script(folder + u'/' + name);
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The record is made first and then appended in one write, so the
        // records of calls that run at the same time (a background call and
        // a script run) never interleave.
        script.write(
            "#!/bin/sh\nrecord=$(printf '%s' \"$0\"; for a; do printf '\\037%s' \"$a\"; done; "
            "printf '\\036')\nprintf '%s' \"$record\" >> '"
            + m_log.toUtf8() + "'\n" + behaviour + "\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                      | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                      | QFileDevice::ReadOther));
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", folder.toUtf8() + ':' + m_oldPath);
    }
    ~StandIn() { qputenv("PATH", m_oldPath); }

    // The arguments of every call so far (without the program name).
    QList<QStringList> calls() const
    {
        QFile log(m_log);
        QList<QStringList> result;
        if (!log.open(QIODevice::ReadOnly))
            return result;
        const QList<QByteArray> records = log.readAll().split('\x1e');
        for (const QByteArray &record : records) {
            if (record.isEmpty())
                continue;
            QStringList fields;
            const QList<QByteArray> parts = record.split('\x1f');
            for (qsizetype i = 1; i < parts.size(); ++i)
                fields << QString::fromUtf8(parts[i]);
            result << fields;
        }
        return result;
    }
    void clear() const { QFile::remove(m_log); }
    const QString &folder() const { return m_folder; }

private:
    QString m_folder;
    QString m_log;
    QByteArray m_oldPath;
};

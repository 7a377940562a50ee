#pragma once
// The tests' stand-in for the synchronisation program at the main site, one
// round over the days of March 2024: every whole change file in number order
// laid over the month (day files) or appended to its history (records files)
// under both locks, the counter file set to the last number folded, then the
// files removed.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "support/testenv.h"

inline QStringList LinesOf(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Written under another name and renamed into place: a reader never sees half of it.
inline bool WriteWhole(const QString& path, const QStringList& lines) {
    const QString temp = path + QStringLiteral(".neu");
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(Utf8FileBytes(lines));
    f.close();
    return ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0;
}

// A file not yet whole ends the round.
inline bool MainSiteFoldRound(const QString& folder, int& lastFolded) {
    QStringList names;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("dx_*")}, QDir::Files, QDir::Name))
        if (name.size() > 8 && name[7] == u'_') names << name;
    if (names.isEmpty()) return true;
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.mid(3, 4).toInt() < b.mid(3, 4).toInt();
    });
    QFile monthLock(folder + QStringLiteral("~dv202403.vld")),
        historyLock(folder + QStringLiteral("~gv202403.vld"));
    if (!monthLock.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
    if (!historyLock.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        monthLock.remove();
        return true;
    }
    const auto read = [&](const QString& name) {
        QFile f(folder + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QStringList month = LinesOf(read(QStringLiteral("dv202403.vld")));
    QStringList history = LinesOf(read(QStringLiteral("gv202403.vld")));
    QStringList folded;
    for (const QString& name : names) {
        // A file younger than 20 ms may still be written: it
        // waits for the next round, as a folder watcher lets a file settle.
        const QFileInfo info(folder + name);
        if (info.lastModified().msecsTo(QDateTime::currentDateTime()) < 20) break;
        const QByteArray bytes = read(name);
        if (!bytes.endsWith("\r\n")) break;
        const QStringList lines = LinesOf(bytes);
        if (name[8] == u'1' && lines.size() > 1 && lines[0].startsWith(QLatin1String("vorher"))) {
            const QString key = lines[0].mid(6, lines[0].indexOf(u'=') - 6);
            if (lines[1].startsWith(key + u'=')) {
                month.erase(std::remove_if(month.begin(), month.end(),
                                           [&](const QString& l) { return l.startsWith(key + u'='); }),
                            month.end());
                if (lines[1] != key + QStringLiteral("=delete")) month << lines[1];
            }
        } else if (name[8] == u'A') {
            history << lines;
        }
        folded << name;
        lastFolded = name.mid(3, 4).toInt();
    }
    bool written = true;
    if (!folded.isEmpty()) {
        written = WriteWhole(folder + QStringLiteral("dv202403.vld"), month) &&
                  WriteWhole(folder + QStringLiteral("gv202403.vld"), history) &&
                  WriteWhole(folder + QStringLiteral("dxnum.vld"), {QString::asprintf("%4.4i", lastFolded)});
        if (written)
            for (const QString& name : folded) QFile::remove(folder + name);
    }
    historyLock.remove();
    monthLock.remove();
    return written;
}

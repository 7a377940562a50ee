#pragma once
// A month file shared by workstations and disturbed by what a sync tool does
// to it: its lines, the tool's writes from a process of its own, and the cut
// copies it leaves.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "core/refusal.h"
#include "core/usertalk.h"
#include "support/childprocess.h"

// A talk whose every question is answered with answer, as the user at a
// workstation whose month a save found lacking lines; what was asked and
// told is kept.
struct ScriptedTalk {
    explicit ScriptedTalk(bool answer)
        : talk{[this, answer](const QString& question) {
                   asked << question;
                   return answer;
               },
               [this](const Refusal& refusal) { told << RefusalText(refusal); }} {}
    QStringList asked, told;
    UserTalk talk;
};

// A month of 300 lines of other employees' days.
inline QStringList OthersDays() {
    QStringList days;
    for (int i = 0; i < 300; ++i)
        days << QString::asprintf("202403%.2iM%.3i=E08000900Besprechung mit dem Team#", i % 31 + 1, i);
    return days;
}

// Another process writes bytes over the month file in place, as a sync tool
// or a copy over a network share does, and is done when this returns.
inline void OverwriteInOtherProcess(const QString& path, const QByteArray& bytes) {
    const pid_t other = RunInChild([&] {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() ? 0 : 1;
    });
    ASSERT_EQ(ExitCodeOf(other), 0);
}

// The file's bytes up to and including its nth line break.
inline QByteArray FirstLines(const QByteArray& bytes, int n) {
    qsizetype at = -1;
    for (int i = 0; i < n; ++i) at = bytes.indexOf("\r\n", at + 1);
    return bytes.left(at + 2);
}

// The file's bytes up to its last line break before fraction of its size;
// withLf false keeps the CR of that break without its LF.
inline QByteArray CutAtLineEnd(const QByteArray& bytes, double fraction, bool withLf = true) {
    return bytes.left(bytes.lastIndexOf("\r\n", qsizetype(bytes.size() * fraction)) + (withLf ? 2 : 1));
}

// The key of a month line.
inline QString KeyOf(const QString& line) {
    return line.left(line.indexOf(u'='));
}

// What a workstation in another process reported of each save, one line each:
// "+" and the day key when stored, "-" and the text the user read when not.
inline QStringList Reported(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Writes what a workstation in another process reports of one save, for
// Reported() to read back: "+" and what was stored, or "-" and the text the
// user read.
inline void Report(QFile& out, bool stored, const QString& what, const QString& refusalText) {
    out.write(stored ? "+" + what.toUtf8() + "\n" : "-" + refusalText.toUtf8().replace('\n', ' ') + "\n");
    out.flush();
}

// Runs station(1) and station(2), each a workstation in a process of its own,
// until both are done; then asks the disturbing process to end by creating
// the file stop, waits for it, and gives what both stations reported in
// folder's station1.txt and station2.txt.
template <typename Station>
QStringList RunTwoStations(Station station, const QString& stop, pid_t disturber, const QString& folder) {
    const pid_t first = RunInChild([&] { return station(1); });
    const pid_t second = RunInChild([&] { return station(2); });
    EXPECT_EQ(ExitCodeOf(first), 0);
    EXPECT_EQ(ExitCodeOf(second), 0);
    QFile(stop).open(QIODevice::WriteOnly);
    EXPECT_EQ(ExitCodeOf(disturber), 0);
    return Reported(folder + QStringLiteral("/station1.txt")) +
           Reported(folder + QStringLiteral("/station2.txt"));
}

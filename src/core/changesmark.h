#pragma once
// How long the change history (of the month of the day it was taken) and the
// change journal were when a workstation read or wrote a month whole: what
// was added to them after that tells what others changed since. The file
// store keeps it with the form of the file read or written; only the month
// judge (core/monthjudge.h) reads it.
#include <QList>
#include <QString>
#include <QtGlobal>

struct ChangesMark {
    int year = 0, month = 0;
    qint64 historySize = 0, journalSize = 0;
    // The records the history held then: what came after them was written
    // since, whatever form (plain or enciphered) the file has been written in
    // meanwhile. -1: not known (the history could not be read then).
    qsizetype historyRecords = -1;
    // A change file laid over the month writes its records into the history
    // of the month it changes, not today's: how many records of the month
    // every other history held then (the month's own among them, held or
    // not), so that those laid since count too. Known only where every
    // history could be read then.
    struct Elsewhere {
        QString path;
        qsizetype records = 0;  // of the month
        qint64 size = 0;
    };
    QList<Elsewhere> elsewhere;
    bool elsewhereKnown = false;
    int ofYear = 0, ofMonth = 0;  // the month the file marked is of
};

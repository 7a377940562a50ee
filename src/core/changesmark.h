#pragma once
// How long the change history (of the month of the day it was taken) and the
// change journal were when a workstation read or wrote a month whole: what
// was added to them after that tells what others changed since. The file
// store keeps it with the form of the file read or written; only the month
// judge (core/monthjudge.h) reads it.
#include <QtGlobal>

struct ChangesMark {
    int year = 0, month = 0;
    qint64 historySize = 0, journalSize = 0;
    // The records the history held then: what came after them was written
    // since, whatever form (plain or enciphered) the file has been written in
    // meanwhile. -1: not known (the history could not be read then).
    qsizetype historyRecords = -1;
};

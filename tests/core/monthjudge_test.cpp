// What a writer's read under the lock takes as the month: the lines read here
// whole before, plus what the change history records as added or changed
// since, minus what it records as deleted; for a workstation that never read
// the month, every record of it.
#include "core/monthjudge.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <optional>

#include "core/catalogue.h"
#include "core/filereread.h"
#include "core/filestore.h"
#include "support/testenv.h"

namespace {

const QString kHistory = QStringLiteral("gv202403.vld");
const QByteArray kBom("\xEF\xBB\xBF");

// Day d of March 2024 of employee AB, one appointment 08:00-09:00.
QString Day(int d) {
    return QString::asprintf("202403%02dAB=E08000900Termin#", d);
}

// A record as the day save appends it: code, time, user, password, source,
// employee, date, kind, times, description.
QString Record(const char* code, int d) {
    return QLatin1String(code) + QString::asprintf("#12.03. 10:00#tester#9#FE#AB#%02d.03.24#Termin#", d) +
           QStringLiteral("08:00-09:00#Termin#");
}

QStringList New(std::initializer_list<int> days) {
    QStringList records;
    for (int d : days) records << Record("200000", d);
    return records;
}

QStringList Days(std::initializer_list<int> days) {
    QStringList lines;
    for (int d : days) lines << Day(d);
    return lines;
}

QByteArray Bytes(const QStringList& lines) {
    QByteArray bytes = kBom;
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    return bytes;
}

class MonthJudge : public VelorinTest {
  protected:
    void WriteRawFile(const QString& name, const QByteArray& bytes) {
        QFile f(DataPath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

}  // namespace

TEST_F(MonthJudge, AMonthLackingWhatItMustHoldIsNeverTaken) {
    const QString name = QStringLiteral("dv202403.vld");
    enum class Taken { Whole, Refused, HistoryRefused };
    const struct {
        const char* what;
        bool readBefore;  // this workstation read the month whole, with the history as it was
        QStringList history;
        std::optional<QStringList> historyAfter;  // what others left of it since
        QByteArray month;                         // the file as the writer meets it
        Taken taken;
        int linesHeld = 0;  // lines held here it lacks without a record
        QStringList daysNamed = {};
    } cases[] = {
        {"a day deleted and recorded",
         true,
         {},
         QStringList{Record("100000", 3)},
         Bytes(Days({1, 2, 4, 5})),
         Taken::Whole},
        {"a day gone mid-month, unrecorded",
         true,
         {},
         std::nullopt,
         Bytes(Days({1, 2, 4, 5})),
         Taken::Refused,
         1},
        {"a day entered elsewhere after the read, cut away",
         true,
         {},
         New({6}),
         Bytes(Days({1, 2, 3, 4, 5})),
         Taken::Refused,
         0,
         {"AB am 06.03.24"}},
        {"a day entered elsewhere after the read, there",
         true,
         {},
         New({6}),
         Bytes(Days({1, 2, 3, 4, 5, 6})),
         Taken::Whole},
        {"a day changed elsewhere, its new line cut away",
         true,
         {},
         QStringList{Record("301000", 2)},
         Bytes(Days({1, 3, 4, 5})),
         Taken::Refused,
         1},
        {"emptied", true, {}, std::nullopt, QByteArray(), Taken::Refused, 5},
        {"its byte-order mark alone", true, {}, std::nullopt, kBom, Taken::Refused, 5},
        {"never read, cut at a line end",
         false,
         New({1, 2, 3, 4, 5}),
         std::nullopt,
         Bytes(Days({1, 2, 3})),
         Taken::Refused,
         0,
         {"AB am 04.03.24", "AB am 05.03.24"}},
        {"never read, emptied",
         false,
         New({1, 2}),
         std::nullopt,
         QByteArray(),
         Taken::Refused,
         0,
         {"AB am 01.03.24", "AB am 02.03.24"}},
        {"never read, its byte-order mark alone",
         false,
         New({1}),
         std::nullopt,
         kBom,
         Taken::Refused,
         0,
         {"AB am 01.03.24"}},
        {"never read, the lacking day recorded deleted", false,
         New({1, 2, 3, 4, 5}) + QStringList{Record("100000", 5)}, std::nullopt, Bytes(Days({1, 2, 3, 4})),
         Taken::Whole},
        {"never read, no history: a new month", false, {}, std::nullopt, kBom, Taken::Whole},
        // Deleted and entered again; the history then replaced by a copy
        // from before the entry, and the month cut.
        {"the history replaced by an older copy", true,
         New({1, 2, 3, 4, 5}) + QStringList{Record("100000", 3), Record("200000", 3)},
         New({1, 2, 3, 4, 5}) + QStringList{Record("100000", 3)}, Bytes(Days({1, 2, 4, 5})),
         Taken::HistoryRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        for (const QString& file : QDir(dataFolder).entryList(QDir::Files)) QFile::remove(DataPath(file));
        BuildCatalogue(session());
        if (!c.history.isEmpty()) WriteDataFile(kHistory, c.history);
        WriteDataFile(name, Days({1, 2, 3, 4, 5}));
        StringList lines;
        if (c.readBefore) ASSERT_FALSE(RereadData(session(), DataPath(name), lines));
        if (c.historyAfter) WriteDataFile(kHistory, *c.historyAfter);
        WriteRawFile(name, c.month);

        const Refusal r = RereadData(session(), DataPath(name), lines);
        switch (c.taken) {
            case Taken::Whole:
                EXPECT_FALSE(r) << RefusalText(r).toStdString();
                break;
            case Taken::Refused:
                EXPECT_EQ(r.reason, RefusalReason::Incomplete);
                EXPECT_EQ(LinesLostWithoutRecord(r), c.linesHeld) << RefusalText(r).toStdString();
                for (const QString& day : c.daysNamed)
                    EXPECT_TRUE(RefusalText(r).contains(day)) << day.toStdString();
                EXPECT_EQ(RefusalText(r).contains(QStringLiteral("laut Änderungshistorie")),
                          !c.daysNamed.isEmpty());
                break;
            case Taken::HistoryRefused:
                EXPECT_EQ(r, HistoryNotAsSeen(DataPath(kHistory)));
                break;
        }
        EXPECT_EQ(ReadRaw(name), c.month);  // a read never writes
    }
}

// A writer writes a month only over the file it read: one another program
// changed or moved meanwhile is left as that program left it.
TEST_F(MonthJudge, AMonthChangedOrMovedSinceItsReadIsNotWrittenOver) {
    const QString name = QStringLiteral("dv202403.vld");
    const struct {
        const char* what;
        std::function<void()> meanwhile;
    } cases[] = {
        {"changed",
         [&] {
             WriteRawFile(name, Bytes(Days({1, 2})));
         }},
        {"moved away", [&] { QFile::rename(DataPath(name), DataPath(name + QStringLiteral(".weg"))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins on a folder this workstation never saw.
        StartOver();
        for (const QString& file : QDir(dataFolder).entryList(QDir::Files)) QFile::remove(DataPath(file));
        BuildCatalogue(session());
        WriteDataFile(name, Days({1, 2, 3}));
        StringList lines;
        ASSERT_FALSE(RereadData(session(), DataPath(name), lines));
        c.meanwhile();
        const QByteArray left = QFile::exists(DataPath(name)) ? ReadRaw(name) : QByteArray();
        lines.Add(Day(4));

        const Refusal r = SaveData(session(), DataPath(name), lines);
        EXPECT_TRUE(IsChangedSinceRead(r)) << RefusalText(r).toStdString();
        EXPECT_EQ(QFile::exists(DataPath(name)), !left.isEmpty());
        if (!left.isEmpty()) EXPECT_EQ(ReadRaw(name), left);
        // Read again, it is written.
        WriteDataFile(name, Days({1, 2, 3}));
        ASSERT_FALSE(RereadData(session(), DataPath(name), lines));
        lines.Add(Day(4));
        EXPECT_FALSE(SaveData(session(), DataPath(name), lines));
        EXPECT_EQ(ReadRaw(name), Bytes(Days({1, 2, 3, 4})));
    }
    EXPECT_EQ(QDir(dataFolder).entryList({QStringLiteral("*.~*")}, QDir::Files), QStringList());
}

#include "printing/employeemonthlist.h"

#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {
class EmployeeMonthList : public VelorinTest {};
}  // namespace

TEST_F(EmployeeMonthList, LinesAtTheirColumnsInCaseBlindOrder) {
    const StringList month{QStringLiteral("20240305anna=E09001100Kunde#U01150130#E01150130früh#"),
                           QStringLiteral("20240305annabell=K01150130#"),
                           QStringLiteral("20240304anna=S08001200Schulung#")};
    const QStringList lines = BuildEmployeeMonthList(session(), QStringLiteral("anna"), 2024, 3, month);
    const QStringList expected{
        QStringLiteral("01.03.  KW 09") + QString(38, u' '),
        QStringLiteral("04.03.  KW 10") + QString(38, u' '),
        QStringLiteral("04.03. Mo u08:00 - 12:00-S Schulung"),
        QStringLiteral("05.03. Di  ganztags     -U "),
        QStringLiteral("05.03. Di u01:15 - 01:30-E früh"),
        QStringLiteral("05.03. Di u09:00 - 11:00-E Kunde"),
    };
    EXPECT_EQ(lines.mid(0, 6), expected);
    EXPECT_EQ(lines.size(), 4 + 5);  // the weeks beginning 11, 18 and 25 follow
    const MonthListLine allDay = ParseMonthListLine(lines[3]);
    EXPECT_EQ(allDay.kind, MonthListLine::Kind::AllDay);
    EXPECT_EQ(allDay.day, 5);
    EXPECT_EQ(allDay.kindLetter, u'U');
    const MonthListLine timed = ParseMonthListLine(lines[5]);
    EXPECT_EQ(timed.from, 900);
    EXPECT_EQ(timed.to, 1100);
    EXPECT_EQ(ParseMonthListLine(lines[0]).kind, MonthListLine::Kind::Week);
    EXPECT_TRUE(BuildEmployeeMonthList(session(), QStringLiteral("bert"), 2024, 3, month).isEmpty());
}

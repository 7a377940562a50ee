// The month PDF's file name and its rows.
#include "printing/monthpdf.h"

#include <gtest/gtest.h>

#include "staff/passwords.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

class MonthPdf : public VelorinTest {};

TEST_F(MonthPdf, FileNames) {
    const QDateTime click(QDate(2024, 3, 5), QTime(14, 7, 33));
    struct Case {
        QString name;
        bool stamp;
        QString expected;
    } cases[] = {
        {"Lager Nord 2", false, "monatstermine-2024-03-lager-nord-2.pdf"},
        {"Lager Nord 2", true, "monatstermine-2024-03-lager-nord-2-05032024-1407.pdf"},
        {"Ein/Aus\\Lager", false, "monatstermine-2024-03-ein_aus_lager.pdf"},
        {"Zeile\nzwei", false, "monatstermine-2024-03-zeile_zwei.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonthPdfFileName(2024, 3, c.name, c.stamp, click), c.expected) << c.name.toStdString();
}

TEST_F(MonthPdf, RowsCarryTheirWeekAndMaskPrivateTexts) {
    PasswordPrompt().AktPassREdit = StringList{};
    ASSERT_EQ(
        WriteStoredPassword(PasswordPrompt().AktPassREdit, QStringLiteral("MA1"), QStringLiteral("geheim")),
        1);
    const QVector<MonthReportRow> rows =
        MonthReportRows({QStringLiteral("04.03.  KW 10") + QString(38, u' '),
                         QStringLiteral("05.03. Di u08:00 - 09:00WE ~Arzt"),
                         QStringLiteral("05.03. Di u08:00e0709:00WE Zimmer"),
                         QStringLiteral("05.03. Di u10:00 - 11:00-X ") + QString(75, u'y')},
                        QStringLiteral("MA1"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].c_kw, QStringLiteral("KW 10"));
    EXPECT_TRUE(rows[0].c_tagnr.isEmpty());
    EXPECT_EQ(rows[1].c_kw, QStringLiteral("KW 10"));
    EXPECT_EQ(rows[1].c_tagname, QStringLiteral("Di,"));
    EXPECT_EQ(rows[1].c_tagnr, QStringLiteral("05.03."));
    EXPECT_EQ(rows[1].c_tzeit, QStringLiteral("08:00 - 09:00"));
    EXPECT_EQ(rows[1].c_bes, QStringLiteral("ausgeblendet"));
    EXPECT_TRUE(rows[1].recurring);
    EXPECT_EQ(rows[2].c_bes, QStringLiteral("Zimmer"));
    EXPECT_EQ(rows[3].c_arttext, QStringLiteral("???"));
    EXPECT_EQ(rows[3].colour, clLime);
    EXPECT_EQ(rows[3].c_bes.size(), 60);
}

}  // namespace

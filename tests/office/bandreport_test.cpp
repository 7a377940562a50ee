// The band layout the day, week and month PDFs share, where it goes beyond
// what their own tests reach: values named again at a page's top, rows
// growing with their text, and a group band that does not stay alone.
#include "office/bandreport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPdfWriter>

namespace {

class BandLayout : public ::testing::Test {
  protected:
    BandLayout() : writer_(&buffer_) { SetUpReportWriter(writer_, QStringLiteral("t")); }
    void SetUp() override {
        report.header.height = 20;
        report.rowHeight = 7;
        report.columns = {{{0, 0, 20, 5}, Qt::AlignLeft, true}, {{20, 0, 100, 5}, Qt::AlignLeft, false}};
        report.growingColumn = 1;
    }
    QVector<ReportPage> LayOut(const QVector<ReportRow>& rows) { return LayOutReport(writer_, report, rows); }
    static ReportRow Row(const QString& group, const QString& date,
                         const QString& text = QStringLiteral("x")) {
        return ReportRow{group, {date, text}, Qt::white, false};
    }
    // Of each page, the rows whose date shows.
    QVector<QVector<int>> DatesShown(const QVector<ReportRow>& rows) {
        QVector<QVector<int>> shown;
        for (const ReportPage& page : LayOut(rows)) {
            shown.append(QVector<int>());
            for (const PlacedBand& b : page)
                if (b.kind == PlacedBand::Kind::Row && b.shown.value(0) && !rows[b.row].cells[0].isEmpty())
                    shown.last() << b.row;
        }
        return shown;
    }

    ReportTemplate report;

  private:
    QBuffer buffer_;
    QPdfWriter writer_;
};

TEST_F(BandLayout, ARepeatedValueShowsAtTheTopOfEachPageAndAfterEachGroup) {
    // 251 mm of rows of 7 mm: 35 on a page.
    QVector<ReportRow> rows;
    for (int i = 0; i < 40; ++i) rows << Row({}, QStringLiteral("05.03."));
    rows[3].cells[0].clear();  // an extended line between equal dates does not name the date again
    rows << Row({}, QStringLiteral("06.03.")) << Row({}, QStringLiteral("05.03."));
    EXPECT_EQ(DatesShown(rows), (QVector<QVector<int>>{{0}, {35, 40, 41}}));

    report.group = ReportGroupBand{14, {0, 4, 190, 7}};
    rows = {Row(QStringLiteral("KW 10"), QStringLiteral("05.03.")),
            Row(QStringLiteral("KW 10"), QStringLiteral("05.03.")),
            Row(QStringLiteral("KW 11"), QStringLiteral("05.03."))};
    EXPECT_EQ(DatesShown(rows), (QVector<QVector<int>>{{0, 2}}));
}

TEST_F(BandLayout, RowsGrowWithTheirTextAndAGroupBandGoesWithItsRows) {
    const QString longText = QStringLiteral("Wand ").repeated(12);
    const QVector<ReportPage> grown =
        LayOut({Row({}, QStringLiteral("a")), Row({}, QStringLiteral("b"), longText)});
    ASSERT_EQ(grown.size(), 1);
    const int least = grown[0][0].height;
    EXPECT_GT(grown[0][1].height, least);
    EXPECT_EQ(grown[0][1].top, grown[0][0].top + least);

    // After a week of 31 rows the next week's band would fit on page one, but
    // not with its first row: band and rows move to page two together.
    report.group = ReportGroupBand{14, {0, 4, 190, 7}};
    QVector<ReportRow> rows;
    for (int i = 0; i < 31; ++i) rows << Row(QStringLiteral("KW 10"), QString::number(i));
    rows << Row(QStringLiteral("KW 11"), QStringLiteral("a"))
         << Row(QStringLiteral("KW 11"), QStringLiteral("b"));
    const QVector<ReportPage> pages = LayOut(rows);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1].size(), 3);
    EXPECT_EQ(pages[1][0].kind, PlacedBand::Kind::Group);
    EXPECT_EQ(pages[1][0].row, 31);
}

}  // namespace

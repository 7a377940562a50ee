#include "vacation/absenceoverview.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <tuple>

#include "core/catalogue.h"
#include "core/colours.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "core/viewdate.h"
#include "support/pdfpages.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "vacation/forms/absenceoverviewform.h"
#include "vacation/forms/daylistform.h"
#include "vacation/vacationsession.h"
#include "vacation/yearappointmentschart.h"
#include "vacation/yearappointmentsimages.h"

namespace {

constexpr int kVacationColour = 0xFF0000;  // blue as 0xBBGGRR

AbsenceOverviewInput Input(const QStringList& keys, AbsenceYearKind kind = AbsenceYearKind::Vacation) {
    AbsenceOverviewInput in;
    in.kind = kind;
    in.kindName = kind == AbsenceYearKind::Sick ? QStringLiteral("Krank") : QStringLiteral("Urlaub");
    in.kindColour = kVacationColour;
    in.base.year = 2024;
    in.base.employees = keys;
    for (auto& day : in.base.weekPlanApplies) day = {true, true};
    in.figures = kind == AbsenceYearKind::Sick ? AbsenceFigureMode::SickOnly : AbsenceFigureMode::Accounts;
    in.rowAllowed.fill(true, keys.size());
    return in;
}

// The collection lists a day line once per entry of the letter, sorted.
QStringList Listed(QStringList dayLines, QChar letter) {
    QStringList listed;
    for (const QString& line : dayLines)
        for (int i = 0; i + 1 < line.size(); ++i)
            if ((line[i] == u'=' || line[i] == u'#') && line[i + 1] == letter) listed << line;
    listed.sort();
    return listed;
}

// The halves of a day after the month file's format alone: entries one after
// another, each a kind letter, from and to as four digits each, a description
// and "#". A whole day starts at x1:15 or lasts over 500 on the HHMM numbers;
// a half lies in the morning when it ends nearer to noon than it starts before it.
QString ModelHalves(const QString& line, QChar letter) {
    static const QRegularExpression entry(QStringLiteral("([^#])(\\d{4})(\\d{4})[^#]*#"));
    const QString value = line.mid(line.indexOf(u'=') + 1);
    bool morning = false, afternoon = false;
    for (qsizetype pos = 0;;) {
        const QRegularExpressionMatch e = entry.match(value, pos, QRegularExpression::NormalMatch,
                                                      QRegularExpression::AnchorAtOffsetMatchOption);
        if (!e.hasMatch()) break;
        pos = e.capturedEnd();
        if (e.captured(1) != QString(letter)) continue;
        const int from = e.captured(2).toInt(), to = e.captured(3).toInt();
        if (e.captured(2).endsWith(QLatin1String("115")) || to - from > 500)
            morning = afternoon = true;
        else if (to - 1200 < 1200 - from)
            morning = true;
        else
            afternoon = true;
    }
    return QString(morning ? QStringLiteral("M") : QString()) + (afternoon ? QStringLiteral("A") : QString());
}

// The halves the overview drew on the day: "M" morning, "A" afternoon.
QString DrawnHalves(const AbsenceOverview& o) {
    bool morning = false, afternoon = false;
    for (const OutputBar& bar : o.chart.outputBars) {
        morning = morning || bar.start == 0;
        afternoon = afternoon || bar.start + bar.width == 10;
    }
    return QString(morning ? QStringLiteral("M") : QString()) + (afternoon ? QStringLiteral("A") : QString());
}

}  // namespace

// Each day line alone in an overview of each kind: the count, the drawn halves
// and the model agree, and the count is half a day per drawn half.
TEST(AbsenceOverviewEntries, DayLinesCountAndDrawWhatTheirEntriesHold) {
    const struct {
        const char* line;
        const char* vacation;  // expected halves of "U": M morning, A afternoon
        const char* sick;      // and of "K"
    } cases[] = {
        {"20240319Lisa=B09001000Team=Urlaubsplanung#", "", ""},
        {"20240320E10=B14001500Info=Krankenkasse#", "", ""},
        {"20240315MAYER=U08001200#U08001200#", "M", ""},
        {"20240318KOCH=U08001000#U10001200#", "M", ""},
        {"20240321KOCH=U08001200#U13001700#", "MA", ""},
        {"20240322KOCH=U13001700#U14001800#", "A", ""},
        {"20240325KOCH=U01150130#U08001200#", "MA", ""},
        {"20240326KOCH=E08001200Plan=U01150130#", "", ""},
        {"20240327KOCH=E08001200Stand#U10001400Arzt=K#", "A", ""},
        {"20240328KOCH=U07001230#K13001700#", "MA", "A"},
        {"20240402MAYER=K08001200#K08001200#K13001700#", "", "MA"},
        {"20240403MAYER=U11151300#", "MA", ""},
        {"20240404MAYER=G08001200Urlaub=U#U13001300#", "A", ""},
        {"20240405MAYER=K08001200#U09001000#", "M", "M"},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        const QString key = line.mid(8, line.indexOf(u'=') - 8);
        for (const auto& [kind, letter, expected] : {std::tuple{AbsenceYearKind::Vacation, u'U', c.vacation},
                                                     std::tuple{AbsenceYearKind::Sick, u'K', c.sick}}) {
            const AbsenceOverview o = BuildAbsenceOverview(Input({key}, kind), {line});
            const QString drawn = DrawnHalves(o);
            EXPECT_EQ(drawn, QString::fromLatin1(expected)) << c.line << ' ' << char(letter);
            EXPECT_EQ(drawn, ModelHalves(line, letter)) << c.line << ' ' << char(letter);
            EXPECT_EQ(o.counts[0], 0.5 * drawn.size()) << c.line << ' ' << char(letter);
        }
    }

    // The sick list of the appointment with "=" in its description stays empty.
    AbsenceOverviewInput in = Input({"E10"}, AbsenceYearKind::Sick);
    const QStringList listed{"20240320E10=B14001500Info=Krankenkasse#"};
    const QStringList sick = SickDayListLines(BuildAbsenceOverview(in, listed), listed);
    EXPECT_EQ(sick.filter(QStringLiteral("20.03.")), QStringList());
    EXPECT_TRUE(sick.contains(QStringLiteral("E10                    0.0 Tage ")))
        << sick.join(u'|').toStdString();
}

TEST(AbsenceOverviewFigures, NameColumnTexts) {
    struct Case {
        AbsenceFigureMode mode;
        bool allowed;
        std::optional<double> total;
        double count;
        const char *haben, *ist, *rest;
    };
    const Case cases[] = {
        // The whole total, also past four places, and the rest from it.
        {AbsenceFigureMode::Accounts, true, 105.5, 3.0, "105.5", " 3.0", "102.5"},
        {AbsenceFigureMode::Accounts, true, -12.5, 0.5, "-12.5", " 0.5", "-13.0"},
        {AbsenceFigureMode::Accounts, true, 7.5, 0.0, " 7.5", " 0.0", " 7.5"},
        {AbsenceFigureMode::Accounts, true, std::nullopt, 2.0, " ??", " 2.0", " ??"},
        {AbsenceFigureMode::Accounts, false, 30.0, 2.0, "pw", " 2.0", "pw"},
        {AbsenceFigureMode::NoVacationRights, true, 30.0, 1.5, "kA", " 1.5", "kA"},
        {AbsenceFigureMode::SickOnly, true, 30.0, 4.0, "", " 4.0", ""},
    };
    for (const Case& c : cases) {
        const AbsenceRowFigures f = FiguresOfRow(c.mode, c.allowed, c.total, c.count);
        EXPECT_EQ(f.haben, QString::fromLatin1(c.haben)) << c.haben;
        EXPECT_EQ(f.ist, QString::fromLatin1(c.ist)) << c.haben;
        EXPECT_EQ(f.rest, QString::fromLatin1(c.rest)) << c.haben;
    }
    const StringList accounts{"MAYER=   12.0#    0.5#   93.0#", "KOCH=  -12.5#    0.0#    0.0#"};
    EXPECT_EQ(AccountTotalOf(accounts, "mayer"), 105.5);
    EXPECT_EQ(AccountTotalOf(accounts, "KOCH"), -12.5);
    EXPECT_EQ(AccountTotalOf(accounts, "BRAUN"), std::nullopt);
}

// A day is valued once over all its entries: two halves count 1.0 and both
// are drawn, a whole-day entry fills the cell; employees not shown are left out.
TEST(AbsenceOverviewEntries, DaysCountOnceAndBothHalvesAreDrawn) {
    const QStringList lines = Listed({"20240108A=U08001200#U13001700#", "20240109A=U01150130#",
                                      "20240110A=U13001700#", "20240111A=U10001400#", "20240112A=U08001200#",
                                      "20240110GONE=U01150130#", "20240115B=E08001200#U07001230#"},
                                     u'U');
    const AbsenceOverview o = BuildAbsenceOverview(Input({"A", "B"}), lines);
    EXPECT_EQ(o.counts, (QVector<double>{3.5, 1.0}));
    // 2024 begins on a Monday: 8 January is column 7, its cell at x 78 in the window.
    QVector<QPair<int, int>> monday8;
    for (const ScreenBar& bar : o.chart.screenBars)
        if (bar.x1 >= 78 && bar.x2 <= 86 && bar.y1 == 18) monday8.append({bar.x1, bar.x2});
    EXPECT_EQ(monday8, (QVector<QPair<int, int>>{{78, 82}, {82, 86}}));
    QVector<QPair<int, int>> halves;  // start and width in tenths, by day
    for (const OutputBar& bar : o.chart.outputBars)
        if (bar.row == 1) halves.append({bar.start, bar.width});
    EXPECT_EQ(halves, (QVector<QPair<int, int>>{{0, 5}, {5, 5}, {0, 10}, {5, 5}, {5, 5}, {0, 5}}));

    // Pixels of the window's chart: the lower half of the cell in the kind colour,
    // morning left and afternoon right; two holiday slots on one date leave the
    // later holidays yellow.
    AbsenceOverviewInput in = Input({"A", "B"});
    in.base.holidays = {{1, 5}, {1, 5}, {3, 10}};
    const AbsenceOverview withHolidays = BuildAbsenceOverview(in, lines);
    OverviewLook look;
    look.dayColumnWidth = kAbsenceDayColumnWidth;
    const QImage chart = DrawChartImage(withHolidays.chart, look);
    EXPECT_EQ(chart.size(), QSize(3780, 28 * 2 + 16));
    const QColor blue = ToQColor(kVacationColour);
    EXPECT_EQ(chart.pixelColor(79, 25), blue);
    EXPECT_EQ(chart.pixelColor(84, 25), blue);
    EXPECT_EQ(chart.pixelColor(79, 12), QColor(Qt::white));  // the upper half stays the day's cell
    // 10 January: the afternoon only.
    EXPECT_EQ(chart.pixelColor(8 + 10 * 9 + 1, 25), QColor(Qt::white));
    EXPECT_EQ(chart.pixelColor(8 + 10 * 9 + 6, 25), blue);
    const int may1 = withHolidays.chart.tables.Column(5, 1), oct3 = withHolidays.chart.tables.Column(10, 3);
    EXPECT_EQ(chart.pixelColor(8 + 10 * may1 + 2, 12), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(chart.pixelColor(8 + 10 * oct3 + 2, 12), QColor(0xFF, 0xFF, 0x00));
}

TEST(AbsenceOverviewSickList, LinesSumsAndEmployeesWithout) {
    AbsenceOverviewInput in = Input({"A", "B"}, AbsenceYearKind::Sick);
    in.base.names = {"Anna Mayer", "B"};
    const QStringList lines =
        Listed({"20240305A=K01150130#", "20240306A=K08001200#", "20240307OTHER=K01150130#"}, u'K');
    const AbsenceOverview o = BuildAbsenceOverview(in, lines);
    const QString dash = " ------------------------------";
    EXPECT_EQ(SickDayListLines(o, lines),
              (QStringList{"", "", " ------------------------------------", " Übersicht Krankheitstage 2024",
                           " ------------------------------------", "", dash,
                           "Anna Mayer             1.5 Tage ", "", " 05.03.    1.0", " 06.03.    0.5", "",
                           dash, "B                      0.0 Tage ", "", "", dash}));
}

TEST(AbsenceOverviewNames, PictureNames) {
    const QDateTime taken(QDate(2024, 3, 5), QTime(9, 7));
    EXPECT_EQ(AbsencePictureName(AbsenceYearKind::Vacation, 2024, taken),
              QStringLiteral("jahresübersicht-urlaub-2024_050320240907.jpg"));
    EXPECT_EQ(AbsencePictureName(AbsenceYearKind::Sick, 2023, taken),
              QStringLiteral("jahresübersicht-krank-2023_050320240907.jpg"));
}

// The printout blanks the weekend of the week that holds 1 January in the
// school-holiday band, the picture does not.
TEST(AbsenceOverviewOutputs, SchoolHolidayBandOfTheFirstWeek) {
    AbsenceOverviewInput in = Input({"A"});
    in.base.schoolHolidays = {"23.12.2023-06.01.2024"};
    const AbsenceOverview o = BuildAbsenceOverview(in, {});
    const QDateTime taken(QDate(2024, 3, 5), QTime(9, 7));
    auto sample = [&](YearChartOutput output, int x, int y) {
        QImage part(40, 40, QImage::Format_RGB32);
        part.fill(Qt::white);
        QPainter p(&part);
        p.translate(-(x - 20), -(y - 20));
        DrawYearChart(p, output, o.chart, taken);
        p.end();
        return part.pixelColor(20, 20);
    };
    const QColor blue(0, 0, 255), white(Qt::white);
    // Printout: Friday 5 January at x 1560 + 48 * 4, Saturday 6 January at 1560 + 48 * 5.
    EXPECT_EQ(sample(YearChartOutput::Printout, 1560 + 48 * 4 + 20, 710), blue);
    EXPECT_EQ(sample(YearChartOutput::Printout, 1560 + 48 * 5 + 20, 710), white);
    EXPECT_EQ(sample(YearChartOutput::Printout, 1560 - 1, 710), blue);  // a unit left of 1 January
    // Picture: Saturday 6 January at 360 + 24 * 5.
    EXPECT_EQ(sample(YearChartOutput::Picture, 360 + 24 * 5 + 8, 152), blue);
}

namespace {
class AbsenceOverviewWindow : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        session().view.shownYear = 2024;
        BuildCatalogue(session());
        session().folderSettings.KindNames = StringList{"E", "I", "S", "G", "Urlaub", "Krank"};
        QStringList keys;
        for (int i = 1; i <= 10; ++i) keys << QStringLiteral("MA%1").arg(i);
        session().employeeLists.shownEmployees = StringList(keys);
        WriteDataFile("dv202403.vld", {"20240305MA1=K01150130#U08001200#", "20240306MA1=K08001200#"});
    }
};
}  // namespace

TEST_F(AbsenceOverviewWindow, NoticePrintoutPictureAndSickList) {
    TUeJahrForm form(session());
    TUrlEinzelUeForm list(session());
    form.listWindow = &list;
    form.shownKind = AbsenceYearKind::Sick;
    form.FormShow();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("  Jahresübersicht Krank"));
    EXPECT_FALSE(form.ExportListeKrankBtn->isHidden());
    EXPECT_EQ(form.TerImage->size(), QSize(3780, 28 * 10 + 16));
    EXPECT_EQ(session().vacation.absenceOverview.counts[0], 1.5);

    messages.Answer(0);
    form.DruckenBtnClick();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].kind, 20);
    EXPECT_TRUE(
        messages.Shown()[0].text.contains(QStringLiteral("Breite\tmind. 845 mm\nHöhe\tmind. 106 mm")));

    const QString pdf = dataFolder + "urlaub.pdf";
    QPrinter printer(QPrinter::HighResolution);
    form.SetUpPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    form.PrintOverviewTo(printer);
    const PdfFacts facts = ReadPdfFacts(pdf);
    EXPECT_EQ(facts.pages, 1);
    EXPECT_NEAR(facts.pageSize.width(), 845 / 25.4 * 72, 1.0);
    EXPECT_NEAR(facts.pageSize.height(), 106 / 25.4 * 72, 1.0);

    messages.Clear();
    QString proposed;
    {
        ScopedModalHook hook([&](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            proposed = QFileInfo(files.selectedFiles().value(0)).fileName();
            files.selectFile(dataFolder + proposed);
            QMetaObject::invokeMethod(&files, "accept", Qt::DirectConnection);
        });
        form.JpgDateiBtnClick();
    }
    EXPECT_EQ(proposed, QStringLiteral("jahresübersicht-krank-2024_120320241030.jpg"));
    EXPECT_EQ(messages.Texts(), QStringList{"Grafikdatei wurde gespeichert"});
    EXPECT_EQ(QImageReader(dataFolder + proposed).size(), QSize(9496, 864));

    QString listed;
    {
        ScopedModalHook hook([&](QDialog& dialog) {
            if (auto* w = qobject_cast<TUrlEinzelUeForm*>(&dialog))
                listed = w->UrlEinzelUeREdit->toPlainText();
        });
        form.ExportListeKrankBtnClick();
    }
    EXPECT_TRUE(listed.contains(
        QStringLiteral("\nMA1                    1.5 Tage \n\n 05.03.    1.0\n 06.03.    0.5\n")))
        << listed.toStdString();

    // Without a shown employee there is no list.
    session().employeeLists.shownEmployees = StringList{};
    form.FormShow();
    messages.Clear();
    form.ExportListeKrankBtnClick();
    EXPECT_EQ(messages.Texts(), QStringList{"Keine Krankheitstage vorhanden"});
}

// An account file that cannot be read counts as missing: every total reads " ??".
// Each kind's printout is named on its own (the print dialog offers the name
// as the file name), so that saving both as files keeps both.
TEST_F(AbsenceOverviewWindow, EachKindsPrintoutHasANameOfItsOwn) {
    TUeJahrForm form(session());
    for (const auto& [kind, name] : {std::pair{AbsenceYearKind::Vacation, "velorin_urlaub_2024"},
                                     std::pair{AbsenceYearKind::Sick, "velorin_krank_2024"}}) {
        form.shownKind = kind;
        form.FormShow();
        QPrinter printer(QPrinter::HighResolution);
        form.SetUpPrinter(printer);
        EXPECT_EQ(printer.docName(), QString::fromLatin1(name));
    }
}

TEST_F(AbsenceOverviewWindow, UnreadableAccountFileReadsAsMissing) {
    session().folderSettings.vacationInYearOverview = true;
    QFile damaged(DataPath("dvurl2024.vld"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("MA1=\xff\xfe   1.0#    0.0#   30.0#\r\n");
    damaged.close();
    const AbsenceOverviewInput in = ShownAbsenceOverviewInput(session(), AbsenceYearKind::Vacation);
    EXPECT_FALSE(in.accounts.has_value());
    const AbsenceOverview o = BuildAbsenceOverview(in, {});
    for (const AbsenceRowFigures& f : o.rowFigures)
        if (f.haben != QStringLiteral("pw")) EXPECT_EQ(f.haben, QStringLiteral(" ??"));
}

#include "vacation/yearappointments.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <algorithm>

#include "core/colours.h"
#include "core/employeelists.h"
#include "core/forms/modal.h"
#include "core/viewdate.h"
#include "recurring/recurringstore.h"
#include "support/pdfpages.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "vacation/bandedjpeg.h"
#include "vacation/forms/yearappointmentsform.h"
#include "vacation/vacationsession.h"
#include "vacation/yearappointmentschart.h"
#include "vacation/yearappointmentsimages.h"

namespace {

constexpr int kRed = 0x0000FF;       // kind E
constexpr int kBlueKind = 0xFF0000;  // kind U

BarSettings Settings(int from = 800, int to = 1600) {
    BarSettings s;
    s.viewHoursFrom = from;
    s.viewHoursTo = to;
    s.kindColours.fill(Colour::Silver);
    s.kindColours[0] = kRed;
    s.kindColours[4] = kBlueKind;
    return s;
}

WeekPlanApplication AllApply() {
    WeekPlanApplication a;
    for (auto& day : a) day = {true, true};
    return a;
}

// 2024 begins on a Monday: row 2, 3 January has its cell at x 32 .. 41, its row ends at y 56.
const YearTables& Tables2024() {
    static const YearTables tables = LayOutYear(2024, {});
    return tables;
}

DayBars Bars(const QStringList& items, const BarSettings& settings = Settings()) {
    QStringList sorted = items;
    sorted.sort();
    return AddDayBars(sorted, 2, 1, 3, Tables2024(), settings);
}

}  // namespace

TEST(YearAppointmentBars, StacksHalvesAndMarks) {
    // Seven morning items: five stacked bars, then only the overflow mark above them.
    QStringList seven;
    for (int i = 0; i < 7; ++i) seven << QString::asprintf("07%2.2i0800---E", i);
    const DayBars morning = Bars(seven);
    ASSERT_EQ(morning.screen.size(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(morning.screen[i], (ScreenBar{32, 36, 52 - 4 * i, 56 - 4 * i, kRed, false}));
    EXPECT_EQ(morning.screen[5], (ScreenBar{33, 34, 33, 36, Colour::Black, false}));
    ASSERT_EQ(morning.output.size(), 6);
    EXPECT_EQ(morning.output[4], (OutputBar{1, 3, 0, 5, 2, 16, kRed, OutputBarType::Bar}));
    EXPECT_EQ(morning.output[5].type, OutputBarType::Overflow);
    EXPECT_EQ(morning.output[5].start, 0);

    // A whole-day item takes a level of both halves.
    const DayBars whole = Bars({"08001600---E", "09001000---E", "13001500---E"});
    ASSERT_EQ(whole.screen.size(), 3);
    EXPECT_EQ(whole.screen[0], (ScreenBar{32, 42, 52, 56, kRed, false}));
    EXPECT_EQ(whole.screen[1], (ScreenBar{32, 36, 48, 52, kRed, false}));
    EXPECT_EQ(whole.screen[2], (ScreenBar{38, 42, 48, 52, kRed, false}));
    EXPECT_EQ(whole.output[0], (OutputBar{1, 3, 0, 10, 2, 0, kRed, OutputBarType::Bar}));
    EXPECT_EQ(whole.output[2], (OutputBar{1, 3, 5, 5, 2, 4, kRed, OutputBarType::Bar}));

    // The all-day marker spans the display hours.
    EXPECT_EQ(Bars({"01150130---U"}).screen, (QVector<ScreenBar>{{32, 42, 52, 56, kBlueKind, false}}));
    EXPECT_EQ(Bars({"01150130---U"}, Settings(1100, 1400)).screen,
              (QVector<ScreenBar>{{38, 42, 52, 56, kBlueKind, false}}));
    EXPECT_EQ(Bars({"01150130---U"}, Settings(1100, 1400)).output[0].start, 5);

    // Recurring items: a mark on the bar, black on the green of an unknown letter in the window.
    const DayBars unknown = Bars({"08000900W10ZTreffen"});
    ASSERT_EQ(unknown.screen.size(), 2);
    EXPECT_EQ(unknown.screen[0].colour, Colour::Lime);
    EXPECT_EQ(unknown.screen[1], (ScreenBar{34, 35, 53, 55, Colour::Black, true}));
    EXPECT_EQ(unknown.output[1].type, OutputBarType::RecurringMark);
    EXPECT_EQ(Bars({"13001500W10ETeam"}).screen[1], (ScreenBar{40, 41, 53, 55, Colour::White, true}));
}

TEST(YearAppointmentBars, RecordRectanglesOfBothOutputs) {
    struct Case {
        YearChartOutput output;
        OutputBar bar;
        QRect expected;  // x1, y1, width, height
    };
    // Row 2, 3 January 2024: printout L = 1656, top = 908; picture L = 408, top = 284.
    const Case cases[] = {
        {YearChartOutput::Printout, {1, 3, 0, 5, 2, 0, kRed, OutputBarType::Bar}, QRect(1657, 1030, 17, 24)},
        {YearChartOutput::Printout, {1, 3, 5, 5, 2, 0, kRed, OutputBarType::Bar}, QRect(1677, 1030, 17, 24)},
        {YearChartOutput::Printout, {1, 3, 0, 10, 2, 8, kRed, OutputBarType::Bar}, QRect(1657, 974, 37, 24)},
        {YearChartOutput::Printout,
         {1, 3, 0, 5, 2, 0, 0, OutputBarType::RecurringMark},
         QRect(1664, 1035, 3, 14)},
        {YearChartOutput::Printout, {1, 3, 5, 5, 2, 0, 0, OutputBarType::Overflow}, QRect(1683, 900, 4, 16)},
        {YearChartOutput::Picture, {1, 3, 0, 10, 2, 0, kRed, OutputBarType::Bar}, QRect(409, 324, 14, 8)},
        {YearChartOutput::Picture, {1, 3, 0, 5, 2, 0, kRed, OutputBarType::Bar}, QRect(409, 324, 7, 8)},
        {YearChartOutput::Picture, {1, 3, 5, 5, 2, 4, kRed, OutputBarType::Bar}, QRect(416, 316, 7, 8)},
        {YearChartOutput::Picture,
         {1, 3, 0, 10, 2, 0, 0, OutputBarType::RecurringMark},
         QRect(413, 326, 6, 4)},
        {YearChartOutput::Picture, {1, 3, 5, 5, 2, 0, 0, OutputBarType::Overflow}, QRect(418, 288, 3, 4)},
    };
    for (const Case& c : cases) {
        const QRect r = OutputBarRect(c.output, Tables2024(), c.bar);
        EXPECT_EQ(r, c.expected) << "start " << c.bar.start << " width " << c.bar.width << " type "
                                 << int(c.bar.type) << ": " << r.x() << "," << r.y() << " " << r.width()
                                 << "x" << r.height();
    }
}

TEST(YearAppointmentTables, StripLabelsAndWeeks) {
    // 1 January on a Monday: the first label is the first week, none left of it.
    const QVector<WeekRangeLabel> monday = WeekRangeLabelsOf(LayOutYear(2024, {}));
    EXPECT_EQ(monday[0].x, 14);
    EXPECT_EQ(monday[0].Text(), QStringLiteral("1.-5."));
    // On a Tuesday: the week from 31 December stands at x 18.
    const QVector<WeekRangeLabel> tuesday = WeekRangeLabelsOf(LayOutYear(2019, {}));
    EXPECT_EQ(tuesday[0].x, 18);
    EXPECT_EQ(tuesday[0].Text(), QStringLiteral("31.-4."));
    EXPECT_EQ(tuesday[0].PaddedText(), QStringLiteral("31.-04."));
    EXPECT_EQ(tuesday.size(), 53);
    // A leap year from a Sunday has 54 weeks in the strip.
    EXPECT_EQ(WeekRangeLabelsOf(LayOutYear(2012, {})).size(), 54);

    // January's first row in week 53: the labels after it count from 1.
    const WeekNumberStrip weeks2021 = StripWeekNumbers(LayOutYear(2021, {}), WeekNumberUse::Outputs);
    EXPECT_EQ(weeks2021.labels[0].number, 53);
    EXPECT_EQ(weeks2021.labels[1].number, 1);
    EXPECT_EQ(weeks2021.labels[1].slot, 1);
    // The outputs never show December's sixth row; the window shows it while it lies in the year.
    const YearTables y2018 = LayOutYear(2018, {});
    const WeekNumberStrip outputs = StripWeekNumbers(y2018, WeekNumberUse::Outputs);
    const WeekNumberStrip window = StripWeekNumbers(y2018, WeekNumberUse::Window);
    EXPECT_EQ(outputs.labels.back().number, y2018.decemberWeekNumbers[4]);
    EXPECT_EQ(window.labels.size(), outputs.labels.size() + 1);
    EXPECT_EQ(window.labels.back().number, 1);  // Monday 31 December 2018 is week 1 of 2019

    // School holidays clamped to the year; a period across the whole year is not drawn.
    EXPECT_EQ(
        SchoolHolidaySpans({"20.12.2023-06.01.2024", "24.07.2024-03.09.2024", "01.07.2023-30.09.2025"}, 2024),
        (QVector<DaySpan>{{1, 1, 1, 6}, {7, 24, 9, 3}}));

    // Holidays as sorted columns, each once.
    const YearTables holidays = LayOutYear(2024, {{25, 12}, {1, 1}, {1, 1}, {0, 0}});
    EXPECT_EQ(holidays.holidayColumns, (QVector<int>{0, 359}));
}

TEST(YearAppointmentTables, CellsFollowTheWeekPlan) {
    WeekPlanApplication noWeekend = AllApply();
    noWeekend[5] = {false, false};
    struct Case {
        QChar code;
        int weekday;
        bool holiday;
        int start, end;
        CellKind kind;
    };
    const Case cases[] = {
        {u'1', 0, false, 0, 10, CellKind::Working}, {u'2', 0, false, 0, 5, CellKind::Working},
        {u'3', 0, false, 5, 10, CellKind::Working}, {u'4', 0, false, 0, 10, CellKind::Free},
        {u'2', 0, true, 0, 5, CellKind::Holiday},   {u'3', 5, false, 0, 10, CellKind::Free},
        {u'4', 5, true, 0, 10, CellKind::Holiday},
    };
    for (const Case& c : cases) {
        const DayCell cell = CellOf(c.code, c.weekday, c.holiday, noWeekend);
        EXPECT_EQ(cell.start, c.start) << c.code.toLatin1() << c.weekday;
        EXPECT_EQ(cell.end, c.end) << c.code.toLatin1() << c.weekday;
        EXPECT_EQ(cell.kind, c.kind) << c.code.toLatin1() << c.weekday;
    }
}

TEST(YearAppointmentNotice, PaperAndText) {
    EXPECT_EQ(PlotterPaperFor(20).widthMm, 845);
    EXPECT_EQ(PlotterPaperFor(20).heightMm, 176);
    EXPECT_EQ(PlotterPaperFor(300).heightMm, 2143);
    EXPECT_TRUE(PlotterNoticeText(PlotterPaperFor(20))
                    .contains(QStringLiteral("Breite\tmind. 845 mm\nHöhe\tmind. 176 mm")));
    EXPECT_EQ(YearAppointmentsPictureName(2024, QDateTime(QDate(2024, 3, 5), QTime(9, 7))),
              QStringLiteral("jahresübersicht-termine-2024_050320240907.jpg"));
}

namespace {

class YearAppointments : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        session().view.shownYear = 2024;
    }
    YearAppointmentsInput Input(int employees) {
        YearAppointmentsInput in;
        in.year = 2024;
        for (int i = 0; i < employees; ++i) in.employees << QString::asprintf("MA%i", i + 1);
        in.holidays = {{1, 1}};
        in.weekPlanApplies = AllApply();
        in.bars = Settings();
        return in;
    }
    // Row 1 has a morning on 3 January; row 2 works only Monday mornings; row 3 every weekday.
    YearAppointmentsOverview ThreeRows() {
        WriteDataFile("dv202401.vld", {"20240103MA1=E08000900Kunde#"});
        YearAppointmentsInput in = Input(3);
        in.weekPlanList = StringList{QStringLiteral("MA2=2111144")};
        in.names = {QStringLiteral("Anna Mayer"), QStringLiteral("Bernd Koch"), QStringLiteral("Carla Roth")};
        in.schoolHolidays = {QStringLiteral("20.12.2023-06.01.2024")};
        return BuildYearAppointments(session(), in);
    }
};

// JPEG blurs sharp edges and colours a little.
bool Near(QRgb pixel, int r, int g, int b) {
    return std::abs(qRed(pixel) - r) < 80 && std::abs(qGreen(pixel) - g) < 80 &&
           std::abs(qBlue(pixel) - b) < 80;
}
bool Dark(QRgb pixel) {
    return qGray(pixel) < 128;
}

}  // namespace

TEST_F(YearAppointments, MonthFilesAreReadOnceAndAnUnreadableOneReportsOnce) {
    QDir().mkpath(DataPath("dv202403.vld"));  // a folder in the file's place cannot be read
    WriteDataFile("dv202401.vld",
                  {"20240108MA7=E08000900Kunde#I13001400Termin#", "20240108MA70=E08000900x#"});
    session().recurring.store.RecurringList =
        StringList{QStringLiteral("MA2=W100101202431122024E07300800Runde#")};

    const YearAppointmentsOverview o = BuildYearAppointments(session(), Input(30));

    EXPECT_EQ(o.monthFileReads, 12);
    ASSERT_EQ(o.unreadMonths.size(), 1u);
    EXPECT_TRUE(RefusalText(o.unreadMonths[0]).endsWith("[Err15a]"));
    EXPECT_TRUE(messages.Texts().isEmpty());
    auto count = [&](int row, OutputBarType type) {
        return std::count_if(o.outputBars.begin(), o.outputBars.end(),
                             [&](const OutputBar& b) { return b.row == row && b.type == type; });
    };
    EXPECT_EQ(count(7, OutputBarType::Bar), 2);  // one-time items of the day's line
    // The weekly rule falls on every Monday of the year, March (unreadable) included.
    EXPECT_EQ(count(2, OutputBarType::Bar), 53);
    EXPECT_EQ(count(2, OutputBarType::RecurringMark), 53);
    EXPECT_EQ(count(1, OutputBarType::Bar), 0);
}

TEST_F(YearAppointments, NoAndManyEmployeesDraw) {
    const YearAppointmentsOverview none = BuildYearAppointments(session(), Input(0));
    OverviewLook look;
    EXPECT_EQ(DrawChartImage(none, look).size(), QSize(4536, 16));
    EXPECT_EQ(DrawNameImage(none, look).size(), QSize(196, 16));
    EXPECT_EQ(DrawStripImage(none, look).size(), QSize(4536, 100));
    const QString path = dataFolder + "leer.jpg";
    EXPECT_EQ(ExportYearAppointmentsPicture(path, none, fixedNow), PictureExport::Saved);
    EXPECT_EQ(QImageReader(path).size(), QSize(9496, 264));

    WriteDataFile("dv202412.vld", {"20241230MA301=E08000900Kunde#"});
    const YearAppointmentsOverview many = BuildYearAppointments(session(), Input(301));
    ASSERT_EQ(many.weekPlanCodes.size(), 301);
    EXPECT_EQ(many.weekPlanCodes[300], kDefaultWeekPlanCode);
    const QImage chart = DrawChartImage(many, look);
    EXPECT_EQ(chart.size(), QSize(4536, 28 * 301 + 16));
    // The last row's bar: 30 December is column 364.
    EXPECT_EQ(chart.pixel(12 * 364 + 9, 28 * 301 - 2), QColor(0xFF, 0, 0).rgb());
    const QSize size = YearChartSize(YearChartOutput::Picture, 301);
    const QImage lastBand = DrawPictureBand(size, size.height() - 100, 100, [&](QPainter& p) {
        DrawYearChart(p, YearChartOutput::Picture, many, fixedNow);
    });
    // Bar of row 301 at 30 December: L = 360 + 24 * 364, top = 60 * 300 + 224.
    EXPECT_EQ(lastBand.pixel(360 + 24 * 364 + 3, 60 * 300 + 224 + 44 - (size.height() - 100)),
              QColor(0xFF, 0, 0).rgb());
}

TEST_F(YearAppointments, PictureDrawnInBandsEqualsTheWholeOne) {
    const YearAppointmentsOverview o = ThreeRows();
    const QSize size = YearChartSize(YearChartOutput::Picture, 3);
    const PictureDrawing draw = [&](QPainter& p) { DrawYearChart(p, YearChartOutput::Picture, o, fixedNow); };
    const QImage whole = DrawPictureBand(size, 0, size.height(), draw);
    QImage banded(size, QImage::Format_RGB888);
    QPainter joiner(&banded);
    for (int top = 0; top < size.height(); top += 100)
        joiner.drawImage(0, top, DrawPictureBand(size, top, std::min(100, size.height() - top), draw));
    joiner.end();
    EXPECT_TRUE(whole == banded);
}

TEST_F(YearAppointments, PictureFileHoldsTheChart) {
    const YearAppointmentsOverview o = ThreeRows();
    const QString path = dataFolder + "bild.jpg";
    const PictureExport saved = ExportYearAppointmentsPicture(path, o, fixedNow);
    EXPECT_EQ(saved, PictureExport::Saved);
    EXPECT_EQ(PictureExportText(saved), "Grafikdatei wurde gespeichert");
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage picture = reader.read();
    ASSERT_EQ(picture.size(), QSize(9496, 444));
    EXPECT_TRUE(Near(picture.pixel(412, 268), 255, 0, 0));      // row 1, 3 January, morning bar
    EXPECT_TRUE(Near(picture.pixel(368, 250), 255, 255, 0));    // 1 January, holiday
    EXPECT_TRUE(Near(picture.pixel(531, 310), 255, 255, 255));  // row 2, Monday 8 January, morning
    EXPECT_TRUE(Dark(picture.pixel(535, 310)));                 // its half cell ends here
    EXPECT_TRUE(Near(picture.pixel(543, 310), 255, 255, 255));  // the free afternoon has no frame
    EXPECT_TRUE(Dark(picture.pixel(543, 370)));                 // row 3's whole cell has
    EXPECT_TRUE(Near(picture.pixel(400, 152), 0, 0, 255));      // school holidays into January
}

TEST_F(YearAppointments, AFailedSaveKeepsTheOlderFile) {
    const YearAppointmentsOverview o = ThreeRows();
    // A name so long that no file of a longer name can be made beside it, and a
    // folder without write rights: the new picture cannot be written.
    const QString folder = dataFolder + "nur_lesen/";
    QDir().mkpath(folder);
    const QString path = folder + QString(250, u'b') + ".jpg";
    {
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older picture");
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);

    const PictureExport failed = ExportYearAppointmentsPicture(path, o, fixedNow);

    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(failed, PictureExport::Failed);
    EXPECT_EQ(PictureExportText(failed), "Fehler beim Speichern der Grafikdatei");
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older picture"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(YearAppointments, WindowPrintsAndSavesTheChart) {
    WriteDataFile("dv202401.vld", {"20240103MA1=E08000900Kunde#"});
    session().employeeLists.shownEmployees = StringList{QStringLiteral("MA1"), QStringLiteral("MA2")};
    session().employeeLists.longNames = StringList{QStringLiteral("MA1=Anna Mayer")};
    TJahrTermForm form(session(), nullptr);
    form.FormShow();
    const YearAppointmentsOverview& o = session().vacation.yearAppointments;
    ASSERT_EQ(o.RowCount(), 2);
    EXPECT_EQ(o.names, (QStringList{"Anna Mayer", "MA2"}));
    EXPECT_EQ(form.TerImage->size(), QSize(4536, 28 * 2 + 16));
    // The scroll bar moves the chart and the strip together.
    form.HorzScrollBar->setValue(100);
    EXPECT_EQ(form.TerImage->x(), form.TerPanel->width() - 4536);
    EXPECT_EQ(form.KalImage->x(), form.TerImage->x());

    // "Abbrechen" on the plotter notice prints nothing.
    messages.Answer(0);
    form.DruckenBtnClick();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].kind, 20);
    EXPECT_TRUE(messages.Shown()[0].text.contains(QStringLiteral("Höhe\tmind. 50 mm")));

    // The printout on the notice's paper, into a PDF file.
    const QString pdf = dataFolder + "termine.pdf";
    QPrinter printer(QPrinter::HighResolution);
    form.SetUpPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    EXPECT_EQ(printer.docName(), QStringLiteral("velorin_termine_2024"));
    form.PrintOverviewTo(printer);
    const PdfFacts facts = ReadPdfFacts(pdf);
    EXPECT_NEAR(facts.pageSize.width(), 845 / 25.4 * 72, 1.0);
    EXPECT_NEAR(facts.pageSize.height(), 50 / 25.4 * 72, 1.0);
    EXPECT_EQ(facts.pages, 1);

    // The picture under the proposed name, in the folder the dialog was left in.
    messages.Clear();
    QString proposed;
    {
        ScopedModalHook hook([&](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            proposed = QFileInfo(files.selectedFiles().value(0)).fileName();
            files.setDirectory(dataFolder);
            files.selectFile(dataFolder + proposed);
            QMetaObject::invokeMethod(&files, "accept", Qt::DirectConnection);
        });
        form.JpgDateiBtnClick();
    }
    EXPECT_EQ(proposed, QStringLiteral("jahresübersicht-termine-2024_120320241030.jpg"));
    EXPECT_EQ(messages.Texts(), QStringList{"Grafikdatei wurde gespeichert"});
    EXPECT_EQ(QImageReader(dataFolder + proposed).size(), QSize(9496, 384));
}

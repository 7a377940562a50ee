// The month overview window and the print preview as the user reaches them.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include "core/mainstate.h"
#include "core/viewdate.h"
#include "planner/displaylist.h"
#include "planner/plannerstate.h"
#include "printing/forms/monthoverviewform.h"
#include "printing/forms/printpreviewform.h"
#include "printing/printingsession.h"
#include "staff/passwords.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

class PrintingForms : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        View().shownYear = 2024;
        View().shownMonth = 3;
        Planner().ZeigMonatSText = QStringLiteral("März");
        PasswordPrompt().passwordLines = StringList{QStringLiteral("LN=mivo")};
        Main().LongNames = StringList{QStringLiteral("LN=Lager Nord 2")};
    }
    QString PdfInfo(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static void ToPdf(QPrinter& printer, const QString& path) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }
};

TEST_F(PrintingForms, MonthOverviewShowsTheEmployeesMonthAndPrintsIt) {
    Main().MonthEntries = StringList{QStringLiteral("20240305LN=E08000900Kunde#"),
                                     QStringLiteral("20240305LNX=E10001100Fremd#")};
    View().currentEmployeeKey = QStringLiteral("LN");
    TMonatDruckForm form(nullptr);
    form.FormShow();
    EXPECT_EQ(form.ZeigMonatJahrSText->text(), QStringLiteral("März 2024"));
    EXPECT_EQ(form.StaticText6->text(), QStringLiteral("Lager Nord 2"));
    EXPECT_TRUE(form.PrintBtn->isEnabled());
    EXPECT_TRUE(form.ExportPdfBtn->isEnabled());
    const QStringList& list = ActivePrintingSession().monthList;
    EXPECT_TRUE(list.contains(QStringLiteral("05.03. Di u08:00 - 09:00-E Kunde")));
    EXPECT_TRUE(list.filter(QStringLiteral("Fremd")).isEmpty());
    EXPECT_EQ(form.ReportRowCount, 1 + 3 * 5);

    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dataFolder + "monat.pdf";
    ToPdf(printer, pdf);
    form.PrintMonthTo(printer);
    EXPECT_TRUE(PdfInfo(pdf).contains(QRegularExpression(QStringLiteral("Title:\\s+velorin\\n"))));

    // An employee without appointments: nothing to print.
    View().currentEmployeeKey = QStringLiteral("AB");
    form.FormShow();
    EXPECT_TRUE(ActivePrintingSession().monthList.isEmpty());
    EXPECT_FALSE(form.PrintBtn->isEnabled());
    EXPECT_FALSE(form.ExportPdfBtn->isEnabled());
}

TEST_F(PrintingForms, PreviewPrintsTheRecordedPageAsVelorin) {
    RecordDisplayList([] {
        RecordStep('f', 40, 250, 200, 270, 999, 999, QStringLiteral("Lager Nord 2"));
        RecordStep('c', 300, 230, 17, 0, 999, 999, QStringLiteral("nnn"));
    });
    TUeDruckForm form(nullptr);
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dataFolder + "vorschau.pdf";
    ToPdf(printer, pdf);
    form.PrintPageTo(printer);
    EXPECT_TRUE(PdfInfo(pdf).contains(QRegularExpression(QStringLiteral("Title:\\s+velorin\\n"))));
    EXPECT_TRUE(PdfInfo(pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    // The page is the window's client area without its buttons.
    const QImage page = form.PageImage();
    EXPECT_EQ(page.size(), form.size());
}

}  // namespace

/*
 * Checks the picture of an employee's month by its size and by single pixels, and the files that
 * are written with it. The fixture builds the same May inputs for each test, which then varies the
 * month lines, the month or the password list. Drawing is tested directly through
 * DrawEmployeeMonthImage; saving, file names and the report of a failure go through
 * RenderEmployeeMonthImages.
 */
#include "website/employeemonthimage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "planner/viewinputs.h"
#include "support/testenv.h"

namespace {
class EmployeeMonthImageTest : public VelorinTest {
  protected:
    // The lines are the one thing a caller chooses; the rest is fixed. The umlaut in the key
    // matters, since the file names must spell it out as "Mueller".
    EmployeeMonthInputs Inputs(const QStringList& lines) {
        EmployeeMonthInputs in;
        in.key = "Müller";
        in.displayName = "Hans Müller";
        in.year = 2024;
        in.month = 5;
        in.monthCaption = "Mai";
        in.monthList = lines;
        // Red sits in the low byte here, the reverse of QRgb: 0x0000FF is expected as (255, 0, 0)
        // in the drawn row.
        in.kindColours.fill(0x0000FF);  // red
        in.kindTextColours.fill(0xFFFFFF);
        for (int i = 1; i <= 12; ++i) in.kindNames << QString("Art%1").arg(i);
        return in;
    }
};
bool Near(QRgb p, QColor c) {
    // Adds up the differences of the channels: grey 0x80 against 0x88 gives 3 * 8 = 24 and passes,
    // against 0x90 gives 48 and fails.
    return std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green()) + std::abs(qBlue(p) - c.blue()) < 40;
}
}  // namespace

TEST_F(EmployeeMonthImageTest, SizesRowsAndKinds) {
    EXPECT_EQ(DrawEmployeeMonthImage(session(), Inputs({})).size(), QSize(330, 400));
    QStringList ten;
    ten << "29.04.  KW 18";
    for (int i = 0; i < 9; ++i) ten << QString("0%1.05. Mi u08:00 - 09:00-E Termin").arg(i + 1);
    // Index 0 is the week line, so index 2 is the second appointment, whose row top is 115 + 20 =
    // 135.
    ten[2] = "02.05. Do u08:00 - 09:00-M Fremd";
    const QImage image = DrawEmployeeMonthImage(session(), Inputs(ten));
    EXPECT_EQ(image.size(), QSize(780, 615));
    // The week line's row top is 75: its separator at 125; the next line's top is 115.
    EXPECT_TRUE(Near(image.pixel(400, 125), QColor(0x80, 0x80, 0x80)));
    EXPECT_TRUE(Near(image.pixel(400, 124), QColor(255, 255, 255)));
    // Samples 58 below the row top: y = 173 for the first appointment and 193 for the second.
    EXPECT_TRUE(Near(image.pixel(100, 115 + 58), QColor(255, 0, 0)));       // kind E in its colour
    EXPECT_TRUE(Near(image.pixel(100, 115 + 20 + 58), QColor(0, 255, 0)));  // "M" has no loaded name: lime
}

TEST_F(EmployeeMonthImageTest, SavedUnderTheWebNameOrReportedWhenTheFolderCannotBeMade) {
    SiteContext site;
    site.root = tempRoot.path() + "/rararidova";
    QDir().mkpath(site.root);
    site.period = ComputeWebPeriod(2024, 5, 0, 0);
    QStringList told;  // the run's tell: its log
    site.tell = [&told](const Refusal& refusal) { told << RefusalText(refusal); };
    const SiteWriteResult r =
        RenderEmployeeMonthImages(session(), site, Inputs({"02.05. Do u08:00 - 09:00-E x"}), 1);
    // The order counts too: picture, choice page, then the page around the picture.
    EXPECT_EQ(r.written, QStringList({"dir_2024_05/x2024_05_monatue_Mueller.jpg",
                                      "dir_2024_05/x2024_05_monatue_Mueller_kt.html",
                                      "dir_2024_05/x2024_05_monatue_Mueller.html"}));
    EXPECT_EQ(QImage(site.root + "/dir_2024_05/x2024_05_monatue_Mueller.jpg").size(), QSize(780, 399));

    site.period = ComputeWebPeriod(2024, 6, 0, 0);
    // The temporary QFile creates an empty file and closes it at the end of the statement. With
    // the name taken, the folder cannot be created.
    QFile(site.root + "/dir_2024_06").open(QIODevice::WriteOnly);  // a file in the folder's place
    EmployeeMonthInputs june = Inputs({});
    june.month = 6;
    const SiteWriteResult failed = RenderEmployeeMonthImages(session(), site, june, 1);
    EXPECT_TRUE(failed.written.isEmpty());
    EXPECT_EQ(told.value(0), "Ordner dir_... konnte nicht angelegt werden (1002)!");
}

#include "session/session.h"
#include "staff/passwords.h"

namespace {
int DarkPixels(const QImage& image, const QRect& box) {
    int dark = 0;
    // bottom() and right() of a QRect still belong to it, hence <=: a box of height 16 from 125
    // ends at 140. It must lie within the image.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}
}  // namespace

TEST_F(EmployeeMonthImageTest, PrivateDescriptionAndItsLinesHideForAnEmployeeWithPassword) {
    const QStringList lines{"02.05. Do u08:00 - 09:00-E ~Arzt",
                            "02.05. Do u08:00e0509:00-E Praxis Dr. Kranich"};
    // The boxes cover the text column of the second and the first row, 20 pixels apart: y = 125
    // and y = 105.
    const QRect continuation(308, 75 + 50, 422, 16);
    const QRect description(308, 55 + 50, 422, 16);
    const QImage hidden =
        DrawEmployeeMonthImage(session(), Inputs(lines));  // no entry in the password list: a password
    EXPECT_EQ(DarkPixels(hidden, continuation), 0);
    // With this entry the employee counts as having no password. The assertion below proves that
    // before the second picture is drawn, so a failure there points at the drawing.
    session().staff.passwords.passwordLines = StringList({"Müller=" + InvertWideChars("mivo")});
    ASSERT_EQ(ShownDescription(session(), "Müller", "~Arzt"), "~Arzt");
    const QImage shown = DrawEmployeeMonthImage(session(), Inputs(lines));
    EXPECT_GT(DarkPixels(shown, continuation), 0);
    // Asks only for a difference, since the hidden row may show other text in place of the private
    // one.
    EXPECT_NE(hidden.copy(description), shown.copy(description));
}

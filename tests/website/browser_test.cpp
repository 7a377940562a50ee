// The generated pages as a browser shows them (headless Chromium on local files).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include "support/testenv.h"
#include "support/testtime.h"
#include "website/sitefixture.h"
#include "website/sitewriters.h"

namespace {

// Each test gets a site of its own below tempRoot. Screenshot() runs through Chromium(), which
// starts a new browser process for one page, named relative to site.root.
class BrowserTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        // GTEST_SKIP leaves SetUp at once and the test body does not run, so nothing works on a
        // site that was never filled in.
        if (QStandardPaths::findExecutable("chromium").isEmpty()) GTEST_SKIP() << "chromium missing";
        site = MarchSite(tempRoot.path() + "/rararidova", 0, 0);
        // QImage::save creates no folders, and the test saves its pictures here before it writes
        // the first page.
        QDir().mkpath(site.root + "/dir_2024_03");
    }
    // The arguments go to the process as a list, without a shell, so the quote in a page name
    // needs no quoting here.
    QByteArray Chromium(const QStringList& args, const QString& page) {
        QProcess p;
        p.start("chromium", QStringList{"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                                        "--user-data-dir=" + tempRoot.path() + "/chromium"} +
                                args + QStringList{"file://" + site.root + "/" + page});
        // An ASSERT would not compile in a function that returns a value. After a time-out the
        // test is marked failed and goes on with whatever was printed.
        EXPECT_TRUE(p.waitForFinished(TestWait(60000)));
        return p.readAllStandardOutput();
    }
    QImage Screenshot(const QString& page) {
        const QString png = tempRoot.path() + "/shot.png";
        // Without this a failed run would hand back the picture of the page before; now QImage
        // stays null and the caller notices.
        QFile::remove(png);
        (void)Chromium({"--screenshot=" + png, "--window-size=1000,700"}, page);
        return QImage(png);
    }
    SiteContext site;
};

// A JPEG keeps its colours only nearly.
bool Shows(const QImage& image, QRgb colour) {
    // Looks at every second pixel both ways, enough for an area but not for a single dot. The
    // differences of the three channels are added: (250, 8, 6) against pure red gives 5 + 8 + 6 =
    // 19 and counts as found.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
                    std::abs(qBlue(p) - qBlue(colour)) <
                30)
                return true;
        }
    return false;
}

}  // namespace

TEST_F(BrowserTest, HostileNamesShowAsTextAndTheFrameAndPictureShow) {
    const QString hostileName = "<script>alert(1)</script>&\"x\"";
    const StringList longNames({"Böse=" + hostileName});
    const QStringList employees{"Böse", "a\"b"};
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    ASSERT_TRUE(picture.save(site.root + "/dir_2024_03/x2024_03_monatue_a\"b.jpg", "JPEG", 100));
    ASSERT_TRUE(picture.save(site.root + "/dir_2024_03/x2024_03__monatue_am1.jpg", "JPEG", 100));
    PicturePageInputs in;
    in.year = 2024;
    in.month = 3;
    in.employeeKey = "a\"b";
    in.width = 400;
    in.height = 300;
    ASSERT_EQ(WriteEmployeeMonthPage(site, in).written.size(), 1);
    // The month overview reuses the inputs of the employee page; only the link map is new.
    in.svgLinkMap = {
        "  <svg viewBox=\"0 0 400 300\">",
        "  <image href=\"x2024_03__monatue_am1.jpg\" width=\"400\" height=\"300\"><title>Monatsuebersicht"
        "</title></image>",
        "  </svg>"};
    ASSERT_EQ(WriteMonthOverviewPage(site, in).written.size(), 1);
    ASSERT_EQ(WriteEmployeeGroupPages(site, 2024, 3, 1, employees, longNames).written.size(), 1);
    ASSERT_EQ(WriteNavigationPages(site, 2024, 3).written.size(), 2);

    const QString group = QString::fromUtf8(Chromium({"--dump-dom"}, "x2024__03_monat_e1.html"));
    // The dumped DOM escapes angle brackets and ampersands in text but leaves quotes as they are,
    // hence the plain quotes around x.
    EXPECT_TRUE(group.contains("&lt;script&gt;alert(1)&lt;/script&gt;&amp;\"x\"")) << group.toStdString();
    EXPECT_FALSE(group.contains("<script"));
    // The link of the key with a quote leads to its page, inside the month folder.
    EXPECT_TRUE(group.contains("href=\"dir_2024_03/x2024_03_monatue_a%22b.html\""));

    const QRgb frame = qRgb(0x00, 0x40, 0x80);
    for (const QString& page : {QString("x2024__03_monat_a.html"), QString("x2024__03_monat_e1.html"),
                                QString("dir_2024_03/x2024_03_monatue_a\"b.html"),
                                QString("dir_2024_03/x2024_03__monatue_am1.html")}) {
        const QImage shot = Screenshot(page);
        ASSERT_FALSE(shot.isNull()) << page.toStdString();
        // A point inside the frame near the top left corner. The mask drops the alpha byte, so
        // that just the colour is compared.
        EXPECT_EQ(shot.pixel(6, 6) & 0xFFFFFF, frame & 0xFFFFFF) << page.toStdString();
        // Pages of the month folder hold the red picture; the two pages in the root are checked
        // for the frame alone.
        if (page.startsWith("dir_")) EXPECT_TRUE(Shows(shot, qRgb(255, 0, 0))) << page.toStdString();
        if (page == "x2024__03_monat_a.html") shot.save("/tmp/i37-monthpage.png");
        if (page.endsWith("am1.html")) shot.save("/tmp/i37-overviewpage.png");
    }
}

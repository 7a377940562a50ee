// The bytes of a whole generated site, pages and pictures, for a folder of
// twelve employees over two months: the run must make exactly the files it made
// before it was made faster. The expected checksums were taken from the plain
// one-file-after-another run; set VELORIN_RECORD_SITE_OUTPUT=1 to write them
// anew after a wanted change of the output.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

#include "app/mainform.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/messageboxtalk.h"
#include "core/forms/storetelling.h"
#include "core/opening.h"
#include "planner/navigation.h"
#include "support/testenv.h"
#include "webpublish/forms/webwindowform.h"
#include "webpublish/sitegeneration.h"
#include "webpublish/webpublishing.h"
#include "webpublish/webpublishsession.h"
#include "webpublish/websettings.h"
#include "webpublish/webwindow.h"

namespace {

// Builds a data folder with two months of appointments, publishes it into a local web folder and
// compares a checksum of each generated file with a recorded list. The fixture writes the files,
// opens the folder at March 2024 and fixes the web settings. The test then prepares the local web
// folder, generates the site and reads it back through Checksums(). The page date comes from
// fixedNow, so the day of the run does not alter the comparison.
const QString kExpectedFile = QStringLiteral(VELORIN_TEST_SUPPORT_DIR "/../webpublish/siteoutput.sha1");

class SiteOutput : public ProgramWindowsTest {
  protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        ASSERT_EQ(CreateDefaultFiles(session(), dataFolder), 1);
        WriteDataFile("dvconfig.vld", {"dbversion=13081"});
        QStringList employees{"Meier", "Günther-La", "Schulz"};
        for (int i = 4; i <= 12; ++i) employees << QString::asprintf("MA%02d", i);
        WriteDataFile("dvma3.vld", employees);
        WriteDataFile("dvwtermin.vld", {"Meier=W100101202431122024E08001000Team#", "_Meier=18032024#",
                                        "MA05=T100101202431122024I12001230Mittag#"});
        BuildCatalogue(session());
        // Switched off before the month files are saved further down.
        session().folderSettings.encipherAppointmentFiles = false;
        // Each item is a letter, a start and an end time of four digits each, the text and a
        // closing '#'. The umlauts, angle brackets, ampersand and quotes bring text into the pages
        // that depends on encoding and escaping.
        static const char* const kItems[] = {"E08001000Frühdienst#",
                                             "I11001200Besprechung <Team> & \"Kunde\"#",
                                             "S13001500~Privat beim Arzt#",
                                             "G14301600Schulung#",
                                             "U00000000Urlaub#",
                                             "K16001700Rückruf#"};
        for (const int ym : {202403, 202404}) {
            StringList lines;
            // Both months stop at day 30, so 31 March has no lines at all.
            for (int day = 1; day <= 30; ++day)
                for (int e = 0; e < employees.size(); ++e) {
                    // Leaves each employee without a line on every fourth day, shifted by one day
                    // from one employee to the next.
                    if ((day + e) % 4 == 0) continue;
                    QString items;
                    // One to three items a day. Day 1 with e = 0 gives 7 % 3 = 1, so two items,
                    // kItems[1] and kItems[2], in a line starting "20240301Meier=".
                    for (int i = 0; i <= (day * 7 + e) % 3; ++i)
                        items += QString::fromUtf8(kItems[(day + e + i) % 6]);
                    lines.Add(QString::asprintf("%6i%2.2i", ym, day) + employees[e] + u'=' + items);
                }
            // The first line of a name counts, whatever its letter case: a later
            // line of a day is passed over, a day's only line in other letters is found.
            lines.Add(QString::asprintf("%6i05", ym) + QStringLiteral("MEIER=E09001000Doppelt#"));
            // Day 2 is one Schulz has no line on, as (2 + 2) % 4 is 0, so this is the day's only
            // line for the name. Meier does have one on day 5, and it stands before the MEIER
            // line. A change to the skip rule above must keep both cases.
            lines.Add(QString::asprintf("%6i02", ym) + QStringLiteral("schulz=E09001000Kleingeschrieben#"));
            ASSERT_EQ(SaveListToFile(MonthFilePath(session(), ym / 100, ym % 100), lines), 1);
        }
        // Comes after the last file is written, so that opening finds the complete folder.
        ASSERT_EQ(OpenDataFolder(session(), MessageBoxTalk()), 1);
        ShowMonthAt(session(), 2024, 3);
        WebSettingsState& w = session().webPublish.webSettings;
        w.localWebFolder = dataFolder + "web/";
        w.CBoxVormonat = 0;
        w.CBoxFolmonat = 1;  // March and April 2024
        w.backgroundColour = kStandardBackground;
        w.buttonColour = kStandardButton;
        root = LocalWebRoot(w);
    }

    // "checksum  path" of every file under the site's root, sorted by path.
    QStringList Checksums() const {
        // A file that cannot be opened still gets a line, which matches no recorded checksum and
        // so fails the comparison instead of dropping out of it. Paths are cut to the part below
        // the root, as the data folder's own place must not enter the list.
        QStringList out;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                out << "unreadable  " + path.mid(root.size() + 1);
                continue;
            }
            out << QString::fromLatin1(
                       QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()) +
                       "  " + path.mid(root.size() + 1);
        }
        // QDirIterator promises no order. A checksum line has 40 hex digits and two spaces before
        // its path, hence 42.
        std::sort(out.begin(), out.end(),
                  [](const QString& a, const QString& b) { return a.mid(42) < b.mid(42); });
        return out;
    }

    QString root;
};

}  // namespace

TEST_F(SiteOutput, TheWholeRunWritesTheSameBytesAsBefore) {
    ASSERT_EQ(PrepareLocalWebFolder(session(), session().webPublish.webSettings, TWebAnsichtForm::SiteIcon(),
                                    [](const QString&) {}),
              1);
    const SiteContext site = WebSiteOf(session().webPublish.webSettings, fixedNow.date());
    ASSERT_EQ(
        GenerateWholeSite(session(), session().webPublish.webUpload, session().webPublish.webBusy, site),
        SiteRun::Done);
    // The run's result alone is not enough: a red log line fails the test too.
    for (const WebLogLine& line : session().webPublish.webUpload.log)
        EXPECT_NE(line.colour, LogColour::Red) << line.text.toStdString();
    const QStringList actual = Checksums();
    // Stands before the recording branch, so that a nearly empty site is never written down as the
    // expected one.
    ASSERT_GT(actual.size(), 200);

    if (qEnvironmentVariableIsSet("VELORIN_RECORD_SITE_OUTPUT")) {
        QFile out(kExpectedFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write((actual.join('\n') + '\n').toUtf8());
        // Skipped, not passed, since a recording run has compared nothing.
        GTEST_SKIP() << "recorded " << actual.size() << " checksums";
    }
    QFile in(kExpectedFile);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << kExpectedFile.toStdString();
    const QStringList expected = QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts);
    // Compared in both directions: a changed file shows up twice, with its old checksum as missing
    // and its new one as new.
    const QSet<QString> expectedSet(expected.begin(), expected.end()),
        actualSet(actual.begin(), actual.end());
    for (const QString& line : expected)
        EXPECT_TRUE(actualSet.contains(line)) << "missing or changed: " << line.toStdString();
    for (const QString& line : actual)
        EXPECT_TRUE(expectedSet.contains(line)) << "new or changed: " << line.toStdString();
}

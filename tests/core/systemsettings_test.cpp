/*
 * Checks how the settings lines of a folder turn into the session's state. A test hands name=value
 * lines to the fixture, which stores them in the session and runs ApplySystemSettings; the results
 * are then read from the parts of the session it fills, such as backup, mail, upload and status
 * marks. The tests cover the defaults for absent lines, the limits for the hours, given values,
 * and a notice that depends on the data folder's path. State outlives a call within a test, so
 * what one reading leaves behind matters to the next.
 */
#include "core/systemsettings.h"

#include "core/backup.h"
#include "core/catalogue.h"
#include "core/colours.h"
#include "core/eventlogswitches.h"
#include "core/foldersettings.h"
#include "core/mainstate.h"
#include "core/publicholidays.h"
#include "core/workstationstate.h"
#include "office/mailconnection.h"
#include "office/uploadconnection.h"
#include "staff/contactcaptions.h"
#include "staff/workstationsettings.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "webpublish/websettings.h"

namespace {

class SystemSettingsTest : public VelorinTest {
  protected:
    void Apply(const QStringList& lines) {
        // The whole list is replaced, so a line from an earlier call is gone, while state derived
        // from it stays until ApplySystemSettings overwrites it.
        session().folderSettings.settingsLines = StringList(lines);
        ApplySystemSettings(session());
    }
};

}  // namespace

TEST_F(SystemSettingsTest, OnlyTheDataVersionGivesEveryDefault) {
    // These three start away from their defaults, so that the checks at the end prove a reset and
    // not merely a fresh session.
    session().webPublish.webSettings.ftpServer = "web.example";
    session().webPublish.webSettings.automaticUpdate = true;
    session().webPublish.webSettings.CBoxFolmonat = 3;
    Apply({"dbversion=13081"});

    // Hours are held as the hour times 100, so 700 is seven o'clock; without lines of their own
    // the working hours equal the display period.
    EXPECT_EQ(session().systemSettings.viewHoursFrom, 700);
    EXPECT_EQ(session().systemSettings.viewHoursTo, 1700);
    EXPECT_EQ(session().systemSettings.workHoursFrom, 700);
    EXPECT_EQ(session().systemSettings.workHoursTo, 1700);
    EXPECT_DOUBLE_EQ(session().systemSettings.fullDayHours, 8.0);
    const FolderSettings& z = session().folderSettings;
    EXPECT_TRUE(z.fiveMinuteGrid);
    EXPECT_FALSE(z.vacationInYearOverview || z.employeeReadOnlyInForce || z.vacationByAdministratorOnly ||
                 z.sickLeaveByAdministratorOnly);
    EXPECT_FALSE(z.cloudMode || z.encipherAppointmentFiles);
    EXPECT_FALSE(session().main.status.encipheredMarkVisible);
    EXPECT_EQ(session().main.status.companyCaption, QString());
    EXPECT_EQ(session().publicHolidays.regionalFlags, "000000");
    EXPECT_EQ(z.KindNames[0], "Externer Termin");
    EXPECT_EQ(z.KindNames[5], "Krank");
    EXPECT_EQ(z.KindNames[6], "...");
    EXPECT_EQ(session().main.status.vacationColourSample, Colour::Red);
    // The hint is put together from the name of the vacation kind, so it changes when that kind is
    // renamed.
    EXPECT_EQ(session().main.status.vacationYearButtonHint, "Urlaub anzeigen");
    EXPECT_EQ(session().systemSettings.externalTimeTypeFlags, "000000000000");
    EXPECT_EQ(session().systemSettings.breakWindow1, "0001508451030030");
    EXPECT_EQ(session().systemSettings.breakWindow2, "0006012001400060");
    EXPECT_EQ(session().systemSettings.breakWindow3, "0001515451630030");
    EXPECT_EQ(session().systemSettings.weekPlanFlags, "000");
    EXPECT_TRUE(session().backup.automaticBackup);
    EXPECT_EQ(session().backup.intervalItem, 0);
    EXPECT_EQ(session().backup.folderCountItem, 3);
    EXPECT_FALSE(session().backup.oneComputerOnly);
    EXPECT_EQ(session().systemSettings.backupBaseFolder, dataFolder);
    EXPECT_EQ(session().staff.contactCaptions.phoneCaption, "Telefon");
    EXPECT_EQ(session().staff.contactCaptions.mobileCaption, "Mobil");
    EXPECT_EQ(session().staff.contactCaptions.mailCaption, "E-Mail");
    EXPECT_FALSE(session().eventLogSwitches.CBoxTermProto);
    EXPECT_TRUE(session().eventLogSwitches.CBoxVersControl);
    EXPECT_EQ(session().office.mailConnection.port, "25");
    EXPECT_FALSE(session().office.mailConnection.useTls);
    EXPECT_EQ(session().office.uploadConnection.protocol, UploadProtocol::Ftp);
    EXPECT_FALSE(session().workstation.pdfEmailEnabled || session().workstation.pdfUploadEnabled ||
                 session().workstation.pdfUploadWithMessageEnabled);
    // Without web keys the web settings are those of a fresh folder.
    EXPECT_EQ(session().webPublish.webSettings.ftpServer, QString());
    EXPECT_FALSE(session().webPublish.webSettings.automaticUpdate);
    EXPECT_EQ(session().webPublish.webSettings.CBoxFolmonat, 0);
    EXPECT_FALSE(session().main.status.webPublishMarkVisible);
    EXPECT_FALSE(session().main.status.backupFolderNoticeVisible);
}

TEST_F(SystemSettingsTest, DisplayPeriodAndWorkingTime) {
    struct Case {
        QStringList lines;
        int viewFrom, viewTo, workFrom, workTo;
    };
    // The period of an earlier opening stays when a new one breaks the rule.
    const Case cases[] = {
        {{"zeitraum_von=8", "zeitraum_bis=8"}, 800, 1600, 800, 1600},
        {{"zeitraum_von=14", "zeitraum_bis=10"}, 800, 1600, 800, 1600},
        {{"zeitraum_von=-1", "zeitraum_bis=10"}, 800, 1600, 800, 1600},
        {{"zeitraum_von=23", "zeitraum_bis=24"}, 800, 1600, 800, 1600},
        {{"zeitraum_von=0", "zeitraum_bis=25"}, 800, 1600, 800, 1600},
        {{"zeitraum_von=0", "zeitraum_bis=24"}, 0, 2400, 0, 2400},
        {{"zeitraum_von=6", "zeitraum_bis=18"}, 600, 1800, 600, 1800},
        {{"arbzeit_von=1230"}, 700, 1700, 700, 1700},
        {{"zeitraum_bis=16", "arbzeit_bis=1700"}, 700, 1600, 700, 1600},
        {{"arbzeit_von=830", "arbzeit_bis=1200"}, 700, 1700, 830, 1700},
        {{"arbzeit_von=1199", "arbzeit_bis=1201"}, 700, 1700, 1199, 1201},
        {{"arbzeit_von=600"}, 700, 1700, 700, 1700},
    };
    for (const Case& c : cases) {
        // Each row starts from a fresh state; otherwise a refused period would show the hours of
        // the row before.
        session().systemSettings = SystemSettingsState{};
        Apply(c.lines);
        const QString what = c.lines.join(" ");
        EXPECT_EQ(session().systemSettings.viewHoursFrom, c.viewFrom) << what.toStdString();
        EXPECT_EQ(session().systemSettings.viewHoursTo, c.viewTo) << what.toStdString();
        EXPECT_EQ(session().systemSettings.workHoursFrom, c.workFrom) << what.toStdString();
        EXPECT_EQ(session().systemSettings.workHoursTo, c.workTo) << what.toStdString();
    }
}

TEST_F(SystemSettingsTest, ValuesOfTheTable) {
    Apply({"dbversion=13081",
           "alle5min=",
           "hir_urlaub=an",
           "erw_rechte=An",
           "cachemodus=an",
           "cryptmodus=an",
           "ganztags_std=7.5",
           "firma=Muster GmbH",
           "feiertag=1010101",
           "terminart5=Ferien",
           "farbe5=clGreen",
           "extzeitbox=111111111111",
           "pausenzeit1=0101508451030030999",
           "wplan_ssf=110",
           "autobackup=aus",
           "autobkp_ordner=/sicher/ung",
           "autobackupvall=4",
           "autobackupordn=1",
           "bkp1pc=an",
           "bkppc=PC-7",
           "mainfo1=Büro",
           "termproto=an",
           "verscontrol=aus",
           "postausg_server=smtp.example",
           "postausg_usetls=an",
           "postausg_kennw=\u00b7\u00b8",
           "pdf_email_aktiviert=an",
           "ftptransproto2=1",
           "ftppasswort2=\u00b9",
           "pdf_upload_aktiviert2=an"});
    const FolderSettings& z = session().folderSettings;
    // An empty value switches the grid off, whereas a missing line leaves it on.
    EXPECT_FALSE(z.fiveMinuteGrid);
    EXPECT_TRUE(z.vacationInYearOverview);
    // The value of erw_rechte is written "An" with a capital, and this flag stays off.
    EXPECT_FALSE(z.employeeReadOnlyInForce);
    EXPECT_TRUE(z.cloudMode);
    EXPECT_TRUE(z.encipherAppointmentFiles);
    EXPECT_TRUE(session().main.status.encipheredMarkVisible);
    EXPECT_DOUBLE_EQ(session().systemSettings.fullDayHours, 7.5);
    // The caption carries a blank in front of the name, but is empty when there is no firma line.
    EXPECT_EQ(session().main.status.companyCaption, " Muster GmbH");
    // Seven flags are given and the first six are kept.
    EXPECT_EQ(session().publicHolidays.regionalFlags, "101010");
    EXPECT_EQ(session().main.status.vacationColourSample, Colour::Green);
    EXPECT_EQ(session().main.status.vacationYearButtonHint, "Ferien anzeigen");
    EXPECT_EQ(session().systemSettings.externalTimeTypeFlags,
              "111100111111");  // vacation and sick leave never count
    // The value is cut to its first 16 characters, so the trailing 999 is dropped.
    EXPECT_EQ(session().systemSettings.breakWindow1, "0101508451030030");
    EXPECT_EQ(session().systemSettings.weekPlanFlags, "110");
    EXPECT_FALSE(session().backup.automaticBackup);
    // The text is kept as entered, while the folder used as a path gets a closing slash.
    EXPECT_EQ(session().backup.baseFolderText, "/sicher/ung");
    EXPECT_EQ(session().systemSettings.backupBaseFolder, "/sicher/ung/");
    EXPECT_EQ(session().backup.intervalItem, 4);
    EXPECT_EQ(session().backup.folderCountItem, 1);
    EXPECT_TRUE(session().backup.oneComputerOnly);
    EXPECT_EQ(session().backup.backupComputer, "PC-7");
    EXPECT_EQ(session().staff.contactCaptions.phoneCaption, "Büro");
    EXPECT_TRUE(session().eventLogSwitches.CBoxTermProto);
    EXPECT_FALSE(session().eventLogSwitches.CBoxVersControl);
    EXPECT_EQ(session().office.mailConnection.server, "smtp.example");
    EXPECT_EQ(session().office.mailConnection.port, "587");  // TLS without a port
    EXPECT_EQ(session().office.mailConnection.storedPassword,
              QString::fromUtf16(u"\u00b7\u00b8"));  // kept as stored
    EXPECT_EQ(session().office.uploadConnection.protocol, UploadProtocol::Sftp);
    EXPECT_TRUE(session().workstation.pdfEmailEnabled);
    EXPECT_TRUE(session().workstation.pdfUploadEnabled);
    // This needs both switches, mail and upload; the second reading below has upload alone and
    // gets false.
    EXPECT_TRUE(session().workstation.pdfUploadWithMessageEnabled);

    // The second reading goes into the same session: a given port wins over the TLS default, and
    // the mail switch and company caption, whose lines are now missing, fall back instead of
    // lingering.
    Apply({"dbversion=13081", "pdf_upload_aktiviert2=an", "postausg_port=465", "postausg_usetls=an"});
    EXPECT_EQ(session().office.mailConnection.port, "465");
    EXPECT_FALSE(session().workstation.pdfEmailEnabled);
    EXPECT_TRUE(session().workstation.pdfUploadEnabled);
    EXPECT_FALSE(session().workstation.pdfUploadWithMessageEnabled);
    EXPECT_EQ(session().main.status.companyCaption, QString());
}

TEST_F(SystemSettingsTest, BackupFolderHint) {
    // The last folder of the path counts, and it must be terminbkp with exactly one more
    // character, digit or letter: terminbkp1 and terminbkpX match, terminbkp and terminbkp12 do
    // not.
    const std::pair<const char*, bool> cases[] = {
        {"/daten/terminbkp1/", true}, {"/daten/terminbkpX/", true},   {"/daten/terminbkp12/", false},
        {"/daten/terminbkp/", false}, {"/daten/xterminbkp1/", false}, {"/terminbkp1/daten/", false}};
    for (const auto& [folder, shown] : cases) {
        // The path has to be set before Apply, because the notice is decided there.
        session().dataFolder.path = QString::fromLatin1(folder);
        Apply({"dbversion=13081"});
        EXPECT_EQ(session().main.status.backupFolderNoticeVisible, shown) << folder;
        if (shown)
            EXPECT_EQ(session().main.status.backupFolderNotice,
                      " Ordner mit Datensicherung, keine Änderungen speichern !");
    }
}

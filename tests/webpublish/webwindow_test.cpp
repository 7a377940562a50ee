/*
 * Drives the web settings window through its own widgets and checks what then stands in
 * dvconfig.vld, in the web database, in the local web folder and in the recorded messages. The
 * fixture opens a data folder below a temporary root and answers the folder question from a
 * variable that each test can set. Most tests write the data files, open the folder again so that
 * the session holds them, and only then build the form. The folder, update stamp and name
 * collision tests call the functions without a form.
 */
#include "webpublish/webwindow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/catalogue.h"
#include "core/folderpicker.h"
#include "core/foldersettings.h"
#include "core/systemsettings.h"
#include "support/testenv.h"
#include "support/upwardfakes.h"
#include "webpublish/forms/webwindowform.h"
#include "webpublish/sitegeneration.h"
#include "webpublish/webpublishsession.h"
#include "webpublish/websettings.h"
#include "website/navbuttons.h"

namespace {

// The base class brings the session, the temporary root and the recorded messages, so its SetUp
// has to run first. The data file is written before OpenFolder, which loads the settings into the
// session.
class WebWindowTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        WriteDataFile("dvconfig.vld", {"dbversion=13081"});
        OpenFolder();
        webFolder = tempRoot.path() + "/web";
        QDir().mkpath(webFolder);
        // The lambda reads pickerAnswer when the folder is asked for, not here, so a test may
        // change the answer at any time after SetUp. An empty optional plays the user who cancels.
        picker.emplace(session(),
                       [this](const QString&, const QString&, const QString&) { return pickerAnswer; });
    }
    // As an opening of the data folder reads the settings.
    void OpenFolder() {
        BuildCatalogue(session());
        ASSERT_FALSE(ReloadSettings(session()));
        ApplySystemSettings(session());
    }
    // Reads the file's bytes, not the session, so a check on it proves that something was really
    // written. Lines in it end with CR LF.
    QString Config() const { return QString::fromUtf8(ReadRaw("dvconfig.vld")); }
    QString webFolder;
    std::optional<QString> pickerAnswer;
    std::optional<ScriptedFolderPicker> picker;
};

}  // namespace

TEST_F(WebWindowTest, ClosingWritesEveryKeyAndAnotherWorkstationReadsThem) {
    pickerAnswer = webFolder;
    {
        // The block ends the form's life before the session is started over further down.
        TWebAnsichtForm form(session(), nullptr);
        form.show();
        // The first showing asks for the local folder and fills it with the buttons.
        EXPECT_EQ(CountNavButtons(webFolder + "/rararidova/dir_bilder"), 25);
        form.CBoxVormonat->setCurrentIndex(2);
        form.CBoxFolmonat->setCurrentIndex(5);
        form.RemoteArtCBox->setCurrentIndex(1);
        QTest::keyClicks(form.FtpServerEdit, "ftp.example");
        QTest::keyClicks(form.FtpBenutzerEdit, "planer");
        QTest::keyClicks(form.FtpPasswortEdit, "Geheim9");
        form.AutoWebCBox->click();
        form.WebIntervallCBox->setCurrentIndex(3);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // test sends the signal itself.
        emit form.WebIntervallCBox->activated(3);
        form.NurLokalAktualisierenCBox->click();
        QTest::keyClicks(form.GeschwUploadEdit, "20000");
        // Meanwhile another workstation writes a key of its own.
        WriteDataFile("dvconfig.vld", {"dbversion=13081", "firma=Andere"});
        // The design: standard colours, saved.
        form.StandardBtn->click();
        // Taking the standard colours counts as an unsaved change of the design. It opens the save
        // button and blocks the first close; after saving, the second close goes through and
        // writes the settings.
        EXPECT_TRUE(form.SaveChgBtn->isEnabled());
        form.CloseBtn->click();  // refused while the design is unsaved
        EXPECT_EQ(
            messages.Texts().last(),
            "Die Änderungen am WEB-Design sind noch nicht gespeichert!\n\n( -> Registerseite WEB-Design )");
        form.SaveChgBtn->click();
        form.CloseBtn->click();
    }
    const QString config = Config();
    // "firma=Andere" came into the file after the form had been shown, so finding it here proves
    // that closing puts its keys into the file as it is now and does not write back an older copy.
    // An empty value such as mailerr_name is written too. Colours are decimal with red in the
    // lowest byte: 8239711 is 0x7DBA5F, that is red 5F, green BA, blue 7D.
    for (const char* line :
         {"firma=Andere", "autoweb=an", "autowebivall=3", "webnurlokal=an", "web_vormon=2", "web_folmon=5",
          "ftpserver=ftp.example", "remote_art=1", "ftpbenutzer=planer", "geschw_upload=20000",
          "mailerr_name=", "web_bgrdfarbe=8404992", "web_btnfarbe=8239711"})
        EXPECT_TRUE(config.contains(QString(line) + "\r\n")) << line;
    EXPECT_TRUE(config.contains("localwebordner=" + webFolder + "\r\n"));
    // The key has to be there, but the password in plain text may appear neither in the file nor
    // in a message.
    EXPECT_TRUE(config.contains("ftppw="));
    EXPECT_FALSE(config.contains("Geheim9"));
    EXPECT_FALSE(messages.Texts().join('\n').contains("Geheim9"));

    // Another workstation, or this one after a restart.
    StartOver();
    OpenFolder();
    const WebSettingsState& s = session().webPublish.webSettings;
    EXPECT_EQ(s.ftpServer, "ftp.example");
    EXPECT_EQ(WebPassword(s), "Geheim9");
    EXPECT_EQ(s.CBoxFolmonat, 5);
    // The file holds the path without a closing slash, the session with one.
    EXPECT_EQ(s.localWebFolder, webFolder + "/");
    EXPECT_EQ(s.buttonColour, kStandardButton);
    TWebAnsichtForm again(session(), nullptr);
    again.show();
    EXPECT_EQ(again.FtpServerEdit->text(), "ftp.example");
    EXPECT_EQ(again.FtpPasswortEdit->text(), QString());  // the stored password stays out of the field
    EXPECT_EQ(again.FtpPasswortEdit->placeholderText(), "gesetzt");
    // The file keeps the index of the entry, 3, and the box shows that entry's text, 45.
    EXPECT_EQ(again.WebIntervallCBox->currentText(), "45");
    EXPECT_EQ(again.WebOrdnerEdit->text(), webFolder + "/");
    EXPECT_EQ(again.MonatNameLabel->text(), "  März");
}

TEST_F(WebWindowTest, AHeldLockKeepsTheChangeForTheNextClose) {
    WriteDataFile("dvconfig.vld", {"dbversion=13081", "localwebordner=" + webFolder});
    OpenFolder();
    TWebAnsichtForm form(session(), nullptr);
    form.show();
    QTest::keyClicks(form.FtpServerEdit, "ftp.example");
    // The lock is the mere presence of a file named like the data file with "~" in front, so it
    // can be closed again at once and still holds.
    QFile lock(DataPath("~dvconfig.vld"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    form.CloseBtn->click();
    EXPECT_TRUE(messages.Texts().last().startsWith("Datei ist momentan gesperrt !"));
    EXPECT_FALSE(Config().contains("ftpserver"));
    // The changed mark has to outlive the failed write. It is what the second close, with the lock
    // gone, goes by; only a successful write clears it.
    EXPECT_TRUE(session().webPublish.webSettings.changed);
    QFile::remove(DataPath("~dvconfig.vld"));
    form.CloseBtn->click();
    EXPECT_TRUE(Config().contains("ftpserver=ftp.example\r\n"));
    EXPECT_FALSE(session().webPublish.webSettings.changed);
}

TEST_F(WebWindowTest, LocalFolderChoiceCasesAndMissingButtons) {
    const QImage icon = TWebAnsichtForm::SiteIcon();
    ASSERT_EQ(icon.size(), QSize(16, 16));
    WebSettingsState& s = session().webPublish.webSettings;
    QStringList told;
    const WebFolderTeller tell = [&told](const QString& text) { told << text; };
    // No folder yet and the choice cancelled: nothing is made, not even in the working folder.
    pickerAnswer.reset();
    EXPECT_EQ(PrepareLocalWebFolder(session(), s, icon, tell), 0);
    // value(0) gives an empty string when nothing was told, so the check fails without an access
    // beyond the list.
    EXPECT_TRUE(told.value(0).startsWith("Im lokalen VELORIN WEB - Ordner und den Unterordnern"));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("rararidova")));
    EXPECT_TRUE(s.localWebFolder.isEmpty());
    // 141 characters are refused, 140 taken.
    pickerAnswer = webFolder + "/" + QString(140 - webFolder.size() - 1, 'x');
    // The x's fill the path to exactly 140: with a webFolder of 30 characters there are 109 of
    // them, and 30 + 1 + 109 = 140. The "y" makes 141. Both folders are made, so the refusal can
    // only come from the length.
    ASSERT_TRUE(QDir().mkpath(*pickerAnswer));
    ASSERT_TRUE(QDir().mkpath(*pickerAnswer + "y"));
    EXPECT_EQ(ChooseLocalWebFolder(session(), s, icon, tell), FolderChoice::Chosen);
    pickerAnswer = *pickerAnswer + "y";
    EXPECT_EQ(ChooseLocalWebFolder(session(), s, icon, tell), FolderChoice::TooLong);
    EXPECT_EQ(told.last(), "Ordnerpfad zu lang, max. 140 Zeichen möglich!");
    // One picture missing: all are drawn anew.
    const QString buttons = LocalWebRoot(s) + "/dir_bilder";
    QFile::remove(buttons + "/gdi_leer.png");
    const QDateTime before = QFileInfo(buttons + "/gdi_vor.png").lastModified();
    QFile(buttons + "/gdi_vor.png").setFileTime(before.addSecs(-100), QFileDevice::FileModificationTime);
    EXPECT_EQ(PrepareLocalWebFolder(session(), s, icon, tell), 1);
    EXPECT_EQ(CountNavButtons(buttons), 25);
    EXPECT_GT(QFileInfo(buttons + "/gdi_vor.png").lastModified(), before.addSecs(-100));
    EXPECT_EQ(QImage(buttons + "/velorin_ico.png").size(), QSize(16, 16));
}

// The web actions say why they did nothing, and ask, through the window: the
// reset of an empty database, the question before emptying one, a deletion
// of remote folders before their listing, and the information without a site.
TEST_F(WebWindowTest, TheWindowTellsWhatItsActionsRefuseAndAsksTheirQuestions) {
    WriteDataFile("dvconfig.vld", {"dbversion=13081", "localwebordner=" + webFolder});
    OpenFolder();
    TWebAnsichtForm form(session(), nullptr);
    form.show();
    // Drops whatever the opening of the window told, so that the exact comparisons below see the
    // answers of the buttons alone.
    messages.Clear();
    form.WebDbResetBtn->click();
    EXPECT_EQ(messages.Texts(), QStringList{"Es sind keine Eintragungen in der WEB-Datenbank vorhanden !\n\n"
                                            "Zurücksetzen ist nicht erforderlich."});
    WriteDataFile("dvwebdb.vld", {"a.jpg=2024_01_01__00_00_00"});
    messages.Clear();
    // The question is answered with 0, a refusal: the database must keep its bytes, as checked
    // below. The "( 1 " in the text is the count of its single entry.
    messages.Answer(0);
    form.WebDbResetBtn->click();
    ASSERT_EQ(messages.Shown().size(), 1);
    EXPECT_EQ(messages.Shown()[0].kind, 10);
    EXPECT_TRUE(
        messages.Texts()[0].startsWith("Wollen Sie den Inhalt der WEB-Datenbank wirklich löschen ? ( 1 "));
    EXPECT_EQ(ReadRaw("dvwebdb.vld"), Utf8FileBytes({"a.jpg=2024_01_01__00_00_00"}));

    messages.Clear();
    form.RemoteOrdnerLoeschenBtn->click();
    EXPECT_EQ(messages.Texts(),
              QStringList{"Ermitteln Sie zuerst die vorhandenen Remote-Ordner auf dem WEB-Server"});
    // Told once: the next action starts without it.
    messages.Clear();
    form.WebDbResetBtn->click();
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith("Wollen Sie den Inhalt der WEB-Datenbank"))
        << "its own question only";

    ASSERT_TRUE(QDir(LocalWebRoot(session().webPublish.webSettings)).removeRecursively());
    messages.Clear();
    // click() does nothing on a disabled button, so it is enabled by hand to reach the case
    // without a site.
    form.InfoAktBtn->setEnabled(true);
    form.InfoAktBtn->click();
    EXPECT_EQ(messages.Texts().value(0), "Keinen lokalen WEB-Ordner gefunden!");
    EXPECT_TRUE(messages.Texts().value(1).startsWith("Da keine Upload-Geschwindigkeit eingetragen ist"));
}

TEST_F(WebWindowTest, LogIsSavedAndTrimmedAndUndoRestoresTheAppliedColours) {
    // 255 is 0x0000FF with red in the lowest byte, which the style sheet shows as #FF0000. Undo
    // has to bring back this loaded colour, not the standard one.
    WriteDataFile("dvconfig.vld", {"dbversion=13081", "localwebordner=" + webFolder, "web_bgrdfarbe=255"});
    OpenFolder();
    TWebAnsichtForm form(session(), nullptr);
    form.show();
    form.StandardBtn->click();
    form.RetourChgBtn->click();
    EXPECT_TRUE(form.BGrdColShape->styleSheet().contains("#FF0000"));
    EXPECT_FALSE(form.RetourChgBtn->isEnabled());
    form.SaveChgBtn->click();

    form.ProtoSpeichernBtn->click();
    EXPECT_EQ(messages.Texts().last(), "Das Protokoll ist leer");
    // A reference to the session's own log, the one the window saves, so the block added here is
    // what the next press writes out.
    WebUploadState& log = session().webPublish.webUpload;
    BeginWebLogBlock(log, "  > Schalter 'Alle Dateien uploaden' wurde betätigt <",
                     "Upload aller Dateien gestartet", fixedNow);
    EndWebLogBlock(log, "Upload von Dateien beendet", fixedNow);
    QString proposed;
    const QString path = tempRoot.path() + "/log.txt";
    // Stands in for the file dialog: it keeps the proposed name for the check and returns a path
    // below the temporary root.
    form.AskSavePath = [&](const QString& p) {
        proposed = p;
        return path;
    };
    form.ProtoSpeichernBtn->click();
    // Built from the fixed clock: 12.03.2024 10:30 becomes 12032024_10h30.
    EXPECT_EQ(proposed, "protokoll_12032024_10h30.txt");
    EXPECT_EQ(messages.Texts().last(), "Protokoll ist in Datei\n\n" + path + "\n\ngespeichert.");
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(saved.readAll())
                    .contains("  12.03.2024  10:30:00  -> Upload aller Dateien gestartet"));
}

#include "website/updatestamp.h"

TEST_F(WebWindowTest, UpdateStampAndNameCollisions) {
    const QString root = webFolder + "/rararidova";
    const QDateTime when(QDate(2024, 3, 12), QTime(9, 5));
    // The folder is not created by the call: as long as it is absent the result is false with a
    // refusal that names it. After mkpath the same call succeeds.
    const Outcome<bool> missing = WriteUpdateStampImage(root, when);
    EXPECT_FALSE(missing.value);
    EXPECT_EQ(RefusalText(missing.refusal), "Ordner ...\\rararidova nicht gefunden");
    QDir().mkpath(root);
    const Outcome<bool> written = WriteUpdateStampImage(root, when);
    ASSERT_TRUE(written.value);
    EXPECT_FALSE(written.Refused());
    const QImage stamp(root + "/akt_stand.jpg");
    EXPECT_EQ(stamp.size(), QSize(110, 16));
    // JPEG keeps colours only nearly, so red may lie from 223 to 237 around 0xE6 (230). The point
    // is near the lower right corner of the 110 x 16 picture.
    EXPECT_LT(std::abs(qRed(stamp.pixel(108, 14)) - 0xE6), 8);  // panel grey where no text is
    EXPECT_EQ(UpdateStampHint(when), " letzte Aktualisierung am 12.03.2024  09:05 ");

    WebUploadState log;
    // "ü" becomes "ue" and "ß" becomes "sz" in file names. So "Müller" meets "Mueller" and "Weiß"
    // meets "Weisz", while "Weiss" meets nobody: two collisions among five names. The earlier name
    // of a pair keeps the file name and the later one gets "_2".
    const SiteEmployeeNames names({"Müller", "Weiß", "Mueller", "Weiss", "Weisz"});
    EXPECT_EQ(LogWebNameCollisions(log, names, {"Müller", "Weiß", "Mueller"}), 2);
    // Stops the test here if a line is missing, since the checks below index the log directly.
    ASSERT_EQ(log.log.size(), 2u);
    EXPECT_EQ(log.log[0].colour, LogColour::Red);
    EXPECT_EQ(log.log[0].text,
              "  Mitarbeiter 'Müller' und 'Mueller' ergeben denselben Dateinamen 'Mueller' - die Seiten von "
              "'Mueller' erhalten den Dateinamen 'Mueller_2'");
    EXPECT_TRUE(log.log[1].text.contains("'Weiß' und 'Weisz'"));
}

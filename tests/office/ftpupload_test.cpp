// The PDF upload connection over FTP and its address test, against pyftpdlib
// and Python's http.server on 127.0.0.1.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "core/catalogue.h"
#include "office/ftptransfer.h"
#include "office/officesession.h"
#include "staff/passwords.h"
#include "support/testenv.h"
#include "support/testservers.h"
#include "support/testtime.h"

namespace {
// Drops the colour of the lines; a test that cares about it looks at the red flag in the log
// itself.
QStringList Texts(const TestLog& log) {
    QStringList out;
    for (const LogLine& l : log) out << l.text;
    return out;
}

class FtpUploadTest : public WithSuiteFtpServer<VelorinTest> {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        session().dataFolder.path = dataFolder;
        // Short limits, so that a server that does not answer costs a test seconds.
        session().office.transferBounds.connectSeconds = 3;
        session().office.transferBounds.stallSeconds = 3;
        session().office.transferBounds.httpConnectSeconds = 3;
        session().office.transferBounds.httpTotalSeconds = 3;
        // Each test gets a folder name of its own, such as pdf_1 and then pdf_2, so a test that
        // expects the folder to be created does not meet one left by an earlier test.
        folder = QStringLiteral("pdf_%1").arg(++serial);
    }
    // The user name picks how the server behaves: planer works normally, unten starts in a folder
    // below the root, and ohnepwd and einmal make single folder steps fail. port() is the FTP
    // server, port(1) the web server over the same files, and port(2) one that stays silent.
    UploadFields Fields(const QString& user = QStringLiteral("planer")) const {
        return {0,      QStringLiteral("127.0.0.1:%1").arg(server->port()),
                user,   QStringLiteral("Geheim9"),
                folder, QStringLiteral("http://127.0.0.1:%1").arg(server->port(1))};
    }
    const TransferBounds& Bounds() { return session().office.transferBounds; }
    // The path on disk behind a path on the server, so a test can look at the result without going
    // through FTP.
    QString OnServer(const QString& relative) const { return root->path() + u'/' + relative; }

    QString folder;
    static inline int serial = 0;
};

TEST_F(FtpUploadTest, FirstTestCreatesTheFolderSecondFindsItAndTheAddressServesTheFile) {
    const QString testFile = WriteTestFile(session());
    ASSERT_FALSE(testFile.isEmpty());
    // The content is pinned byte by byte because the address test compares what it downloads with
    // this file.
    EXPECT_EQ(
        FileBytes(testFile),
        QByteArray(
            " " + QByteArray(50, '-') +
            " \r\n Diese Testdatei wurde von VELORIN PRO erstellt.\r\n\r\n"
            " Sie dient zum Testen der Internet-Adresse\r\n in Modul 'FTP/SFTP-Verbindung einrichten'\r\n " +
            QByteArray(50, '-') + " \r\n"));

    // The folder does not exist yet, so this run creates it and reports R31. The second run, with
    // the same fields, finds it and reports R41.
    FtpTestOutcome first = FtpTestConnection(Fields(), testFile, Bounds());
    EXPECT_TRUE(first.reachedEnd && first.uploaded);
    EXPECT_EQ(Texts(first.log).first(),
              "  R31: Verbindung zum FTP-Server besteht, FTP-Startordner wurde erstellt");
    EXPECT_EQ(FileBytes(OnServer(folder + "/velorin_remotetest.txt")), FileBytes(testFile));

    FtpTestOutcome second = FtpTestConnection(Fields(), testFile, Bounds());
    EXPECT_EQ(Texts(second.log).mid(0, 2),
              QStringList({"  R41: FTP-Verbindung hergestellt, FTP-Startordner war bereits vorhanden",
                           "  R41: und ist jetzt aktueller Ordner"}));
    // Compares from the fourth line on; the third line of the log is not checked.
    EXPECT_EQ(Texts(second.log).mid(3),
              QStringList({"  Eine Testdatei konnte hochgeladen werden!", "", "  FTP-Verbindung geschlossen",
                           "  Verbindung testen wurde normal beendet.", ""}));

    // Has to come after an upload, since it downloads the test file that the runs above put into
    // the folder.
    const AddressTestOutcome address = TestInternetAddress(Fields(), testFile, Bounds());
    EXPECT_TRUE(address.valid);
    EXPECT_EQ(Texts(address.log).mid(2, 2), QStringList({"  Die Testdatei konnte heruntergeladen werden!",
                                                         "  Die Internetadresse ist gültig!"}));
}

TEST_F(FtpUploadTest, ConnectionFailuresKeepTheirCodes) {
    const QString testFile = WriteTestFile(session());
    UploadFields wrong = Fields();
    wrong.password = QStringLiteral("falsch");
    FtpTestOutcome refused = FtpTestConnection(wrong, testFile, Bounds());
    EXPECT_FALSE(refused.reachedEnd);
    // The log is compared as a whole: after a refused login it ends with these two lines, without
    // the lines about closing the connection.
    EXPECT_EQ(Texts(refused.log),
              QStringList({"  R71: Eine Internetverbindung besteht, jedoch ist keine",
                           "  R71: Verbindung zum FTP-Server möglich (Connection = NULL)"}));
    EXPECT_TRUE(refused.log[1].red);
    EXPECT_EQ(FtpOpenPdfFolder(wrong, Bounds()).code, FtpOpenCode::R71);

    // A login folder other than the root: R51, yet the file lands at its absolute path.
    FtpTestOutcome below = FtpTestConnection(Fields(QStringLiteral("unten")), testFile, Bounds());
    EXPECT_EQ(Texts(below.log).first(), "  R51: Verbindung zum FTP-Server besteht");
    // After R51 nothing is created: the file cannot land before the folder exists.
    EXPECT_FALSE(below.uploaded);
    EXPECT_FALSE(QDir(OnServer(folder)).exists());
    // The folder is made by hand, as nothing creates it after R51; with it in place the same test
    // uploads.
    QDir(root->path()).mkpath(folder);
    below = FtpTestConnection(Fields(QStringLiteral("unten")), testFile, Bounds());
    EXPECT_TRUE(below.uploaded);
    EXPECT_EQ(FileBytes(OnServer(folder + "/velorin_remotetest.txt")), FileBytes(testFile));
    // The login folder of this user is login below the root. A path taken relative to it would
    // have put the file here.
    EXPECT_FALSE(QFile::exists(OnServer("login/" + folder + "/velorin_remotetest.txt")));
    // Opening for the PDF senders is stricter than the connection test: at R51 it gives no
    // connection, even though the folder exists and the test could upload.
    const FtpOpened opened = FtpOpenPdfFolder(Fields(QStringLiteral("unten")), Bounds());
    EXPECT_EQ(opened.code, FtpOpenCode::R51);
    EXPECT_EQ(FtpOpenMessage(opened.code), "R51: Fehler beim Herstellen der FTP-Verbindung!");
    EXPECT_FALSE(opened.connection);
}

TEST_F(FtpUploadTest, RefusedFolderStepsKeepTheirCodes) {
    const QString testFile = WriteTestFile(session());
    struct Case {
        const char* user;
        QString folder;
        bool folderExists;
        QStringList firstLines;
        FtpOpenCode code;
    };
    // Each case pairs a user with a state of the folder. With einmal the step into the folder
    // fails, which gives R42 if the folder was there and R32 if it was just created. The last case
    // asks for tief inside a folder that does not exist, so creating it fails with R21.
    const Case cases[] = {
        {"ohnepwd",
         folder,
         false,
         {"  R61: Verbindung zum FTP-Server besteht, jedoch konnte",
          "  R61: der aktuelle FTP-Ordner nicht ermittelt werden"},
         FtpOpenCode::R61},
        {"einmal",
         folder + "_da",
         true,
         {"  R42: FTP-Verbindung hergestellt", "  R42: FTP-Startordner war bereits vorhanden,",
          "  R42: konnte aber nicht zum aktuellen Ordner gemacht werden"},
         FtpOpenCode::R42},
        {"einmal",
         folder + "_neu",
         false,
         {"  R32: Verbindung zum FTP-Server besteht, FTP-Startordner wurde erstellt,",
          "  konnte aber nicht zum aktuellen Ordner gemacht werden"},
         FtpOpenCode::R32},
        {"planer",
         folder + "_fehlt/tief",
         false,
         {"  R21: Verbindung zum FTP-Server besteht, jedoch konnte",
          "  der Ordner für PDF-Dateien nicht erstellt werden"},
         FtpOpenCode::R21},
    };
    for (const Case& c : cases) {
        // Names user and folder, because einmal occurs in two cases.
        SCOPED_TRACE(c.user + (" " + c.folder).toStdString());
        if (c.folderExists) ASSERT_TRUE(QDir(root->path()).mkpath(c.folder));
        UploadFields fields = Fields(QLatin1String(c.user));
        fields.folder = c.folder;
        const FtpTestOutcome out = FtpTestConnection(fields, testFile, Bounds());
        // Compares as many lines as the case lists; later lines of the log are left open.
        EXPECT_EQ(Texts(out.log).mid(0, int(c.firstLines.size())), c.firstLines);
        EXPECT_FALSE(out.uploaded);
        // For R61 this test makes no claim about reachedEnd; the other codes must stop the
        // connection test early.
        if (c.code != FtpOpenCode::R61) EXPECT_FALSE(out.reachedEnd);
        // The PDF senders' opening gives the same code, on a folder in the same state.
        if (!c.folderExists && c.code == FtpOpenCode::R32) QDir(root->path()).rmdir(c.folder);
        // In the R32 case the connection test has just created the folder. Without removing it
        // first, this opening would find it and give R42. rmdir removes only empty folders, which
        // this one is, as nothing was uploaded.
        EXPECT_EQ(FtpOpenPdfFolder(fields, Bounds()).code, c.code);
    }
}

TEST_F(FtpUploadTest, OnlyTheUploadedTestFileProvesTheAddress) {
    const QString testFile = WriteTestFile(session());
    // The right file must really be on the server, so that the failures below come from the
    // address and not from a missing upload.
    ASSERT_TRUE(FtpTestConnection(Fields(), testFile, Bounds()).uploaded);
    struct Case {
        const char* what;
        QString address;
        QString firstCode;
    };
    // F1 stands for an answer with other content, F2 for no usable answer, be it a 404 or silence.
    const Case cases[] = {
        {"404", QStringLiteral("http://127.0.0.1:%1/nirgends").arg(server->port(1)), "  F2"},
        {"silent", QStringLiteral("http://127.0.0.1:%1").arg(server->port(2)), "  F2"},
        {"another body", QStringLiteral("http://127.0.0.1:%1/%2").arg(server->port(1)).arg(folder), "  F1"},
    };
    // "another body": the folder's own test file is replaced by another text under the same name.
    QDir(root->path()).mkpath(folder + "/" + folder);
    // The test file is looked for under address, folder and file name. The address of the third
    // case already ends in the folder, so the download reaches
    // folder/folder/velorin_remotetest.txt, where this other text lies.
    QFile other(OnServer(folder + "/" + folder + "/velorin_remotetest.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("Willkommen auf unserer Seite");
    other.close();
    for (const Case& c : cases) {
        UploadFields f = Fields();
        f.webAddress = c.address;
        QElapsedTimer t;
        t.start();
        const AddressTestOutcome out = TestInternetAddress(f, testFile, Bounds());
        EXPECT_FALSE(out.valid) << c.what;
        // Stops here if the log is too short, because the next line reads its third entry.
        ASSERT_GE(out.log.size(), 3u) << c.what;
        EXPECT_TRUE(out.log[2].text.startsWith(c.firstCode))
            << c.what << " " << out.log[2].text.toStdString();
        // The silent server must be given up at the 3 second limits from SetUp, well before this
        // one.
        EXPECT_LT(t.elapsed(), TestWait(10000)) << c.what;
    }
}

TEST_F(FtpUploadTest, PdfLandsByteEqualInTheFolder) {
    QByteArray pdf("%PDF-1.4\n");
    // The bytes run from 0 to 250 again and again, so zero bytes, CR and LF are all in the file; a
    // transfer in text mode could change the line ends.
    for (int i = 0; i < 50000; ++i) pdf += char(i % 251);
    const QString path = dataFolder + QStringLiteral("Tag 12.03.2024.pdf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    UploadConnectionState& s = session().office.uploadConnection;
    const UploadFields fields = Fields();
    s.server = fields.server;
    s.user = fields.user;
    // The connection state holds the password in its inverted form, so a test that fills the state
    // directly has to invert it first.
    s.storedPassword = InvertWideChars(fields.password);
    s.folder = fields.folder;
    const Outcome<bool> uploaded = FtpUploadPdf(session().office, path);
    ASSERT_FALSE(uploaded.Refused());
    ASSERT_TRUE(uploaded.value);
    // lastPutOk follows the latest upload: true here, and false again after the refused one below.
    EXPECT_TRUE(s.lastPutOk);
    EXPECT_EQ(FileBytes(OnServer(folder + "/Tag 12.03.2024.pdf")), pdf);

    s.storedPassword = InvertWideChars(QStringLiteral("falsch"));
    const Outcome<bool> refused = FtpUploadPdf(session().office, path);
    // A refused upload returns false with the reason in the result, and no message is shown.
    EXPECT_FALSE(refused.value);
    EXPECT_FALSE(s.lastPutOk);
    EXPECT_EQ(RefusalText(refused.refusal), "R71: Fehler beim Herstellen der FTP-Verbindung!");
    EXPECT_TRUE(messages.Shown().empty());
}
}  // namespace

namespace {
// Needs no server: the functions tested here are told whether the tests passed, as flags, and work
// on the settings files.
class UploadSettingsTest : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
    }
};

TEST_F(UploadSettingsTest, SavingNeedsBothTestsAndAClearedPasswordLeavesNoLine) {
    WriteDataFile("dvconfig.vld", {"dbversion=13081"});
    const UploadFields shown = FieldsOf(session().office.uploadConnection);
    UploadFields typed{0, "ftp.example.org", "planer", "Geheim9", "pdf", "https://www.example.org"};
    // The last two arguments say whether the connection and the address were tested. Equal fields
    // give Unchanged even with both false, so the comparison goes before the demand for tests.
    EXPECT_EQ(SaveUploadConnection(session(), shown, shown, false, false), UploadSave::Unchanged);
    EXPECT_EQ(SaveUploadConnection(session(), typed, shown, false, true), UploadSave::NotTested);
    EXPECT_EQ(SaveUploadConnection(session(), typed, shown, true, false), UploadSave::AddressNotTested);
    EXPECT_EQ(UploadSaveMessage(UploadSave::AddressNotTested),
              "Die Internet-Adresse muss vorher getestet werden!");
    // None of the three calls above may have touched the file.
    EXPECT_EQ(ReadRaw("dvconfig.vld"), Utf8FileBytes({"dbversion=13081"}));

    ASSERT_EQ(SaveUploadConnection(session(), typed, shown, true, true), UploadSave::Stored);
    const QByteArray saved = ReadRaw("dvconfig.vld");
    // The new keys follow the line that was already there, and the password is written inverted.
    EXPECT_EQ(saved, Utf8FileBytes({"dbversion=13081", "ftptransproto2=0", "ftpserver2=ftp.example.org",
                                    "ftpbenutzer2=planer", "ftppasswort2=" + InvertWideChars("Geheim9"),
                                    "ftpstartordner2=pdf", "ftpinetadress2=https://www.example.org"}));
    EXPECT_FALSE(saved.contains("Geheim9"));
    // A stored change also leaves a line in dvchange.vld.
    EXPECT_EQ(ReadRaw("dvchange.vld"), Utf8FileBytes({"Änderung in Ftp-Verbindungseinstellungen"}));

    UploadFields cleared = typed;
    // An emptied password removes its line altogether. The next save, with another user, must not
    // bring it back as a key without a value.
    cleared.password.clear();
    ASSERT_EQ(SaveUploadConnection(session(), cleared, typed, true, true), UploadSave::Stored);
    EXPECT_FALSE(ReadRaw("dvconfig.vld").contains("ftppasswort2"));
    cleared.user = "anderer";
    ASSERT_EQ(SaveUploadConnection(session(), cleared, typed, true, true), UploadSave::Stored);
    EXPECT_FALSE(ReadRaw("dvconfig.vld").contains("ftppasswort2"));  // no empty line for a missing key
}

// The save says why it was refused instead of telling it: a settings lock
// held elsewhere stores nothing; a change marker that cannot be written leaves
// the keys stored.
TEST_F(UploadSettingsTest, RefusalsOfTheSaveComeBackWithItsResult) {
    WriteDataFile("dvconfig.vld", {"dbversion=13081"});
    const UploadFields shown = FieldsOf(session().office.uploadConnection);
    const UploadFields typed{0, "ftp.example.org", "planer", "Geheim9", "pdf", "https://www.example.org"};
    // The mere presence of this file is the settings lock. It is removed after the first save so
    // that the second one can go through.
    WriteDataFile("~dvconfig.vld", {});
    SettingsSave<UploadSave> saved = SaveUploadConnection(session(), typed, shown, true, true);
    QFile::remove(DataPath("~dvconfig.vld"));
    // With the lock held, the result is NotStored, the single refusal names the reason and the
    // file keeps its content.
    EXPECT_EQ(saved.result, UploadSave::NotStored);
    ASSERT_EQ(saved.refusals.size(), 1u);
    EXPECT_EQ(saved.refusals[0].reason, RefusalReason::LockHeld);
    EXPECT_EQ(ReadRaw("dvconfig.vld"), Utf8FileBytes({"dbversion=13081"}));

    // A folder under the marker's name makes writing the marker fail while the settings file stays
    // writable.
    ASSERT_TRUE(QDir().mkdir(DataPath("dvchange.vld")));  // no file can be written there
    saved = SaveUploadConnection(session(), typed, shown, true, true);
    // Stored can come together with a refusal, so a caller has to look at both the result and the
    // refusals.
    EXPECT_EQ(saved.result, UploadSave::Stored);
    ASSERT_EQ(saved.refusals.size(), 1u);
    EXPECT_EQ(saved.refusals[0].reason, RefusalReason::WriteFailed);
    EXPECT_TRUE(ReadRaw("dvconfig.vld").contains("ftpserver2=ftp.example.org"));
    // The connection in the session takes over the new values although the marker failed, and so
    // agrees with the file.
    EXPECT_EQ(session().office.uploadConnection.server, "ftp.example.org");
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(UploadSettingsTest, SwitchingTheUploadOnNeedsBothTests) {
    WriteDataFile("dvconfig.vld", {"dbversion=13081"});
    // The arguments after the session are the wanted state, the present state, and whether the
    // connection and the address were tested.
    EXPECT_EQ(StoreUploadActivation(session(), true, false, false, true),
              UploadActivation::NeedsConnectionTest);
    EXPECT_EQ(StoreUploadActivation(session(), true, false, true, false), UploadActivation::NeedsAddressTest);
    EXPECT_EQ(ReadRaw("dvconfig.vld"), Utf8FileBytes({"dbversion=13081"}));
    EXPECT_EQ(StoreUploadActivation(session(), true, false, true, true), UploadActivation::Stored);
    EXPECT_TRUE(session().office.uploadConnection.pdfUploadEnabled);
    // Switching off needs neither test.
    EXPECT_EQ(StoreUploadActivation(session(), false, true, false, false), UploadActivation::Stored);
    // The key stands in the file once: the second store replaced its value instead of adding a
    // line.
    EXPECT_EQ(ReadRaw("dvconfig.vld"), Utf8FileBytes({"dbversion=13081", "pdf_upload_aktiviert2=aus"}));
}
}  // namespace

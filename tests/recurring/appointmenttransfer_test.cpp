/*
 * Checks the copying of one employee's appointment lines to another key, using real files in the
 * data folder. Tests on the first fixture write month files and a recurring file, pass a request
 * through CheckTransfer, hand its result to TransferAppointments and then compare file contents,
 * backup copies and protocol lines. The last test takes the same path by clicking through the
 * employee list and its transfer window. Backup folders are named after the test clock, so the
 * clock has to move on between two runs that need separate folders.
 */
#include "recurring/appointmenttransfer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include "app/mainform.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/messageboxform.h"
#include "core/forms/modal.h"
#include "core/forms/storetelling.h"
#include "platform/clock.h"
#include "recurring/forms/appointmenttransferform.h"
#include "recurring/recurringstore.h"
#include "session/session.h"
#include "staff/forms/employeelistform.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

// The name is the prefix plus the clock as yyMMddHHmmss, here 12 March 2024, 10:30:00, so it fits
// only while the test clock stands at that second.
const QString kBackup = QStringLiteral("standvor_240312103000/");

class AppointmentTransfer : public VelorinTest {
  protected:
    void Write(const QString& name, const QStringList& lines) { WriteDataFile(name, lines); }
    // Loads through the store, so an enciphered file comes back as plain lines too. Comparisons of
    // exact bytes use ReadRaw instead.
    QStringList Read(const QString& name) {
        StringList l;
        EXPECT_EQ(LoadDataFile(session(), DataPath(name), l), 1) << name.toStdString();
        return l.Lines();
    }
    // The check's result is both the gate and an input of the transfer, so the two calls belong
    // together in this order. The old key is fixed to ANNA and the months keep the request's
    // default. A check that is not ready is recorded as a failure but does not stop the run.
    TransferResult Run(const QString& newKey, const StringList& keys = StringList{"ANNA", "ANNE"}) {
        TransferRequest r;
        r.oldKey = "ANNA";
        r.newKey = newKey;
        const TransferCheck c = CheckTransfer(r, keys);
        EXPECT_TRUE(c.Ready()) << c.text.toStdString();
        return TransferAppointments(session(), dataFolder, r, c);
    }
};

class TransferFromTheEmployeeList : public ProgramWindowsTest {
  protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        BuildCatalogue(session());
    }
};

}  // namespace

TEST_F(AppointmentTransfer, AllMonthsFrom1980To2030AreCopiedAfterAByteCopy) {
    // ANNABELLE begins with ANNA, so her lines show that the whole key is compared: a bare prefix
    // match would copy them as well.
    for (const QString& six : {"198503", "202403", "203012"})
        Write("dv" + six + ".vld", {six + "01ANNA=E08000900Termin#", six + "01ANNABELLE=E08000900x#"});
    // Here the times follow the key directly, 20240301 + ANNA + 08000900, with no '=' to mark
    // where the key ends.
    Write("de202403.vld", {"20240301ANNA08000900---E=Raum$§1", "20240301ANNABELLE08000900---E=y"});
    // Only April is saved enciphered, and the setting is off again before the transfer starts, so
    // the run cannot rely on the setting to know how to read this file.
    session().folderSettings.encipherAppointmentFiles = true;
    StringList enc{"20240401ANNA=U01150130Urlaub#"};
    ASSERT_EQ(SaveDataFile(session(), DataPath("dv202404.vld"), enc), 1);
    const QByteArray encipheredBefore = ReadRaw("dv202404.vld");
    session().folderSettings.encipherAppointmentFiles = false;
    // ANNE already has a line on 1 May, the very day ANNA's line would be copied to.
    Write("dv202405.vld", {"20240501ANNE=E08000900eigen#", "20240501ANNA=E10001100fremd#"});
    const QByteArray mayBefore = ReadRaw("dv202405.vld");
    // Three line forms belong to ANNA: the key first, the key after an underscore, and the key
    // before "_erw". Each has to come out once for ANNE.
    Write("dvwtermin.vld", {"ANNA=W100101202431122024E08001000Teamrunde#", "_ANNA=#15012024#",
                            "ANNA_erw08001000W10E=Ort$§Text", "ANNABELLE=T010101202431122024S07300800x#"});
    const QByteArray recurringBefore = ReadRaw("dvwtermin.vld");

    const TransferResult res = Run("ANNE");

    for (const QString& six : {"198503", "202403", "203012"})
        EXPECT_EQ(Read("dv" + six + ".vld"),
                  (QStringList{six + "01ANNA=E08000900Termin#", six + "01ANNABELLE=E08000900x#",
                               six + "01ANNE=E08000900Termin#"}));
    EXPECT_EQ(Read("de202403.vld").last(), "20240301ANNE08000900---E=Raum$§1");
    EXPECT_EQ(Read("dv202404.vld"),
              (QStringList{"20240401ANNA=U01150130Urlaub#", "20240401ANNE=U01150130Urlaub#"}));
    // The backup must be taken before the file is written and as raw bytes. A copy made by loading
    // and saving would not keep the enciphered form while the setting is off.
    EXPECT_EQ(ReadRaw(kBackup + "dv202404.vld"), encipheredBefore);
    // A day ANNE already has keeps ANNE's line; the file is then not written.
    EXPECT_EQ(ReadRaw("dv202405.vld"), mayBefore);
    EXPECT_FALSE(QFile::exists(DataPath(kBackup + "dv202405.vld")));
    EXPECT_TRUE(
        res.protocol.contains("20240501 : Kein Übertrag da Tagestermine bei neuem Mitarbeiter vorhanden"));
    // The new lines follow the old ones in ANNA's order. ANNA's own lines stay, since this is a
    // copy and not a move.
    EXPECT_EQ(Read("dvwtermin.vld"),
              (QStringList{"ANNA=W100101202431122024E08001000Teamrunde#", "_ANNA=#15012024#",
                           "ANNA_erw08001000W10E=Ort$§Text", "ANNABELLE=T010101202431122024S07300800x#",
                           "ANNE=W100101202431122024E08001000Teamrunde#", "_ANNE=#15012024#",
                           "ANNE_erw08001000W10E=Ort$§Text"}));
    EXPECT_EQ(ReadRaw(kBackup + "dvwtermin.vld"), recurringBefore);
    // The six are dv198503, dv202403, dv202404, dv203012, de202403 and the recurring file. The
    // protocol counts seven as searched, because dv202405 was read but left as it was.
    EXPECT_EQ(res.filesChanged, 6);
    EXPECT_FALSE(res.aborted);
    EXPECT_EQ(res.protocol.first(), "Sicherungsordner standvor_240312103000 wurde erstellt");
    EXPECT_EQ(res.protocol.mid(res.protocol.size() - 4),
              (QStringList{"Zeitraum von 03/1985 bis 12/2030", "7 Datei(en) durchsucht",
                           "Termine in 6 Datei(en) gefunden", "Übertragen der Termine beendet"}));
    // A file with a leading '~' marks its partner as in use, as the next test shows, so one left
    // behind would block a later run.
    EXPECT_FALSE(QFile::exists(DataPath("~dvwtermin.vld")));
    EXPECT_FALSE(QFile::exists(DataPath("~dv202403.vld")));
}

TEST_F(AppointmentTransfer, RecurringEntriesOfTheNewKeyBlockTheCopyAndAHeldFileIsLeftAlone) {
    // A single recurring entry of the new key holds back the whole recurring copy. Unlike in the
    // month files, nothing is decided day by day.
    Write("dvwtermin.vld", {"ANNA=W100101202431122024E08001000a#", "ANNE=T010101202431122024S07300800b#"});
    const QByteArray before = ReadRaw("dvwtermin.vld");
    TransferResult res = Run("ANNE");
    EXPECT_TRUE(res.protocol.contains("Kein Übertrag, da Wdk.Termine bei neuem Mitarbeiter vorhanden!"));
    EXPECT_EQ(ReadRaw("dvwtermin.vld"), before);

    // ANNE's entry is gone, so only the marker file written next can stop the copy.
    Write("dvwtermin.vld", {"ANNA=W100101202431122024E08001000a#"});
    const QByteArray alone = ReadRaw("dvwtermin.vld");
    Write("~dvwtermin.vld", {});
    res = Run("ANNE");
    EXPECT_TRUE(res.protocol.contains("Kein Übertrag, da Datei mit wdk.Terminen in Benutzung war!"));
    EXPECT_EQ(ReadRaw("dvwtermin.vld"), alone);
    // The marker was there before the run and so belongs to another holder. Removing it would
    // release a file that is still in use.
    EXPECT_TRUE(QFile::exists(DataPath("~dvwtermin.vld")));
}

TEST_F(AppointmentTransfer, StopsAtTheFirstFileThatCannotBeReadOrWritten) {
    for (const QString& six : {"202401", "202402", "202403"})
        Write("dv" + six + ".vld", {six + "01ANNA=E08000900a#"});
    QFile damaged(DataPath("dv202402.vld"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The bytes start with the UTF-8 byte order mark, but 0xFF and 0xFE cannot occur in UTF-8, so
    // the content cannot be decoded.
    damaged.write("\xEF\xBB\xBF\xFF\xFE broken");
    damaged.close();
    const QByteArray feb = ReadRaw("dv202402.vld"), mar = ReadRaw("dv202403.vld");
    Write("dvwtermin.vld", {"ANNA=W100101202431122024E08001000a#"});
    const QByteArray recurring = ReadRaw("dvwtermin.vld");

    TransferResult res = Run("ANNE");
    EXPECT_TRUE(res.aborted);
    // January was finished before the stop and keeps its copy: ANNA's line plus ANNE's makes two.
    // An abort does not roll back files already done.
    EXPECT_EQ(Read("dv202401.vld").size(), 2);
    EXPECT_EQ(ReadRaw("dv202402.vld"), feb);
    EXPECT_EQ(ReadRaw("dv202403.vld"), mar);
    // The recurring file has its turn after the months, so a stop in February must leave it alone.
    EXPECT_EQ(ReadRaw("dvwtermin.vld"), recurring);
    // indexOf gives -1 for a missing line, so the two comparisons below prove that both lines
    // exist and that January's comes first.
    const int changed = res.protocol.indexOf("Datei dv202401.vld: Termine übertragen");
    const int stopped = res.protocol.indexOf("Datei dv202402.vld ist unverändert - Übertragen abgebrochen");
    EXPECT_GE(changed, 0);
    EXPECT_GT(stopped, changed);
    EXPECT_EQ(res.refusal.reason, RefusalReason::Damaged);  // for the window to tell
    EXPECT_EQ(res.refusal.path, DataPath("dv202402.vld"));
    // What was looked at, what went, and no word of a run that went through.
    EXPECT_EQ(
        res.protocol.mid(stopped + 1),
        (QStringList{"Geprüft bis zum Abbruch: Zeitraum von 01/2024 bis 02/2024", "1 Datei(en) durchsucht",
                     "Termine nur in 1 Datei(en) übertragen", "Übertragen der Termine abgebrochen"}));

    // A file that cannot be written: its name is taken by a directory in the
    // backup folder, so the before-copy fails and the file stays as it was.
    Write("dv202402.vld", {"2024020"
                           "1ANNA=E08000900a#"});
    const QByteArray feb2 = ReadRaw("dv202402.vld");
    // Folder names are exact to the second. Without this step the second run would share the first
    // run's backup folder.
    Clock::Advance(1000);
    // The name is worked out ahead of the run and blocks it only if the run reads the same second
    // from the clock.
    QDir().mkpath(DataPath("standvor_" + Clock::Now().toString("yyMMddHHmmss") + "/dv202402.vld"));
    res = Run("ANNE");
    EXPECT_TRUE(res.aborted);
    EXPECT_TRUE(RefusalText(res.refusal).endsWith(u"dv202402.vld konnte nicht gespeichert werden [Err21k]"));
    EXPECT_EQ(ReadRaw("dv202402.vld"), feb2);
    EXPECT_EQ(ReadRaw("dv202403.vld"), mar);
    // January already has ANNE's line from the first run, so nothing is copied there. February can
    // be read this time and counts as searched, which makes two; in the first run it could not be
    // decoded and the count stayed at one.
    EXPECT_EQ(
        res.protocol.mid(res.protocol.indexOf("Datei dv202402.vld ist unverändert - Übertragen abgebrochen")),
        (QStringList{"Datei dv202402.vld ist unverändert - Übertragen abgebrochen",
                     "Geprüft bis zum Abbruch: Zeitraum von 01/2024 bis 02/2024", "2 Datei(en) durchsucht",
                     "Keine Termine übertragen", "Übertragen der Termine abgebrochen"}));
}

TEST_F(AppointmentTransfer, KeyAndRangeChecksTouchNothing) {
    const StringList keys{"ANNA", "ANNE", "BERT"};
    struct Case {
        QString key;
        QString text;
    };
    // An empty text means the key is accepted. "anne" is refused because it differs from a known
    // key only in case, while NEU passes although it is not in the list.
    const Case cases[] = {
        {"", "Eingabefeld Mitarbeiter ist leer!"},
        {"A=B", "Das Zeichen '=' darf nicht verwendet werden!"},
        {"A/B", "Das Zeichen '/' darf nicht verwendet werden!"},
        {"..", "Der Name '..' darf nicht verwendet werden!"},
        {"anne", " Mitarbeiter  anne  unterscheidet sich von  ANNE  nur durch Groß-/Kleinschreibung !"},
        {"ANNA", "Alter und neuer Mitarbeiter sind gleich !"},
        {"BERT", ""},
        {"NEU", ""},
    };
    for (const Case& c : cases) {
        TransferRequest r;
        r.oldKey = "ANNA";
        r.newKey = c.key;
        const TransferCheck check = CheckTransfer(r, keys);
        EXPECT_EQ(check.text, c.text) << c.key.toStdString();
        EXPECT_EQ(check.Ready(), c.text.isEmpty());
    }
    TransferRequest r;
    r.oldKey = "ANNA";
    r.newKey = "ANNE";
    r.months = TransferMonths::Range;
    // Short input is completed: "23" becomes 2023 and "2" becomes "02". The numbers are year * 100
    // + month, so 2023 * 100 + 11 = 202311, and comparing them compares months in time order.
    r.fromMonth = "11", r.fromYear = "23", r.toMonth = "2", r.toYear = "24";
    TransferCheck c = CheckTransfer(r, keys);
    ASSERT_TRUE(c.Ready());
    EXPECT_EQ(c.fromNumber, 202311);
    EXPECT_EQ(c.toNumber, 202402);
    EXPECT_EQ(c.toMonth, "02");
    std::swap(r.fromMonth, r.toMonth);
    std::swap(r.fromYear, r.toYear);
    c = CheckTransfer(r, keys);
    EXPECT_EQ(c.text, "'bis Jahr' muss größer als oder gleich 'von Jahr' sein !");
    EXPECT_EQ(c.field, TransferField::ToYear);
    // The years are still in the wrong order after the swap, yet the message is about the month:
    // values are checked as numbers before their order is.
    r.fromMonth = "-1";
    EXPECT_EQ(CheckTransfer(r, keys).text, "Der Wert 'von Monat' ist nicht positiv nummerisch !");
    EXPECT_TRUE(QDir(dataFolder).entryList({"standvor_*"}, QDir::Dirs).isEmpty());
}

// The employee list offers the new key only after a transfer that went
// through: one stopped by a month file it could not write leaves the key
// without its appointments, and the protocol says so.
TEST_F(TransferFromTheEmployeeList, OnlyATransferThatWentThroughOffersTheNewKey) {
    WriteDataFile("dvma3.vld", {"ANNA"});
    WriteDataFile("dv202502.vld", {"2025020"
                                   "3ANNA=E08000900a#"});
    WriteDataFile("dv202504.vld", {"2025040"
                                   "1ANNA=E08000900b#"});
    struct Case {
        bool blocked;  // the copy of February cannot be made before it is written
        QStringList protocolEnd;
        QString offered;
    };
    // The blocked case has to come first, as it leaves both months without ANNE's lines. After a
    // successful run her days would be taken and a second run would find nothing to copy.
    const Case cases[] = {
        {true,
         {"Datei dv202502.vld ist unverändert - Übertragen abgebrochen",
          "Geprüft bis zum Abbruch: Zeitraum von 02/2025 bis 02/2025", "1 Datei(en) durchsucht",
          "Keine Termine übertragen", "Übertragen der Termine abgebrochen"},
         ""},
        {false,
         {"Zeitraum von 02/2025 bis 04/2025", "2 Datei(en) durchsucht", "Termine in 2 Datei(en) gefunden",
          "Übertragen der Termine beendet"},
         "ANNE"},
    };
    for (const Case& c : cases) {
        TMListeForm list(session(), mainWindow.get());
        QStringList protocol, boxes;
        // Runs for each modal dialog, also while an earlier call is still active: the click in the
        // list opens the transfer window, and its start button can open a message box.
        const ScopedModalHook hook([&](QDialog& shown) {
            if (auto* box = qobject_cast<TZeigeNachrichtForm*>(&shown)) {
                boxes << box->MessageText;
            } else if (&shown == &list) {
                list.MaListeLBox->setCurrentRow(0);
                list.TermDatKopBtn->click();
            } else if (auto* transfer = qobject_cast<TTermDatKopForm*>(&shown)) {
                const QString backup = "standvor_" + Clock::Now().toString("yyMMddHHmmss");
                if (c.blocked) QDir().mkpath(DataPath(backup + "/dv202502.vld"));
                transfer->MitarbeiterNeuEdit->setText("ANNE");
                transfer->StartBtn->click();
                protocol = transfer->ProtokollREdit->toPlainText().split(u'\n');
                QDir(DataPath(backup)).removeRecursively();
            }
        });
        ASSERT_EQ(list.ShowLocked(), 1) << boxes.join(u'|').toStdString();
        ASSERT_GE(protocol.size(), c.protocolEnd.size());
        EXPECT_EQ(protocol.mid(protocol.size() - c.protocolEnd.size()), c.protocolEnd);
        EXPECT_EQ(list.MaNeuEdit->text(), c.offered);
        EXPECT_EQ(boxes, c.blocked ? QStringList{"Zugriffsfehler\n\nDatei dv202502.vld konnte nicht "
                                                 "gespeichert werden [Err21k]"}
                                   : QStringList{});
        Clock::Advance(1000);
    }
    StringList april;
    ASSERT_EQ(LoadDataFile(session(), DataPath("dv202504.vld"), april), 1);
    EXPECT_EQ(april.Count(), 2);
}

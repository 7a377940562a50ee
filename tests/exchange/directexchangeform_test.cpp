/*
 * Drives the calendar exchange window against a running CalDAV server: a calendar is bound in the
 * chooser, days and recurring slots are exported to it, changed items are listed for import, and
 * closing offers to prune the change log. The tests click the form's own buttons and then read
 * labels, recorded messages, the session and the data files. Form and test share one session, so
 * the folder bound by the chooser is the one the export writes to and the test inspects. Binding
 * comes first, since an export without a calendar yields only a message.
 */
#include "exchange/forms/directexchangeform.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include "app/mainform.h"
#include "app/startup.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/modal.h"
#include "core/forms/storetelling.h"
#include "core/mainstate.h"
#include "core/viewdate.h"
#include "exchange/caldavfixture.h"
#include "exchange/exchangesession.h"
#include "exchange/forms/calendarchoiceform.h"
#include "recurring/recurringstore.h"
#include "support/qtprinters.h"

namespace {

// Adds the main window and the employee anna to the CalDAV fixture. The forms under test are
// locals of the test bodies, so they are gone before TearDown destroys the main window their links
// lead to.
class DirectExchangeForm : public CalDavTest {
  protected:
    void SetUp() override {
        CalDavTest::SetUp();
        mainWindow = CreateForms(session());
        // Must follow CreateForms: the links read the pickers through this pointer and own
        // nothing.
        links.w = mainWindow.get();
        session().staff.passwords.passwordLines = StringList{"anna=mivo"};
        session().exchange.direct.employeeKey = "anna";
    }
    void TearDown() override {
        // The main window goes before the base class takes down what it was built on.
        DestroyForms(std::move(mainWindow));
        CalDavTest::TearDown();
    }
    // Connects in the chooser and takes the calendar of that path over (or cancels).
    void Choose(TOlDirectForm& form, const QString& path, bool take, const QString& password = kPassword,
                int port = 0) {
        // The click at the end shows the chooser modally and returns only when it has closed, so
        // the hook must be in place beforehand and do all its work while the dialog is up. The
        // cast leaves other dialogs alone.
        const ScopedModalHook hook([&](QDialog& shown) {
            auto* chooser = qobject_cast<TOlAuswKalForm*>(&shown);
            if (!chooser) return;
            // Port 0 stands for the fixture's own server; tests that start a second server pass
            // its port.
            chooser->ServerEdit->setText(
                QStringLiteral("https://127.0.0.1:%1/").arg(port ? port : radicale->port()));
            chooser->UserEdit->setText("anna");
            chooser->PasswordEdit->setText(password);
            chooser->VerbindenBtn->click();
            // Copied while the chooser is still at hand, for tests that expect the connection to
            // fail.
            chooserError = chooser->ErrLabel->text();
            // Only an exact path counts. Without such a row nothing is taken and the dialog goes
            // on to the rejection below.
            const auto rows = chooser->AlleKalenderLBox->findItems(path, Qt::MatchExactly);
            if (take && !rows.isEmpty()) {
                chooser->AlleKalenderLBox->setCurrentItem(rows[0]);
                emit chooser->AlleKalenderLBox->itemDoubleClicked(rows[0]);
            }
            // A double click that took the calendar has closed the dialog with a nonzero result.
            // Otherwise it is rejected here, or the click that opened it would keep waiting.
            if (chooser->isVisible() || shown.result() == 0) shown.reject();
        });
        form.ChgKalenderBtn->click();
    }

    std::unique_ptr<TMainForm> mainWindow;
    // The main window's pickers, handed over as the program would.
    struct MainWindowLinks : DirectExchangeLinks {
        const TMainForm* w = nullptr;
        TMaWahlForm* maWahlForm() const override { return w->maWahlForm(); }
        TAuswTagForm* auswTagForm() const override { return w->auswTagForm(); }
    } links;
    QString chooserError;
};

}  // namespace

TEST_F(DirectExchangeForm, TheChooserBindsACalendarAndCancelKeepsTheBinding) {
    TOlDirectForm form(session(), &links);
    MessageRecorder messages;
    // A path is user@host, one backslash and the calendar's name, while the bound folder reports
    // the name alone.
    Choose(form, "anna@127.0.0.1\\Arbeit", true);
    EXPECT_EQ(form.FolderPathEdit->text(), "anna@127.0.0.1\\Arbeit");
    ASSERT_NE(session().exchange.direct.calendarFolder, nullptr);
    EXPECT_EQ(session().exchange.direct.calendarFolder->Name(), "Arbeit");

    // The connection succeeds but no row is taken, so the chooser is cancelled. The earlier
    // binding must survive both in the edit and in the session.
    Choose(form, "anna@127.0.0.1\\Privat", false);
    EXPECT_EQ(form.FolderPathEdit->text(), "anna@127.0.0.1\\Arbeit");
    EXPECT_EQ(session().exchange.direct.calendarFolder->Name(), "Arbeit");

    // A refused login is reported in the chooser's own label and not in a message box, which is
    // why the recorder is still empty at the end.
    Choose(form, "anna@127.0.0.1\\Privat", true, "falsch");
    EXPECT_TRUE(chooserError.startsWith("Der Kalender-Server hat die Anmeldung abgelehnt !"));
    EXPECT_EQ(session().exchange.direct.calendarFolder->Name(), "Arbeit");
    // The password is kept scrambled and never shown again.
    const CalendarServerSettings stored = LoadCalendarServerSettings();
    EXPECT_EQ(stored.user, "anna");
    EXPECT_NE(stored.storedPassword, "falsch");
    // Built after the settings were stored, so a password filled in from them would show in its
    // edit.
    TOlAuswKalForm again(session());
    const ScopedModalHook hook([&](QDialog& shown) {
        EXPECT_TRUE(again.PasswordEdit->text().isEmpty());
        shown.reject();
    });
    ShowModal(again);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(DirectExchangeForm, TheMonthsDaysAreExportedAndTheRecurringCountSaysWhatWasNotWritten) {
    TOlDirectForm form(session(), &links);
    MessageRecorder messages;
    session().view.shownYear = 2024;
    session().view.shownMonth = 3;
    // The key is day and employee; each slot is a letter, start, end and text closed by #. Here
    // that is 05.03.2024 from 08:00 to 09:00.
    WriteDataFile("dv202403.vld", {"20240305anna=E08000900Besprechung#"});
    // Without a bound calendar the button only gives this message. The last check expects the same
    // single text, so no later step may add one.
    form.EinmalUebertragBtn->click();
    EXPECT_EQ(messages.Texts(), QStringList{"Kein Kalender ausgewählt !"});
    Choose(form, "anna@127.0.0.1\\Privat", true);
    // Takes the days of the month shown in the session: 31 for March 2024, though only the 5th has
    // an entry.
    form.MonatEinfuegBtn->click();
    EXPECT_EQ(form.OlDirectLBox->count(), 31);
    form.EinmalUebertragBtn->click();
    EXPECT_EQ(form.StaticText3->text(), "   0 Termin(e) bereinigt ");
    EXPECT_EQ(form.StaticText4->text(), "   1 Termin(e) eingetragen ");
    // The repeated run removes the item of the run before and writes it anew, so 1 is cleaned up
    // and no second copy piles up.
    form.EinmalUebertragBtn->click();
    EXPECT_EQ(form.StaticText3->text(), "   1 Termin(e) bereinigt ");

    // Two series of the same employee, both from 01.03.2024 to 31.12.2024. One of them has no
    // counterpart in the calendar, so the label says 1 of 2 and the other is entered.
    session().recurring.store.RecurringList =
        StringList{"anna=M120103202431122024E11001200Monat#W700103202431122024E09001000Sonntag#"};
    form.BtnWdkAktivBtn->click();
    form.WdkUebertragBtn->click();
    EXPECT_EQ(form.ErrLabel->text(),
              "1 von 2 VELORIN-Wdk.Terminen konnte(n) nicht übertragen werden ! ( keine Kompatibilität )");
    EXPECT_EQ(form.StaticText9->text(), "   1  Wdk.Termin(e) eingetragen ");
    QVector<CalendarItem> items;
    ASSERT_EQ(session().exchange.direct.calendarFolder->Items(items), StoreResult::Done);
    // One day item in spite of two runs, plus one series, makes two.
    EXPECT_EQ(items.size(), 2);
    for (const CalendarItem& item : items)
        EXPECT_EQ(session().exchange.direct.calendarFolder->Delete(item), StoreResult::Done);
    EXPECT_EQ(messages.Texts(), QStringList{"Kein Kalender ausgewählt !"});
}

TEST_F(DirectExchangeForm, ItemsTheServerRefusesAreCountedAndListedWithTheServersAnswer) {
    // Declared before the process, so the server's folder outlives it.
    QTemporaryDir folder;
    PeerProcess strict;
    StartRadicale(strict, folder.path(), {"--refuse=ABLEHNEN"});
    TOlDirectForm form(session(), &links);
    MessageRecorder messages;
    Choose(form, "anna@127.0.0.1\\Arbeit", true, kPassword, strict.port());
    // The slot to be refused stands between two good ones: 2 entered and 1 refused show that the
    // run goes on past a refusal.
    WriteDataFile("dv202403.vld", {"20240305anna=E08000900Vorher#E10001100ABLEHNEN bitte#E12001300Nachher#"});
    // Puts the day into the transfer table directly, without the month button. The value behind
    // the key is the time of the change.
    session().exchange.direct.transferTable = QStringList{"20240305anna=20240312_10h30"};
    form.EinmalUebertragBtn->click();
    EXPECT_EQ(form.StaticText4->text(), "   2 Termin(e) eingetragen ");
    EXPECT_EQ(form.ErrLabel->text(), "   1 Termin(e) abgelehnt ");
    // The refused item is named by day, times and text, with the server's answer on the line
    // below.
    EXPECT_EQ(messages.Texts(),
              QStringList{"Der Kalender-Server hat 1 Termin(e) abgelehnt :\n\n"
                          "05.03.2024 10:00-11:00 ABLEHNEN bitte\n      HTTP 400: Bad Request"});

    // The recurring export counts its own refusals beside the slots it cannot write.
    session().recurring.store.RecurringList = StringList{
        "anna=M120103202431122024E11001200Monat#W700103202431122024E09001000ABLEHNEN Sonntag#"
        "J000103202431122024E12001300Jahr#"};
    form.BtnWdkAktivBtn->click();
    form.WdkUebertragBtn->click();
    EXPECT_EQ(form.StaticText9->text(), "   1  Wdk.Termin(e) eingetragen ");
    EXPECT_EQ(form.ErrLabel->text(),
              "1 von 3 VELORIN-Wdk.Terminen konnte(n) nicht übertragen werden ! ( keine Kompatibilität )\n"
              "   1  Wdk.Termin(e) abgelehnt ");
    // The second text comes from the recurring run, which reports its refusals in a box of its
    // own.
    EXPECT_EQ(messages.Texts().size(), 2);
}

// A calendar the user may read but not write into answers every item with
// 403 and a line of text: the run ends at the first with one text for the
// calendar, not a refused login nor a list of every item refused.
TEST_F(DirectExchangeForm, ACalendarThatTakesNoItemsEndsTheRunWithOneText) {
    QTemporaryDir folder;
    PeerProcess readOnly;
    StartRadicale(readOnly, folder.path(), {"--read-only"});
    TOlDirectForm form(session(), &links);
    MessageRecorder messages;
    Choose(form, "anna@127.0.0.1\\Arbeit", true, kPassword, readOnly.port());
    // Reading is allowed, so the binding itself has to succeed; if it does not, the chooser's
    // error explains why.
    ASSERT_NE(session().exchange.direct.calendarFolder, nullptr) << chooserError.toStdString();
    // Three slots, so that a run carrying on after the first answer would give itself away by
    // counting refusals.
    WriteDataFile("dv202403.vld", {"20240305anna=E08000900Vorher#E10001100Mitte#E12001300Nachher#"});
    session().exchange.direct.transferTable = QStringList{"20240305anna=20240312_10h30"};
    form.EinmalUebertragBtn->click();
    EXPECT_EQ(form.StaticText4->text(), "   0 Termin(e) eingetragen ");
    EXPECT_EQ(form.ErrLabel->text(), "");
    EXPECT_EQ(messages.Texts(),
              QStringList{"Der gewählte Kalender nimmt keine Termine an !\n(anderen Kalender "
                          "wählen)\n\n0 Termin(e) bereinigt\n0 Termin(e) eingetragen"});
}

TEST_F(DirectExchangeForm, TheImportPageListsTheChangedItemsAndShowsOneInDetail) {
    TOlDirectForm form(session(), &links);
    form.show();  // takes the chosen employee
    MessageRecorder messages;
    Choose(form, "anna@127.0.0.1\\Arbeit", true);
    CalendarFolder* calendar = session().exchange.direct.calendarFolder;
    ASSERT_NE(calendar, nullptr);
    CalendarItem item =
        Timed("Kunde", QDateTime(QDate(2024, 3, 14), QTime(0, 0)), 45);  // changed now: 12.03.2024 10:30
    item.Location = "Büro";
    item.Body = "vOE Notiz";
    ASSERT_EQ(calendar->Save(item), StoreResult::Done);

    form.OutlookTEinlesenBtn->click();
    EXPECT_EQ(form.ErrLabel->text(), "Von - Datum nicht ausgewählt !");
    // A period from the 13th to the 12th runs backwards and is refused.
    form.LMVonEdit->setText("13.03.2024");
    form.LMBisEdit->setText("12.03.2024");
    form.OutlookTEinlesenBtn->click();
    EXPECT_EQ(form.ErrLabel->text(), "Bis-Datum muss größer als Von-Datum sein");
    // From and to are now both the 12th, and a single day is a valid period. The period goes by
    // the time of change: the item is found under the 12th although it takes place on the 14th.
    form.LMVonEdit->setText("12.03.2024");
    form.OutlookTEinlesenBtn->click();
    ASSERT_EQ(form.OlDirectListView->topLevelItemCount(), 1);
    EXPECT_EQ(form.OlDirectListView->topLevelItem(0)->text(5), "Kunde");
    form.OlDirectListViewClick();
    EXPECT_EQ(form.BetreffEdit->text(), "Kunde");
    EXPECT_EQ(form.OrtEdit->text(), "Büro");
    EXPECT_EQ(form.BeginntEdit->text(), "14.03.2024");
    EXPECT_EQ(form.UzVonEdit->text(), "00:00");  // midnight keeps its time
    EXPECT_EQ(form.UzBisEdit->text(), "00:45");
    EXPECT_EQ(form.LastModiTimeSText->text(), "12.03.2024 10:30");
    EXPECT_TRUE(form.EinmalTSText->isEnabled());
    EXPECT_TRUE(form.ImportierenBtn->isEnabled());  // it fits, and no kind holds it yet
    EXPECT_TRUE(form.KompatibelSText->text().isEmpty());

    // A click after a period change finds no listing behind the rows: the list empties.
    form.LMBisEdit->setText("13.03.2024");
    // The detail fields empty on the edit itself, before any click.
    EXPECT_TRUE(form.BetreffEdit->text().isEmpty());
    form.OlDirectListViewClick();
    EXPECT_EQ(form.OlDirectListView->topLevelItemCount(), 0);
    ASSERT_EQ(calendar->Delete(item), StoreResult::Done);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(DirectExchangeForm, ClosingOffersToPruneTheLogAndTheButtonCountsWhatRemains) {
    BuildCatalogue(session());
    TOlDirectForm form(session(), &links);
    // The window has read two lines while the log on disk holds three. Pruning may drop only what
    // was read, or the other workstation's change would be lost unseen.
    const QStringList read{"20240305anna=20240312_10h30", "wdhterm_anna"};
    session().exchange.direct.transferTable = read;
    // Meanwhile another workstation notes a change of another day.
    const QStringList log{"20240305anna=20240312_10h30", "wdhterm_anna", "20240308anna=20240312_11h30"};
    WriteDataFile("ltanna.vld", log);
    WriteDataFile("dvma3.vld", {"anna"});  // the main view repaints after closing
    session().main.status.outlookButtonCaption = "Outlook (3)";
    // Reads the file afresh at each call, since the state on disk is what counts here.
    auto logLines = [this] {
        StringList lines;
        EXPECT_EQ(LoadDataFile(session(), DataPath("ltanna.vld"), lines), 1);
        return lines.Lines();
    };
    MessageRecorder messages;

    // Answer 0 declines the question, so the log must stay whole.
    messages.Answer(0);
    form.CloseBtn->click();
    EXPECT_EQ(messages.Texts(), QStringList{"Protokoll der Terminänderungen löschen ?"});
    EXPECT_EQ(logLines(), log);

    // The log's lock is held elsewhere: nothing is pruned, and the button keeps its count.
    QFile lock(DataPath("~ltanna.vld"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // Closed but left on disk: the presence of the file is the lock, so it holds until the file is
    // removed below.
    lock.close();
    messages.Answer(1);
    form.CloseBtn->click();
    EXPECT_EQ(logLines(), log);
    EXPECT_EQ(session().main.status.outlookButtonCaption, "Outlook (3)");
    ASSERT_TRUE(QFile::remove(DataPath("~ltanna.vld")));

    messages.Clear();
    messages.Answer(1);
    // The lines read are still known after the failed attempt, so closing again can prune: 3 lines
    // less the 2 read leave the change of the 8th, and both the button and the list show 1.
    form.CloseBtn->click();
    EXPECT_EQ(logLines(), QStringList{"20240308anna=20240312_11h30"});
    EXPECT_EQ(session().main.status.outlookButtonCaption, "Outlook (1)");
    EXPECT_EQ(form.OlDirectLBox->count(), 1);

    // From the import page nothing is asked.
    messages.Clear();
    form.PageControl1->setCurrentIndex(1);
    form.CloseBtn->click();
    EXPECT_TRUE(messages.Texts().isEmpty());
}

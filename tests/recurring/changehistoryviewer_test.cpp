/*
 * Follows change records from '#'-separated lines to what a user sees. ShownChangeRecords first
 * hides private texts, and its result feeds the row builder, the search and the text export, so
 * those steps work on masked records. The last test runs the whole path in the history window:
 * changing month, searching, saving to a file and opening the day of a record. A modal hook plays
 * the user there.
 */
#include "recurring/changehistoryviewer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "app/mainform.h"
#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/modal.h"
#include "core/forms/storetelling.h"
#include "recurring/forms/changehistoryform.h"
#include "recurring/forms/founddayform.h"
#include "session/session.h"
#include "staff/passwords.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

// The first digit matches the symbol expected below: 1 deleted, 2 new, 3 changed. In the third
// record the two digits after it are set as well, and two cells of its row are marked. A text
// starting with '~' is private.
const QStringList kRecords = {
    "100000#01.03. 08:15#meier#4#FE#MEIER#05.03.24#Extern#08:00-09:00#Kunde#",
    "200000#02.03. 09:00#schulz#x#FW#AB#wdk.Ter#Intern#10:00-11:00#Runde#",
    "311000#03.03. 10:30#schulz#9#SE#AB#05.03.95#Intern#12:00-13:00#~geheim#",
};

// Grants access to nobody's private texts, so the third record is masked wherever this is passed.
auto NoPrivate = [](const QString&) { return false; };

class ChangeHistoryView : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
    }
};

}  // namespace

TEST_F(ChangeHistoryView, RowsShowSymbolsMarkersAndPasswordKinds) {
    const QStringList shown = ShownChangeRecords(kRecords, NoPrivate);
    const ChangeHistoryRow deleted = ChangeRowOf(shown[0]), added = ChangeRowOf(shown[1]),
                           changed = ChangeRowOf(shown[2]);
    EXPECT_EQ(deleted.symbol, ChangeSymbol::Deleted);
    EXPECT_EQ(added.symbol, ChangeSymbol::New);
    EXPECT_EQ(changed.symbol, ChangeSymbol::Changed);
    EXPECT_EQ(deleted.textLine.left(1), QStringLiteral("-"));
    EXPECT_EQ(added.textLine.left(1), QStringLiteral("+"));
    EXPECT_EQ(changed.textLine.left(1), QString(QChar(0x00D8)));
    // The kind and time of the third row changed; nothing else.
    for (int c : {5, 11, 13}) EXPECT_EQ(changed.cellSymbols[c], ChangeSymbol::None) << c;
    // The marked cells match the two '>' signs in the text line further down, one before the kind
    // and one before the time.
    for (int c : {7, 9}) EXPECT_EQ(changed.cellSymbols[c], ChangeSymbol::Property) << c;
    EXPECT_EQ(deleted.cells[2], QStringLiteral("-"));  // kind 4
    EXPECT_EQ(added.cells[2], QStringLiteral("-"));    // not a digit
    EXPECT_EQ(changed.cells[2], QStringLiteral("---"));
    // Columns have fixed widths. The last text is padded as well: the 12 letters of "ausgeblendet"
    // and 50 blanks make 62 characters.
    EXPECT_EQ(changed.textLine,
              QStringLiteral("Ø 03.03. 10:30 schulz     --- SE  AB           05.03.95   > Intern           > "
                             "12:00-13:00      ausgeblendet") +
                  QString(50, u' '));
}

TEST_F(ChangeHistoryView, SearchCoversTheWholeLineButNeverAPrivateText) {
    const QStringList shown = ShownChangeRecords(kRecords, NoPrivate);
    // The first record holds the word twice, as "meier" and as "MEIER", but is listed once. The
    // lower-case search on the next line finds "Kunde#", so case does not matter.
    EXPECT_EQ(FilterChangeRecords(shown, QStringLiteral("MEIER")).size(), 1);
    EXPECT_EQ(FilterChangeRecords(shown, QStringLiteral("kunde#")).size(), 1);  // across a separator
    // Masking happens before the search. Otherwise a hit would reveal that the hidden text
    // contains the word.
    EXPECT_EQ(FilterChangeRecords(shown, QStringLiteral("geheim")).size(), 0);
    EXPECT_EQ(FilterChangeRecords(shown, QString()).size(), 3);
    // The owner's view shows the text.
    EXPECT_EQ(FilterChangeRecords(ShownChangeRecords(kRecords, [](const QString&) { return true; }),
                                  QStringLiteral("geheim"))
                  .size(),
              1);
    const QStringList text = ChangeHistoryText(QStringLiteral("03 / 2024"), QString(), shown);
    EXPECT_FALSE(text.join(u'\n').contains(QStringLiteral("geheim")));
    EXPECT_TRUE(text.join(u'\n').contains(QStringLiteral("ausgeblendet")));
}

TEST_F(ChangeHistoryView, DaysOfRecordsAndMonthSteps) {
    // Two-digit years fall into two centuries: 95 becomes 1995 and 24 becomes 2024. The entry key
    // is the date as yyyyMMdd followed by the staff key.
    const auto day95 = DayOfChangeRecord(QStringLiteral("AB"), QStringLiteral("05.03.95"));
    ASSERT_TRUE(day95);
    EXPECT_EQ(day95->entryKey, QStringLiteral("19950305AB"));
    EXPECT_EQ(DayOfChangeRecord(QStringLiteral("AB"), QStringLiteral("05.03.24"))->entryKey,
              QStringLiteral("20240305AB"));
    // A recurring record has this word in place of a date, so there is no day to open and the
    // result is empty.
    EXPECT_FALSE(DayOfChangeRecord(QStringLiteral("AB"), QStringLiteral("wdk.Ter")));
    // Steps stop at January 1980 and December 2030 and return the same month there, while inside
    // the range they cross the turn of the year.
    EXPECT_EQ(StepChangeMonth(QDate(1980, 1, 1), -1), QDate(1980, 1, 1));
    EXPECT_EQ(StepChangeMonth(QDate(2030, 12, 1), 1), QDate(2030, 12, 1));
    EXPECT_EQ(StepChangeMonth(QDate(2024, 1, 1), -1), QDate(2023, 12, 1));
}

TEST_F(ChangeHistoryView, WindowListsSavesAndOpensTheDay) {
    TMainForm mainWindow(session());
    mainWindow.CreateOwnedForms();
    session().staff.passwords.passwordLines =
        StringList{QStringLiteral("AB=geheim1"), QStringLiteral("MEIER=mivo")};
    TGelTerminForm form(session(), mainWindow.masuTermForm());
    QString shownCaption;
    int savedRows = -1;
    const QString target = tempRoot.path() + QStringLiteral("/liste.txt");
    // One hook serves three dialogs: the history window, the file dialog opened by its save
    // button, and the day window opened by a click on a record. The inner ones arrive while the
    // first call is still running.
    SetModalHook([&](QDialog& d) {
        if (auto* f = qobject_cast<TGelTerminForm*>(&d)) {
            // No history this month: one row says so.
            ASSERT_EQ(f->UebersichtListView->topLevelItemCount(), 1);
            EXPECT_EQ(f->UebersichtListView->topLevelItem(0)->text(0),
                      QStringLiteral("Keine Änderungen vorhanden"));
            EXPECT_TRUE(f->UebersichtListView->topLevelItem(0)->isFirstColumnSpanned());
            EXPECT_FALSE(f->InDateiSpeichernSBtn->isEnabled());
            f->MonatM_SBtn->click();  // February: nothing either
            f->MonatP_SBtn->click();
            f->MonatP_SBtn->click();  // April
            EXPECT_EQ(f->MonatJahrLabel->text(), QStringLiteral("04 / 2024"));
            EXPECT_EQ(f->Label5->text(), QStringLiteral("3 Einträge"));
            // The private text stays hidden in the window too.
            EXPECT_EQ(f->UebersichtListView->topLevelItem(2)->text(12), QStringLiteral("ausgeblendet"));
            f->SuchEdit->setText(QStringLiteral("meier"));
            // Qt emits textEdited only for typing, not for setText, so the signal is sent by hand
            // to start the search.
            emit f->SuchEdit->textEdited(f->SuchEdit->text());
            EXPECT_EQ(f->Label5->text(), QStringLiteral("1 Eintrag"));
            // The search is cleared before saving, so that all three records are listed again.
            f->SuchEdit->setText(QString());
            emit f->SuchEdit->textEdited(QString());
            f->InDateiSpeichernSBtn->click();
            savedRows = f->UebersichtListView->topLevelItemCount();
            // A recurring record does nothing; the first record opens its day.
            f->UebersichtListView->setCurrentItem(f->UebersichtListView->topLevelItem(1));
            emit f->UebersichtListView->itemClicked(f->UebersichtListView->topLevelItem(1), 0);
            f->UebersichtListView->setCurrentItem(f->UebersichtListView->topLevelItem(0));
            emit f->UebersichtListView->itemClicked(f->UebersichtListView->topLevelItem(0), 0);
        } else if (auto* save = qobject_cast<QFileDialog*>(&d)) {
            save->selectFile(target);
            // QFileDialog declares accept as protected, while QDialog has it public. The call
            // through the base still reaches the file dialog's own version.
            static_cast<QDialog*>(save)->accept();
        } else if (auto* found = qobject_cast<TMasuTermForm*>(&d)) {
            shownCaption = found->sZeigTag1SText->text();
        }
    });
    // Written in reverse, yet the window shows the private third record in row 2: the last line of
    // the file is listed first.
    WriteDataFile(QStringLiteral("gv202404.vld"), QStringList(kRecords.crbegin(), kRecords.crend()));
    ShowModal(form);
    // The hook holds references to local variables of this test, so it is removed before they go
    // out of scope.
    SetModalHook(nullptr);
    EXPECT_EQ(savedRows, 3);
    EXPECT_EQ(shownCaption, QStringLiteral("Dienstag, 05.03.2024"));
    StringList saved;
    ASSERT_TRUE(LoadDataFile(session(), target, saved));
    EXPECT_TRUE(saved[1].startsWith(QStringLiteral("VELORIN PRO - Stand 12.03.2024 10:30")));
    EXPECT_FALSE(saved.Text().contains(QStringLiteral("geheim")));
    EXPECT_EQ(messages.Texts().last(),
              QStringLiteral("Daten sind in Datei\n\n%1\n\ngespeichert.").arg(target));
}

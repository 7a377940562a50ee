/*
 * Drives the yearly vacation account dialog through its widgets and checks what reaches the disk.
 * SetUp writes the employee, account and month files and fills the session's employee lists; the
 * tests then open TRestUrlForm, pick a key with Select, enter figures with Type and press a
 * button. Results are read back from the account file, the session's shared AccountList and the
 * collected messages. Two marker files matter as well: the "~" file that stands while the dialog
 * holds the year, and dvchange.vld, which a successful save leaves behind.
 */
#include "vacation/accountdialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/forms/modal.h"
#include "core/refresh.h"
#include "core/viewdate.h"
#include "support/testenv.h"
#include "vacation/forms/vacationaccountform.h"
#include "vacation/forms/vacationtableform.h"
#include "vacation/vacationaccounts.h"

namespace {

class AccountDialog : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        session().view.shownYear = 2024;
        BuildCatalogue(session());
        WriteDataFile("dvma3.vld", {"MAYER", "KOCH", "BRAUN"});
        session().employeeLists.shownEmployees = StringList{"MAYER", "KOCH", "BRAUN"};
        session().employeeLists.allEmployees = session().employeeLists.shownEmployees;
        // KOCH has an account line and, below, one whole vacation day, so his balance is 2.0 + 1.5
        // + 30.0 - 1.0 = 32.5. MAYER and BRAUN have no line, and ALT has a line but is no
        // employee; the save must cope with both.
        WriteDataFile("dvurl2024.vld", {"KOCH=    2.0#    1.5#   30.0#", "ALT=    1.0#    0.0#   20.0#"});
        WriteDataFile("dv202403.vld", {"20240315KOCH=U08001700#"});
    }
    bool Exists(const QString& name) const { return QFile::exists(DataPath(name)); }
    QStringList AccountFile() {
        StringList lines;
        // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value;
        // after a failed load the test runs on with whatever lines holds.
        EXPECT_EQ(LoadTextFileOnce(DataPath("dvurl2024.vld"), lines), 1);
        return lines.Lines();
    }
    static void Select(TRestUrlForm& form, const QString& key) {
        // value(0) yields a null pointer when no item has exactly this text, so a wrong key leaves
        // no current item instead of indexing an empty list.
        form.RestUrlLBox->setCurrentItem(form.RestUrlLBox->findItems(key, Qt::MatchExactly).value(0));
    }
    // setText alone does not emit editingFinished, so the signal is sent by hand, as if the user
    // had left the field. Tests that need an entry the dialog has not yet been told about call
    // setText directly.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->editingFinished();
    }
};

}  // namespace

TEST(AccountFigureInput, TypedTexts) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // nullopt means "not a number" and differs from 0.0: empty text is a valid zero, while "abc"
    // and "12a" are refused. A comma works as the decimal point, and "1.2.3" ends at its second
    // point.
    const Case cases[] = {
        {"3,5", 3.5}, {"-2", -2.0},          {"", 0.0},    {"abc", std::nullopt}, {"1.2.3", 1.2},
        {"-x", 0.0},  {"12a", std::nullopt}, {"0.0", 0.0},
    };
    for (const Case& c : cases) {
        const std::optional<double> v = ParseAccountFigure(QString::fromLatin1(c.text));
        // Has to end the test on a mismatch, because the next line dereferences both optionals
        // once v is set.
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.text;
        if (v) EXPECT_DOUBLE_EQ(*v, *c.value) << c.text;
    }
}

// A -> B -> A keeps the edits in the dialog's copy; Cancel writes nothing,
// Save writes every stored account and the change marker.
TEST_F(AccountDialog, SwitchingKeepsEditsCancelDiscardsSaveWrites) {
    const QStringList before = AccountFile();
    {
        TRestUrlForm form(session());
        ASSERT_TRUE(form.Open());
        EXPECT_TRUE(Exists("~dvurl2024.vld"));
        EXPECT_EQ(form.StaticText8->text(), "Urlaub 2024");
        EXPECT_EQ(form.MaUrlSText->text(), "BRAUN");  // sorted list, first item
        // BRAUN has no account line and starts from zeros. Labels carry a trailing blank, edit
        // fields do not.
        EXPECT_EQ(form.UetragVJLabel->text(), "0.0 ");
        EXPECT_EQ(form.KorrWertEdit->text(), "0.0");
        Select(form, "KOCH");
        EXPECT_EQ(form.KorrWertEdit->text(), "1.5");
        // 2.0 + 1.5 + 30.0 = 33.5; the planned day of 15 March brings the rest to 32.5.
        EXPECT_EQ(form.GesAnsprLJLabel->text(), "   33.5 ");
        EXPECT_EQ(form.GeplantLJLabel->text(), "    1.0 ");
        EXPECT_EQ(form.ResAnsprLJLabel->text(), "   32.5 ");
        Type(form.KorrWertEdit, "3,5");
        EXPECT_EQ(form.KorrWertEdit->text(), "3.5");
        // The rest follows the edit at once, before anything is saved: 2.0 + 3.5 + 30.0 - 1.0 =
        // 34.5.
        EXPECT_EQ(form.ResAnsprLJLabel->text(), "   34.5 ");
        Select(form, "MAYER");
        Type(form.AnsprLJEdit, "-2");
        Select(form, "KOCH");
        EXPECT_EQ(form.KorrWertEdit->text(), "3.5");
        form.CancelBtn->click();
        EXPECT_FALSE(Exists("~dvurl2024.vld"));
    }
    EXPECT_EQ(AccountFile(), before);
    EXPECT_FALSE(Exists("dvchange.vld"));

    TRestUrlForm form(session());
    ASSERT_TRUE(form.Open());
    Select(form, "KOCH");
    EXPECT_EQ(form.KorrWertEdit->text(), "1.5");  // the cancelled edit is gone
    Type(form.KorrWertEdit, "3,5");
    Select(form, "MAYER");
    // Emptying the field is a valid entry of zero, so MAYER is saved with 0.0 as entitlement.
    Type(form.AnsprLJEdit, "");
    Select(form, "KOCH");
    form.SaveBtn->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(Exists("~dvurl2024.vld"));
    EXPECT_TRUE(Exists("dvchange.vld"));
    // KOCH and ALT keep their places, ALT although the dialog does not list him; the two employees
    // without a line are added behind them with zeros.
    const QStringList saved{"KOCH=    2.0#    3.5#   30.0#", "ALT=    1.0#    0.0#   20.0#",
                            "BRAUN=    0.0#    0.0#    0.0#", "MAYER=    0.0#    0.0#    0.0#"};
    EXPECT_EQ(AccountFile(), saved);
    EXPECT_EQ(session().vacation.accounts.AccountList.Lines(), saved);
}

TEST_F(AccountDialog, NonNumericEntryBlocksSaving) {
    TRestUrlForm form(session());
    ASSERT_TRUE(form.Open());
    Type(form.KorrWertEdit, "abc");
    EXPECT_EQ(form.ErrLabel->text(), "Wert für Korrekturwert ist nicht nummerisch!");
    form.SaveBtn->click();
    EXPECT_TRUE(Exists("~dvurl2024.vld"));  // still open
    EXPECT_FALSE(Exists("dvchange.vld"));
    // Neither field announces its new text here, so Save has to check the fields itself. The
    // correction is valid now, and the complaint moves on to the entitlement.
    form.KorrWertEdit->setText("1");
    form.AnsprLJEdit->setText("x");
    form.SaveBtn->click();
    EXPECT_EQ(form.ErrLabel->text(), "Wert für Anspruch lfd.Jahr ist nicht nummerisch!");
    EXPECT_FALSE(Exists("dvchange.vld"));
    form.reject();
    EXPECT_FALSE(Exists("~dvurl2024.vld"));
}

// The poll replaces the shared list while the dialog is open; the dialog's
// edits are its own copy and all reach the file.
TEST_F(AccountDialog, ChangePollWhileOpenLosesNothing) {
    TRestUrlForm form(session());
    ASSERT_TRUE(form.Open());
    Select(form, "KOCH");
    Type(form.AnsprLJEdit, "25");
    Select(form, "MAYER");
    // Stands in for the poll: the list is read anew from the file, which does not yet hold KOCH's
    // 25. A dialog working directly on the shared list would lose that edit here.
    PlainReadIfExists(VacationFilePathOf(session(), 2024), session().vacation.accounts.AccountList);
    Type(form.AnsprLJEdit, "12");
    form.SaveBtn->click();
    const QStringList file = AccountFile();
    EXPECT_TRUE(file.contains("KOCH=    2.0#    1.5#   25.0#")) << file.join('|').toStdString();
    EXPECT_TRUE(file.contains("MAYER=    0.0#    0.0#   12.0#")) << file.join('|').toStdString();
}

TEST_F(AccountDialog, LockHeldElsewhereShowsTheMessageAndNoDialog) {
    WriteDataFile("~dvurl2024.vld", {});
    TRestUrlForm form(session());
    EXPECT_FALSE(form.Open());
    EXPECT_EQ(messages.Texts(), QStringList{"Datei ist momentan gesperrt ! ( ~dvurl2024.vld )\n\nBitte "
                                            "versuchen Sie es gleich noch einmal."});
    // The lock belongs to the other holder, so the refused dialog must not remove it.
    EXPECT_TRUE(Exists("~dvurl2024.vld"));
}

// A write that fails keeps the dialog open with its edits, writes no marker
// and leaves the shared list; the lock goes with the close.
TEST_F(AccountDialog, FailedWriteKeepsTheDialogOpen) {
    // A copy taken before Open, so the comparison further down covers the opening as well as the
    // failed save.
    const StringList shared = session().vacation.accounts.AccountList;
    TRestUrlForm form(session());
    ASSERT_TRUE(form.Open());
    Select(form, "KOCH");
    Type(form.AnsprLJEdit, "25");
    ASSERT_TRUE(QFile::remove(DataPath("dvurl2024.vld")));
    ASSERT_TRUE(QDir().mkpath(DataPath("dvurl2024.vld")));  // nothing can be written there now
    form.SaveBtn->click();
    EXPECT_TRUE(Exists("~dvurl2024.vld"));
    EXPECT_FALSE(Exists("dvchange.vld"));
    EXPECT_EQ(form.AnsprLJEdit->text(), "25.0");
    EXPECT_EQ(session().vacation.accounts.AccountList, shared);
    EXPECT_FALSE(messages.Texts().isEmpty());
    form.CancelBtn->click();
    EXPECT_FALSE(Exists("~dvurl2024.vld"));
}

// What the start could not read comes back in the order met, for the dialog to tell.
TEST_F(AccountDialog, TheStartReturnsWhatItCouldNotRead) {
    ASSERT_TRUE(QFile::remove(DataPath("dvma3.vld")));
    ASSERT_TRUE(QFile::remove(DataPath("dvurl2024.vld")));
    ASSERT_TRUE(QDir().mkpath(DataPath("dvurl2024.vld")));  // cannot be read
    // Called without a form: the refusals come back as values, and no message may appear on the
    // way.
    const AccountDialogStart start = StartAccountDialog(session(), DataPath("dvurl2024.vld"));
    ASSERT_EQ(start.refusals.size(), 2u);
    EXPECT_EQ(RefusalText(start.refusals[0]), "Keine Mitarbeiter-Datei gefunden !");
    EXPECT_TRUE(RefusalText(start.refusals[1]).endsWith("[Err15a]"));
    EXPECT_FALSE(start.MaySave());
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(AccountDialog, MissingAccountFileIsCreatedEmpty) {
    ASSERT_TRUE(QFile::remove(DataPath("dvurl2024.vld")));
    TRestUrlForm form(session());
    ASSERT_TRUE(form.Open());
    EXPECT_TRUE(Exists("dvurl2024.vld"));
    // The list is built from the three employees, not from the account lines, so an empty file
    // still offers all of them.
    EXPECT_EQ(form.RestUrlLBox->count(), 3);
    form.reject();
}

// The table button saves the shown edit first, then shows the table of the
// shown employees with the saved figures; the dialog starts over afterwards.
TEST_F(AccountDialog, TableButtonSavesThenShowsTheTable) {
    TRestUrlForm form(session());
    ASSERT_TRUE(form.Open());
    ASSERT_TRUE(form.UebersichtTabelleBtn->isEnabled());
    Select(form, "KOCH");
    Type(form.KorrWertEdit, "4");
    QStringList tableText;
    {
        // The table is copied while its form is at hand in the callback; the cast passes over any
        // other dialog. The enclosing block ends the hook before the checks.
        ScopedModalHook hook([&](QDialog& dialog) {
            if (auto* table = qobject_cast<TUrlTabelleForm*>(&dialog)) tableText = table->Table().TableText;
        });
        form.UebersichtTabelleBtn->click();
    }
    EXPECT_EQ(AccountFile().value(0), "KOCH=    2.0#    4.0#   30.0#");
    // Guards the index on the next line. KOCH's row is then 2.0 + 4.0 + 30.0 = 36.0, less 1.0
    // planned = 35.0, which shows the new correction in the table.
    ASSERT_EQ(tableText.size(), 6);
    EXPECT_EQ(tableText[1],
              "  KOCH                         2.0  +     4.0  +    30.0  =    36.0  -     1.0  =    35.0");
    EXPECT_TRUE(Exists("~dvurl2024.vld"));  // the dialog still holds the year
    form.CancelBtn->click();
}

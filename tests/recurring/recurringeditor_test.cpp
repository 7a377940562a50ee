/*
 * Drives the recurring-appointment editor and its rule dialog through their widgets and checks
 * what reaches the session and the data files. LoadRecurring writes the recurring file and reads
 * it into the session, the test connects an editor form, and OpenEditor runs the edits inside the
 * modal call. The rule dialog writes rules and exception days into the session's editor rows;
 * saving the editor packs these into dvwtermin.vld and adds history records. An entry in
 * wlockterm.vld marks the employee as being edited as long as the editor is open.
 */
#include "recurring/recurringeditor.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "../appointments/editorfixture.h"
#include "core/forms/modal.h"
#include "core/forms/storetelling.h"
#include "recurring/daydialogeditors.h"
#include "recurring/forms/recurringeditorform.h"
#include "recurring/forms/ruledialogform.h"
#include "recurring/ruledialog.h"
#include "session/session.h"

namespace {

// Row 1 every Monday, row 2 monthly on the first Tuesday with two exception days.
const QString kEntries =
    QStringLiteral("AB=W100101202431122024E08000900Wochenrunde#M210101202431122024I14001500Monatsrunde#");
// One field per row, each closed by #: the first is empty as row 1 has no exceptions, the second
// packs 05.02.2024 and 05.03.2024 for row 2.
const QString kExceptions = QStringLiteral("_AB=#0502202405032024#");

class RecurringEditorTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // AB is the employee the editor will open for; the empty lock file below means that nobody
        // is editing AB yet.
        session().appointments.dayEditGates.shownEmployeeKey = QStringLiteral("AB");
        session().appointments.dayEditGates.shownEmployeeName = QStringLiteral("Anna Berg");
        WriteDataFile(QStringLiteral("wlockterm.vld"), {});
    }
    void TearDown() override {
        SetModalHook(nullptr);
        EditorTest::TearDown();
    }
    // The folder's recurring file as the day dialog read it.
    void LoadRecurring(const QStringList& lines) {
        // The file has to be written before the reread, and the day is loaded from the fresh list.
        // A failing ASSERT leaves this helper but doesn't stop the calling test.
        WriteDataFile(QStringLiteral("dvwtermin.vld"), lines);
        ASSERT_FALSE(RereadRecurringList(session()).Refused());
        LoadDay(QString());
    }
    QStringList Lines(const QString& name) {
        StringList lines;
        // A missing file reads as an empty list, so an expected empty list holds whether the file
        // was emptied or removed.
        if (QFile::exists(DataPath(name))) LoadDataFile(session(), DataPath(name), lines);
        return lines.Lines();
    }
    // The record codes and their employee fields written to the history.
    QStringList Records() {
        // Keeps fields 0, 5, 6 and 9 of a history line. section leaves the # between fields 5 and
        // 6 in place, which gives AB#wdk.Ter.
        QStringList codes;
        for (const QString& line : Lines(QStringLiteral("gv202403.vld")))
            codes << line.section(u'#', 0, 0) + u' ' + line.section(u'#', 5, 6) + u' ' +
                         line.section(u'#', 9, 9);
        return codes;
    }
    // Opens the editor from the day dialog's button; edit runs on the shown window.
    // notOpened: why the editor did not open.
    void OpenEditor(const std::function<void(TWdhTerminForm&)>& edit) {
        // The edits happen while StartRecurringEdit is still running, by way of the modal hook;
        // the cast passes over dialogs of other kinds. The hook refers to this call's edit, so it
        // is taken away before returning.
        SetModalHook([&](QDialog& d) {
            if (auto* f = qobject_cast<TWdhTerminForm*>(&d)) edit(*f);
        });
        notOpened = StartRecurringEdit(session());
        SetModalHook(nullptr);
    }
    Refusal notOpened;
    static void Type(QLineEdit* e, const QString& text) {
        // setText doesn't emit textEdited, the signal for typed input, so it is sent by hand.
        e->setText(text);
        emit e->textEdited(text);
    }
};

}  // namespace

TEST_F(RecurringEditorTest, RuleDialogTakesChoicesAndRefusesWithItsTexts) {
    struct Case {
        Rhythm rhythm;
        int weekday, nth;
        // In a refused case rule holds the expected error text and caption is empty, which is how
        // the loop tells the two kinds apart. Weekday and nth are combo indexes: 0 stands for
        // Monday and for the first occurrence, -1 for no choice.
        QString start, end, rule, caption;
    };
    const QString endBeforeStart = QStringLiteral("Zeitraum-Feld : Zeitraumende muss >= Zeitraumanfang sein");
    // 15.03.2024 is a Friday, so a weekly Monday starts on 18.03. That is week 12, so even weeks
    // start there too and odd weeks on 25.03. The first Monday of a month after 20.05. is 03.06.,
    // past the end 25.05. in the refused variant. The case from 2031 to 1979 breaks the year range
    // as well, but the order of the dates is reported first.
    const Case cases[] = {
        {Rhythm::Weekly, 0, -1, "15.03.2024", "31.12.2024", "W101803202431122024", "W"},
        // Every rule starts on its first day: the Monday of the first even or odd week.
        {Rhythm::EvenWeeks, 0, -1, "15.03.2024", "31.12.2024", "W111803202431122024", "G"},
        {Rhythm::OddWeeks, 0, -1, "15.03.2024", "31.12.2024", "W122503202431122024", "U"},
        {Rhythm::Monthly, 0, 0, "20.05.2024", "31.12.2024", "M110306202431122024", "M"},
        {Rhythm::Monthly, 4, 4, "20.05.2024", "31.12.2024", "M553105202431122024", "M"},
        {Rhythm::Monthly, 1, 1, "10.12.2024", "31.12.2024", "M221012202431122024", "M"},
        {Rhythm::Monthly, 0, 4, "01.01.2024", "31.12.2024", "M152901202431122024",
         "M"},  // no fifth: the fourth
        {Rhythm::Yearly, -1, -1, "15.03.2024", "31.12.2024", "J001503202431122024", "J"},
        // The moved start would lie after the end: the rule would never occur.
        {Rhythm::Monthly, 0, 0, "20.05.2024", "25.05.2024", endBeforeStart, ""},
        {Rhythm::Weekly, 0, -1, "01.01.1979", "31.12.2024", "Anfangsjahr >= 1980 und <= 2030", ""},
        {Rhythm::Weekly, 0, -1, "01.01.2031", "01.01.1979", endBeforeStart, ""},
        {Rhythm::Weekly, 0, -1, "01.01.2024", "31.12.2031", "Endjahr >= 1980 und <= 2030", ""},
        {Rhythm::Weekly, 0, -1, "15.03.2024", "", "Zeitraum von-bis ist nicht vollständig", ""},
        {Rhythm::None, -1, -1, "15.03.2024", "31.12.2024", "Sie haben keinen Rhythmus ausgewählt !", ""},
        {Rhythm::Weekly, -1, -1, "15.03.2024", "31.12.2024", "Sie haben keinen Wochentag ausgewählt !", ""},
        {Rhythm::Monthly, 0, -1, "15.03.2024", "31.12.2024",
         "Sie haben keinen Wochentag im Monat ausgewählt !", ""},
    };
    TExtWdhTerminForm dialog(session());
    for (const Case& c : cases) {
        // One dialog serves all cases, so the rule and confirmation of the case before are wiped.
        session().recurring.editorRows = RecurringEditorState{};
        dialog.FillRuleDialog(0);
        dialog.Rhyth_CBox->setCurrentIndex(static_cast<int>(c.rhythm));
        // setCurrentIndex doesn't emit activated, which stands for a choice by the user, so the
        // test sends it.
        emit dialog.Rhyth_CBox->activated(static_cast<int>(c.rhythm));
        dialog.Woche_CBox->setCurrentIndex(c.weekday);
        dialog.Jeden_CBox->setCurrentIndex(c.nth);
        dialog.Zeitraum1Edit->setText(c.start);
        dialog.Zeitraum2Edit->setText(c.end);
        dialog.SaveBtn->click();
        const RecurringEditorState& w = session().recurring.editorRows;
        if (c.caption.isEmpty()) {
            EXPECT_EQ(dialog.ErrLabel->text(), c.rule) << c.start.toStdString();
            EXPECT_EQ(w.RecurringEditorRules[0], QString()) << c.start.toStdString();
            EXPECT_EQ(w.RecurringRuleConfirmed[0], 0);
        } else {
            EXPECT_EQ(w.RecurringEditorRules[0], c.rule);
            EXPECT_EQ(w.Rows[0].ruleCaption, c.caption);
            EXPECT_EQ(w.RecurringRuleConfirmed[0], 1);
        }
    }
    // The daily rhythm offers "außer Sa+So" first.
    dialog.Rhyth_CBox->setCurrentIndex(0);
    emit dialog.Rhyth_CBox->activated(0);
    EXPECT_EQ(dialog.SaSo_CBox->currentIndex(), 0);
    EXPECT_FALSE(dialog.Woche_CBox->isEnabled());
}

TEST_F(RecurringEditorTest, RuleDialogPacksExceptionDaysAndCancelKeepsTheRow) {
    TExtWdhTerminForm dialog(session());
    RecurringEditorState& w = session().recurring.editorRows;
    w.RecurringEditorRules[3] = QStringLiteral("T000101202431122024");
    dialog.FillRuleDialog(3);
    EXPECT_EQ(dialog.Rhyth_CBox->currentIndex(), 0);
    EXPECT_EQ(dialog.Zeitraum1Edit->text(), QStringLiteral("01.01.2024"));
    dialog.ATagEdits[1]->setText(QStringLiteral("02.04.2024"));
    dialog.ATagEdits[4]->setText(QStringLiteral("07.05.2024"));
    dialog.SaveBtn->click();
    // Fields 1 and 4 are packed without the gaps, so on reopening the days stand in fields 0 and
    // 1.
    EXPECT_EQ(w.RecurringEditorExceptions[3], QStringLiteral("0204202407052024"));
    dialog.FillRuleDialog(3);
    EXPECT_EQ(dialog.ATagEdits[0]->text(), QStringLiteral("02.04.2024"));
    EXPECT_EQ(dialog.ATagEdits[1]->text(), QStringLiteral("07.05.2024"));
    EXPECT_EQ(dialog.ATagEdits[2]->text(), QString());

    // The save above confirmed the row; the flag is cleared to show that Cancel doesn't set it
    // again.
    w.RecurringRuleConfirmed.fill(0);
    dialog.Rhyth_CBox->setCurrentIndex(3);
    emit dialog.Rhyth_CBox->activated(3);
    dialog.ATagEdits[0]->clear();
    dialog.CancelBtn->click();
    EXPECT_EQ(w.RecurringEditorRules[3], QStringLiteral("T000101202431122024"));
    EXPECT_EQ(w.RecurringEditorExceptions[3], QStringLiteral("0204202407052024"));
    EXPECT_EQ(w.RecurringRuleConfirmed[3], 0);

    // A row without a rule opens on this month and the month two ahead.
    dialog.FillRuleDialog(5);
    EXPECT_EQ(dialog.Zeitraum1Edit->text(), QStringLiteral("01.03.2024"));
    EXPECT_EQ(dialog.Zeitraum2Edit->text(), QStringLiteral("01.05.2024"));
    EXPECT_EQ(dialog.Rhyth_SText->text(), QStringLiteral(" --- "));
}

TEST_F(RecurringEditorTest, TimeChecksUseTheEditorsTexts) {
    struct Case {
        QString from, to, expected;
        bool fiveMinuteGrid = false;
    };
    // Messages are compared in full, leading blanks included. 08:10 is refused on the 15 minute
    // grid and accepted on the 5 minute one; 24:00 is accepted as an end, 24:30 is not.
    const Case cases[] = {
        {"08:00", "08:00", "  1. Termin : Uhrzeit von-Wert muss < bis-Wert sein !"},
        {"23:45", "24:00", ""},
        {"23:45", "24:30", "1. Termin Uhrzeit bis : bei Stunde 24 nur Minuten-Wert 00 möglich"},
        {"08:10", "09:00", "1. Termin Uhrzeit von : Minuten-Wert nur 15 Minuten genau möglich"},
        {"08:10", "09:00", "", true},
        {"08:00", "09:10", "1. Termin Uhrzeit bis : Minuten-Wert nur 15 Minuten genau möglich"},
        {"08:57", "09:00", "1. Termin Uhrzeit von : Minuten-Wert muss >= 0 und <= 55 sein", true},
        {"-1:00", "09:00", "1. Termin : Uhrzeit von : Stunde muss >= 0 sein"},
        {"a:00", "09:00", "1. Termin : Uhrzeit von : Stunde ist kein Ganzzahlwert"},
        {"08:00", "25:00", "1. Termin : Uhrzeit bis : Stunde muss >= 0 und <= 24 sein"},
    };
    std::array<QString, 10> rules;
    // Every row has a rule here, so a message in the loop can come from the times alone.
    rules.fill(QStringLiteral("W100101202431122024"));
    for (const Case& c : cases) {
        std::array<RecurringEditorRow, 10> rows;
        rows[0].kindIndex = 0;
        rows[0].fromHour = c.from.section(u':', 0, 0);
        rows[0].fromMinute = c.from.section(u':', 1);
        rows[0].toHour = c.to.section(u':', 0, 0);
        rows[0].toMinute = c.to.section(u':', 1);
        rows[0].description = QStringLiteral("Runde");
        EXPECT_EQ(CheckRecurringRows(rows, rules, c.fiveMinuteGrid).text, c.expected)
            << c.from.toStdString() << "-" << c.to.toStdString();
    }
    // A description with "#" or a control character, a row without a rule.
    std::array<RecurringEditorRow, 10> rows;
    // Index 1 is row 2 in the messages. The values are kind, from hour and minute, to hour and
    // minute, description.
    rows[1] = {0, "08", "00", "09", "00", "a#b"};
    EXPECT_EQ(CheckRecurringRows(rows, rules, false).text,
              QStringLiteral("  2. Beschreibung : Das Zeichen # darf nicht verwendet werden !"));
    rows[1].description = QStringLiteral("a\tb");
    EXPECT_EQ(CheckRecurringRows(rows, rules, false).text,
              QStringLiteral("  2. Beschreibung : Steuerzeichen dürfen nicht verwendet werden !"));
    rows[1].description = QStringLiteral("ab");
    rules[1].clear();
    EXPECT_EQ(CheckRecurringRows(rows, rules, false).text,
              QStringLiteral("  2. Termin hat keine Rhythmus-Angaben !"));
    // Minutes without hours, or only a description: dropped without a message.
    rows[1] = {-1, "", "15", "", "30", ""};
    rows[2] = {-1, "", "", "", "", "nur Text"};
    // The rule of index 1 is still empty from the step before, yet it isn't reported: a row
    // without kind and hours is dropped before its rule matters.
    EXPECT_EQ(CheckRecurringRows(rows, rules, false).text, QString());
}

TEST_F(RecurringEditorTest, SavingFromTheDayDialogPacksRowsAndRecordsEachChange) {
    // CD belongs to another employee; the save rewrites AB's lines and must carry this one over
    // unchanged.
    LoadRecurring({kEntries, kExceptions, QStringLiteral("CD=J000101202431122024E10001100Fremd#")});
    ASSERT_EQ(session().appointments.dayEditGates.RecurringRowCount, 2);
    TExtWdhTerminForm* ruleDialog = nullptr;
    TWdhTerminForm editor(session(), nullptr);
    session().appointments.windows.editors.recurring.Connect(editor);
    ruleDialog = editor.RuleDialog;
    OpenEditor([&](TWdhTerminForm& f) {
        EXPECT_EQ(f.Rows[0]->WBesEdit->text(), QStringLiteral("Wochenrunde"));
        EXPECT_EQ(f.Rows[1]->WdhBtn->text(), QStringLiteral("M"));
        // Row 1: description only. Row 2: deleted with "X". Row 5: new, rule through the dialog.
        Type(f.Rows[0]->WBesEdit, QStringLiteral("Wochenrunde neu"));
        f.Rows[1]->WDelTSBtn->click();
        EXPECT_EQ(f.Rows[1]->WdhBtn->text(), QStringLiteral("---"));
        f.Rows[4]->WArtCBox->setCurrentIndex(2);
        emit f.Rows[4]->WArtCBox->activated(2);
        RecurringKeyboardEntry(session(), true);
        f.ShowRows();
        Type(f.Rows[4]->WUzvEdit, QStringLiteral("10"));
        Type(f.Rows[4]->WUmvEdit, QStringLiteral("00"));
        Type(f.Rows[4]->WUzbEdit, QStringLiteral("11"));
        Type(f.Rows[4]->WUmbEdit, QStringLiteral("30"));
        Type(f.Rows[4]->WBesEdit, QStringLiteral("Neu"));
        // Takes the place of the hook that is running this edit, so the rule dialog opened by
        // WdhBtn below is handled here. The cast relies on no other dialog opening meanwhile.
        SetModalHook([&](QDialog& d) {
            auto& r = static_cast<TExtWdhTerminForm&>(d);
            // Index 3 is the yearly rhythm. Row 5 has no rule yet, so the dialog proposes
            // 01.03.2024 to 01.05.2024, and the saved rule becomes J000103202401052024.
            r.Rhyth_CBox->setCurrentIndex(3);
            emit r.Rhyth_CBox->activated(3);
            r.ATagEdits[1]->setText(QStringLiteral("01.04.2024"));
            r.SaveBtn->click();
        });
        f.Rows[4]->WdhBtn->click();
        EXPECT_EQ(f.Rows[4]->WdhBtn->text(), QStringLiteral("J"));
        f.SaveBtn->click();
        EXPECT_FALSE(f.isVisible() && f.result() != QDialog::Accepted);
    });
    (void)ruleDialog;
    // The deleted row leaves no gap in the file: the row typed in position 5 becomes AB's second
    // entry.
    const QStringList file = Lines(QStringLiteral("dvwtermin.vld"));
    EXPECT_TRUE(file.contains(QStringLiteral("CD=J000101202431122024E10001100Fremd#")));
    EXPECT_TRUE(file.contains(
        QStringLiteral("AB=W100101202431122024E08000900Wochenrunde neu#J000103202401052024S10001130Neu#")))
        << file.join(u'\n').toStdString();
    // The exception fields move with their rows: empty for Wochenrunde, then the new row's day.
    // The two days of the deleted row are gone.
    EXPECT_TRUE(file.contains(QStringLiteral("_AB=#01042024#")));
    // One record per changed row, in row order: 300100 for the changed text, 100000 for the
    // deletion, 200000 for the new row. The first carries the old text, without neu.
    EXPECT_EQ(Records(), (QStringList{"300100 AB#wdk.Ter Wochenrunde", "100000 AB#wdk.Ter Monatsrunde",
                                      "200000 AB#wdk.Ter Neu"}));
    // The editor entry is gone; the day dialog reads the new exception fields.
    EXPECT_EQ(Lines(QStringLiteral("wlockterm.vld")), QStringList());
    EXPECT_TRUE(session().recurring.store.RecurringExceptionsEmployee.isEmpty());
}

TEST_F(RecurringEditorTest, RowsEmptiedAndRefilledOrOnlyRuleConfirmedGetTheirOwnCodes) {
    LoadRecurring({kEntries, kExceptions});
    TWdhTerminForm editor(session(), nullptr);
    session().appointments.windows.editors.recurring.Connect(editor);
    OpenEditor([&](TWdhTerminForm& f) {
        // Row 1 emptied and filled again with other times; row 2's rule confirmed unchanged.
        f.Rows[0]->WDelTSBtn->click();
        // "X" took the rule too: refilled without a new one, the row is refused.
        session().recurring.editorRows.Rows[0] = {0, "09", "00", "10", "00", "Wochenrunde"};
        // The refused save leaves the editor open with its message, so the same edit can go on and
        // supply the rule.
        f.SaveBtn->click();
        EXPECT_EQ(f.ErrLabel->text(), QStringLiteral("  1. Termin hat keine Rhythmus-Angaben !"));
        session().recurring.editorRows.Rows[0].ruleCaption = QStringLiteral("W");
        session().recurring.editorRows.RecurringEditorRules[0] = QStringLiteral("W100101202431122024");
        // The rule dialog is confirmed just as it opened. Saving still moves the start from Monday
        // 01.01.2024 to the first Tuesday, 02.01., so the rule counts as changed.
        SetModalHook([](QDialog& d) { static_cast<TExtWdhTerminForm&>(d).SaveBtn->click(); });
        f.Rows[1]->WdhBtn->click();
        f.SaveBtn->click();
    });
    // Emptying and refilling a row is recorded as one change, not as a deletion and a new row:
    // 301000 for the other times, 300001 for the other rule.
    EXPECT_EQ(Records(), (QStringList{"301000 AB#wdk.Ter Wochenrunde", "300001 AB#wdk.Ter Monatsrunde"}));
    // The rule dialog put the start on the first Tuesday of January.
    EXPECT_TRUE(Lines(QStringLiteral("dvwtermin.vld"))
                    .contains(QStringLiteral("AB=W100101202431122024E09001000Wochenrunde#"
                                             "M210201202431122024I14001500Monatsrunde#")));
}

TEST_F(RecurringEditorTest, AFailedSaveKeepsTheEditorOpenWithItsRowsAndLock) {
    LoadRecurring({kEntries, kExceptions});
    TWdhTerminForm editor(session(), nullptr);
    session().appointments.windows.editors.recurring.Connect(editor);
    // Another workstation holds the file's lock.
    WriteDataFile(QStringLiteral("~dvwtermin.vld"), {});
    bool stayedOpen = false;
    QStringList locksDuringEdit, told;
    OpenEditor([&](TWdhTerminForm& f) {
        Type(f.Rows[0]->WBesEdit, QStringLiteral("Geändert"));
        f.SaveBtn->click();
        told = messages.Texts();
        stayedOpen = f.result() != QDialog::Accepted;
        EXPECT_EQ(f.Rows[0]->WBesEdit->text(), QStringLiteral("Geändert"));
        // Read before Cancel, as the failed save must leave the employee's lock in place while the
        // editor is open.
        locksDuringEdit = Lines(QStringLiteral("wlockterm.vld"));
        f.CancelBtn->click();
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(told.size(), 1);  // the editor tells the store's refusal
    EXPECT_TRUE(
        told[0].startsWith(u"Die wiederkehrenden Termine werden gerade an einem anderen Arbeitsplatz"));
    EXPECT_EQ(locksDuringEdit, QStringList{"AB=wdh"});
    // The failed save writes no history and leaves the data file as it was; Cancel then gives up
    // AB's lock.
    EXPECT_EQ(Records(), QStringList());
    EXPECT_EQ(Lines(QStringLiteral("dvwtermin.vld")), (QStringList{kEntries, kExceptions}));
    EXPECT_EQ(Lines(QStringLiteral("wlockterm.vld")), QStringList());
    // This lock belongs to the other workstation, so neither the failed save nor Cancel may remove
    // it.
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~dvwtermin.vld"))));

    // A second workstation has the employee open: refused.
    WriteDataFile(QStringLiteral("wlockterm.vld"), {QStringLiteral("AB=wdh")});
    // Emptied so that the last check can show that this refusal is returned to the caller and not
    // told as a message too.
    messages.Clear();
    bool opened = false;
    OpenEditor([&](TWdhTerminForm&) { opened = true; });
    EXPECT_FALSE(opened);
    EXPECT_EQ(RefusalText(notOpened),
              QStringLiteral("Wiederkehrende Termine von Anna Berg  werden im Moment bearbeitet !"));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

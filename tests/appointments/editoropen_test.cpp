/*
 * Checks the way from a loaded day into the one-time and the recurring editor, and back out again.
 * A test puts a day or a recurring list into the session, calls StartOneTimeEdit or
 * StartRecurringEdit, and then reads three places: the row state in the session, the lock file on
 * disk and the call counter of the scripted editor. The two editors use separate lock files,
 * lockterm.vld and wlockterm.vld. Refusals come back as values and reach the recorded messages
 * only through ShowRefusal.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "appointments/daystore.h"
#include "core/changefiles.h"
#include "core/colours.h"
#include "core/forms/refusalview.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "editorfixture.h"
#include "platform/clock.h"
#include "recurring/daydialogeditors.h"
#include "session/session.h"
#include "support/upwardfakes.h"

namespace {

class EditorOpen : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The scripted editors stand in for the windows and count how often they are shown. The
        // connection matters beyond the count: with no recurring editor connected, starting that
        // edit takes no lock, as the last part of the recurring test shows.
        oneTimeEditor.Answer(session().appointments.windows.editors.oneTime);
        recurringEditor.Answer(session().appointments.windows.editors.recurring);
        // No dialog runs here that would set the caption, so it is set by hand; the first test
        // expects it back as editorDayCaption.
        session().appointments.dayEditGates.shownDayCaption = QStringLiteral("Freitag, 15.03.2024");
    }
    QStringList LockLines(const QString& name) { return Lines(name).Lines(); }
    const EditorRow& Row(int i) { return session().appointments.dayEditorRows.Rows[i]; }
    ScriptedEditor oneTimeEditor, recurringEditor;
};

}  // namespace

TEST_F(EditorOpen, TheDaysItemsFillTheRowsAndTheLockOpensTheEditor) {
    // An extended description is found by a key made of date, employee, start, end, "---" and kind
    // letter. These two keys therefore match the day items U01150130 and U11151130 below, and a
    // differing time would leave the row without its text.
    WriteDataFile(QStringLiteral("de202403.vld"), {QStringLiteral("20240315AB01150130---U=Meer$§"),
                                                   QStringLiteral("20240315AB11151130---U=kurz$§")});
    QString value = QStringLiteral("U01150130#U11151130#Z09000930fremd#");
    // Adds E10001030T10 to E16001630T16, seven items on top of the three above. That fills exactly
    // ten rows, so T16 must arrive in row 9, the last one checked.
    for (int h = 10; h < 17; ++h) value += QString::asprintf("E%2.2i00%2.2i30T%i#", h, h, h);
    LoadDay(value);
    ShowRefusal(StartOneTimeEdit(session()));

    EXPECT_EQ(oneTimeEditor.shown, 1);
    EXPECT_EQ(LockLines(QStringLiteral("lockterm.vld")), QStringList{"20240315AB=xxx"});
    EXPECT_EQ(session().appointments.dayStore.editorEmployeeKey, QStringLiteral("AB"));
    EXPECT_EQ(session().appointments.dayStore.editorDayCaption, QStringLiteral("Freitag, 15.03.2024"));

    EXPECT_EQ(Row(0).kindIndex, 4);
    // The stored times 01:15 to 01:30 mark a whole day and are shown as the working day. The
    // description key of this row still carries the stored 01150130, not the shown times.
    EXPECT_EQ(Row(0).fromHour + Row(0).fromMinute + Row(0).toHour + Row(0).toMinute,
              QStringLiteral("08001600"));
    EXPECT_EQ(Row(1).fromHour + Row(1).fromMinute, QStringLiteral("1115"));
    // Z is no letter the one-time editor knows. The row keeps its text but gets kind -1 and the
    // lime colour instead of one from KindColour.
    EXPECT_EQ(Row(2).kindIndex, -1);
    EXPECT_EQ(Row(2).colour, Colour::Lime);
    EXPECT_EQ(Row(2).description, QStringLiteral("fremd"));
    EXPECT_EQ(Row(9).description, QStringLiteral("T16"));
    EXPECT_EQ(Row(9).colour, session().folderSettings.KindColour[0]);
    const ExtendedDescriptionsState& e = session().appointments.extendedDescriptions;
    EXPECT_EQ(e.RowExtDescriptionKeys[0], QStringLiteral("20240315AB01150130---U"));
    EXPECT_EQ(e.RowExtDescriptions[0], QStringLiteral("Meer$§"));
    EXPECT_EQ(e.RowExtDescriptionKeys[1], QStringLiteral("20240315AB11151130---U"));
    EXPECT_EQ(ExtendedTextCaption(session(), 1), QStringLiteral("+Text"));
    EXPECT_EQ(ExtendedTextCaption(session(), 2), QStringLiteral("Text"));

    // Closing the editor gives the day back and rebuilds the dialog without a selection.
    RecordingDayDialog dialog;
    dialog.ConnectTo(session());
    // Selection and text get values other than their reset state, so the checks after closing can
    // tell that they were really cleared.
    session().appointments.dayEditGates.DayListSelectedIndex = 2;
    session().appointments.dayEditGates.extendedDescriptionText = QStringLiteral("Meer");
    EXPECT_FALSE(CloseDayEditor(session()));
    EXPECT_EQ(LockLines(QStringLiteral("lockterm.vld")), QStringList());
    EXPECT_EQ(Row(0).kindIndex, -1);
    EXPECT_EQ(Row(0).colour, Colour::Silver);
    EXPECT_EQ(session().appointments.dayEditGates.DayListSelectedIndex, -1);
    EXPECT_EQ(session().appointments.dayEditGates.extendedDescriptionText, QString());
    EXPECT_EQ(dialog.repaints, 1);
}

TEST_F(EditorOpen, TheEditorShowsWhatAnotherWorkstationSavedMeanwhile) {
    LoadDay(QStringLiteral("E08000900alt#"));
    // LoadDay has already put "alt" into the month file and into the session; this rewrites only
    // the file, so "neu" can reach the rows only if starting the edit reads the file again.
    WriteDataFile(QStringLiteral("dv202403.vld"), {QStringLiteral("20240315AB=E08000900neu#S10001100dazu#")});
    QFile f(DataPath(QStringLiteral("dv202403.vld")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Moves the file time five seconds on, so the file is plainly newer than the one LoadDay
    // wrote, however quickly the two writes follow each other.
    ASSERT_TRUE(f.setFileTime(QFileInfo(f).lastModified().addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    ShowRefusal(StartOneTimeEdit(session()));
    EXPECT_EQ(Row(0).description, QStringLiteral("neu"));
    EXPECT_EQ(Row(1).description, QStringLiteral("dazu"));
}

TEST_F(EditorOpen, WithoutSynchronisationNothingOpens) {
    session().folderSettings.cloudMode = true;
    session().changeFiles.synchronisationNotRunning = 1;
    LoadDay(QStringLiteral("E08000900a#"));
    ShowRefusal(StartOneTimeEdit(session()));
    ShowRefusal(StartRecurringEdit(session()));
    EXPECT_EQ(oneTimeEditor.shown + recurringEditor.shown, 0);
    // One message for each of the two refused starts. The refusal also has to come before the lock
    // is taken, or the day would stay locked without an open editor.
    EXPECT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown()[0].kind, -1);
    EXPECT_EQ(LockLines(QStringLiteral("lockterm.vld")), QStringList());
}

TEST_F(EditorOpen, TheRecurringEditorGetsEveryEntryOfTheEmployee) {
    // Each entry starts with 19 characters of rule: three for the rule itself and twice eight for
    // the first and last day, as in M21, 01012024, 31122024. Kind letter, start, end and text
    // follow, up to the closing #. The key of the extended description repeats only times, rule
    // and kind: 08000900, W52, E.
    session().recurring.store.RecurringList = StringList{
        QStringLiteral("AB=W520101202431122024E08000900ungerade#M210101202431122024T09001000monatlich#"
                       "J001503202031122030Q12001300fremd#"),
        QStringLiteral("AB_erw08000900W52E=Saal$§")};
    session().appointments.dayEditGates.RecurringClipboard =
        StringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // The day is empty on purpose: the rows of this editor come from RecurringList, not from the
    // items of the day.
    LoadDay(QString());
    ShowRefusal(StartRecurringEdit(session()));

    EXPECT_EQ(recurringEditor.shown, 1);
    EXPECT_EQ(LockLines(QStringLiteral("wlockterm.vld")), QStringList{"AB=wdh"});
    const RecurringEditorState& w = session().recurring.editorRows;
    EXPECT_EQ(w.Rows[0].ruleCaption, QStringLiteral("U"));
    EXPECT_EQ(w.Rows[1].ruleCaption, QStringLiteral("M"));
    EXPECT_EQ(w.Rows[2].ruleCaption, QStringLiteral("J"));
    EXPECT_EQ(w.Rows[3].ruleCaption, QStringLiteral("---"));
    EXPECT_EQ(w.Rows[1].kindIndex, 5);  // T is the sixth recurring kind
    // Kind index and colour index differ for recurring kinds: T is kind 5 but takes colour 8, so
    // one cannot be used in place of the other.
    EXPECT_EQ(w.Rows[1].colour, session().folderSettings.KindColour[8]);
    // Q is an unknown letter: kind -1, lime, and "?" as its type letter, while the rule caption J
    // is still read.
    EXPECT_EQ(w.Rows[2].kindIndex, -1);
    EXPECT_EQ(w.Rows[2].colour, Colour::Lime);
    EXPECT_EQ(w.RecurringEditorRules[1], QStringLiteral("M210101202431122024"));
    EXPECT_EQ(w.RecurringRowTypeLetters[0], QStringLiteral("E"));
    EXPECT_EQ(w.RecurringRowTypeLetters[2], QStringLiteral("?"));
    EXPECT_EQ(session().appointments.extendedDescriptions.RowExtDescriptionKeys[0],
              QStringLiteral("AB_erw08000900W52E"));
    EXPECT_EQ(session().appointments.extendedDescriptions.RowExtDescriptions[0], QStringLiteral("Saal$§"));
    EXPECT_TRUE(w.pasteAvailable);
    EXPECT_EQ(w.RecurringEditorInitialised, 0);

    // Without a recurring editor window the button takes no lock.
    session().appointments.windows.editors.recurring.Disconnect();
    // The first start left its lock file behind. It has to go, or the check below could not tell
    // an old lock from a new one.
    QFile::remove(DataPath(QStringLiteral("wlockterm.vld")));
    ShowRefusal(StartRecurringEdit(session()));
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("wlockterm.vld"))));
}

TEST_F(EditorOpen, ClosingTheDayDialogRepaintsTheCurrentView) {
    RecordingViews views;
    views.ConnectTo(session());
    // Leftover text in a row shows that closing the dialog also empties the editor rows, besides
    // repainting the one view that viewMode selects.
    session().appointments.dayEditorRows.Rows[0].description = QStringLiteral("x");
    session().view.viewMode = ViewMode::Week;
    CloseDayDialog(session());
    EXPECT_EQ(views.Count("week"), 1);
    EXPECT_EQ(views.Count("month"), 0);
    EXPECT_EQ(session().appointments.dayEditorRows.Rows[0].description, QString());
}

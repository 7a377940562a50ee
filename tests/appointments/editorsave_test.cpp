/*
 * Checks the saving of an edited day, first in its parts and then as a whole. CheckEditorRows and
 * RowChangeCode are tested through tables of cases without any files. The other tests open the
 * editor on a day, change the rows directly and call SaveEditedDay, then read the files back: dv
 * for the day, de for extended descriptions, gv for change records and dvthinw.vld for hints. A
 * save that cannot be done returns its refusals instead of showing them, and the rows stay as
 * typed for another try.
 */
#include <gtest/gtest.h>

#include "appointments/daystore.h"
#include "core/employeelists.h"
#include "core/forms/refusalview.h"
#include "core/forms/storetelling.h"
#include "editorfixture.h"
#include "recurring/daydialogeditors.h"
#include "staff/employeechoice.h"
#include "support/upwardfakes.h"

namespace {

class EditorSave : public EditorTest {
  protected:
    // Opens the editor on the day as the day dialog does (no editor window here).
    void OpenEditor() {
        BuildDayList(session());
        ShowRefusal(StartOneTimeEdit(session()));
        // A failing ASSERT leaves only this helper; the calling test goes on with an editor that
        // was not prepared.
        ASSERT_FALSE(PrepareDayEditor(session()));
    }
    EditorRow& Row(int i) { return session().appointments.dayEditorRows.Rows[i]; }
    QStringList Records() {
        StringList lines;
        LoadDataFile(session(), DataPath(QStringLiteral("gv202403.vld")), lines);
        QStringList codes;
        // Keeps the change code and fields 7 to 9: kind, times and description. "200000#12.03.
        // 10:30#tester#9#FE#AB#15.03.24#Externer Termin#14:00-15:00#Kunde#" becomes "200000
        // Externer Termin#14:00-15:00#Kunde", so the tests need not repeat time and user.
        for (const QString& line : lines.Lines())
            codes << line.section(u'#', 0, 0) + u' ' + line.section(u'#', 7, 9);
        return codes;
    }
    QString Day() { return Lines(QStringLiteral("dv202403.vld")).Value(QStringLiteral("20240315AB")); }
    // Saves as the editor's "Speichern" does; told: the texts the window is to show.
    bool Save(QStringList* told = nullptr) {
        const EditedDaySave save = SaveEditedDay(session());
        if (told)
            for (const Refusal& r : save.refusals) *told << RefusalText(r);
        return save.stored;
    }
};

// One row to check and the expected outcome. The row index counts from 0 while the message counts
// from 1, and an empty message means that the rows pass.
struct CheckCase {
    const char* name;
    int row;
    EditorRow values;
    bool fiveMinutes;
    QString message;
    EditorField focus;
};

}  // namespace

TEST_F(EditorSave, EveryCheckHasItsMessageAndFocus) {
    const EditorField none = EditorField::None;
    // The limits differ by field: a start hour ends at 23, an end hour at 24, and 24 goes only
    // with minute 00. The range is checked before the grid, so 10:60 is told about 55 and not
    // about quarter hours. 10:05 passes on the 5-minute grid and fails on the other. A lone
    // description passes because the row is dropped on saving, yet a # in it is still refused.
    const QVector<CheckCase> cases = {
        {"negative start hour", 0, RowOf(0, "-1:00", "10:00", "x"), true,
         "1. Termin : Uhrzeit von : Stunde muss >= 0 sein", EditorField::FromHour},
        {"start hour not a number", 0, RowOf(0, "a :00", "10:00", "x"), true,
         "1. Termin : Uhrzeit von : Stunde ist kein Ganzzahlwert", EditorField::FromHour},
        {"24:00 as start", 0, RowOf(0, "24:00", "24:00", "x"), true,
         "1. Termin : Uhrzeit von : Stunde muss >= 0 und <= 23 sein", EditorField::FromHour},
        {"end hour 25", 1, RowOf(0, "10:00", "25:00", "x"), true,
         "2. Termin : Uhrzeit bis : Stunde muss >= 0 und <= 24 sein", EditorField::ToHour},
        {"negative end hour", 1, RowOf(0, "10:00", "-2:00", "x"), true,
         "2. Termin : Uhrzeit bis : Stunde muss >= 0 sein", EditorField::ToHour},
        {"minute 60 fails by range, not by grid", 2, RowOf(0, "10:60", "11:00", "x"), false,
         "3. Termin Uhrzeit von : Minuten-Wert muss >= 0 und <= 55 sein", EditorField::FromMinute},
        {"10:05 off the quarter-hour grid", 2, RowOf(0, "10:05", "11:00", "x"), false,
         "3. Termin Uhrzeit von : Minuten-Wert nur 15 Minuten genau", EditorField::FromMinute},
        {"start minute not a number", 2, RowOf(0, "10:x", "11:00", "x"), true,
         "3. Termin : Uhrzeit von : Minuten-Wert ist kein Ganzzahlwert", EditorField::FromMinute},
        {"end minute off the 5-minute grid", 3, RowOf(0, "10:00", "11:07", "x"), true,
         "4. Termin Uhrzeit bis : Minuten-Wert nur 5 Minuten genau möglich", EditorField::ToMinute},
        {"end minute off the quarter-hour grid", 3, RowOf(0, "10:00", "11:10", "x"), false,
         "4. Termin Uhrzeit bis : Minuten-Wert nur 15 Minuten genau möglich", EditorField::ToMinute},
        {"negative end minute", 3, RowOf(0, "10:00", "11:-5", "x"), true,
         "4. Termin Uhrzeit bis : Minuten-Wert muss >= 0 sein", EditorField::ToMinute},
        {"hour 24 only as 24:00", 9, RowOf(0, "23:00", "24:30", "x"), true,
         "10. Termin Uhrzeit bis : bei Stunde 24 nur Minuten-Wert 00 möglich", EditorField::ToMinute},
        {"10:30 to 10:30", 0, RowOf(0, "10:30", "10:30", "x"), true,
         "  1. Termin : Uhrzeit von muss < Uhrzeit bis sein !", none},
        {"end before start", 0, RowOf(0, "11:00", "10:30", "x"), true,
         "  1. Termin : Uhrzeit von muss < Uhrzeit bis sein !", none},
        {"no kind", 4, RowOf(-1, "10:00", "11:00", "x"), true, "  5. Termin : Terminart fehlt !", none},
        {"no end", 4, RowOf(0, "10:00", "", "x"), true, "  5. Termin : Uhrzeit bis fehlt !", none},
        {"no start", 4, RowOf(0, "", "11:00", "x"), true, "  5. Termin : Uhrzeit von fehlt !", none},
        {"start without minute", 5, RowOf(0, "10:", "11:00", "x"), true,
         "  6. Termin : Uhrzeit von nicht vollständig !", none},
        {"end without minute", 5, RowOf(0, "10:00", "11:", "x"), true,
         "  6. Termin : Uhrzeit bis nicht vollständig !", none},
        {"kind without times", 6, RowOf(2, "", "", "x"), true,
         "  7. Termin : Terminart vorhanden, aber Uhrzeit von fehlt !", none},
        {"an external appointment needs a description", 7, RowOf(0, "10:00", "11:00", ""), true,
         "  8. Beschreibung fehlt !", EditorField::Description},
        {"a hash also in an otherwise empty row", 8, RowOf(-1, "", "", "a#b"), true,
         "  9. Beschreibung : Das Zeichen # darf nicht verwendet werden !", none},
        {"no control characters", 8, RowOf(0, "10:00", "11:00", QStringLiteral("a\tb")), true,
         "  9. Beschreibung : Steuerzeichen dürfen nicht verwendet werden !", EditorField::Description},
        {"23:00 to 24:00", 0, RowOf(0, "23:00", "24:00", "x"), true, "", none},
        {"10:05 on the 5-minute grid", 0, RowOf(0, "10:05", "11:00", "x"), true, "", none},
        {"vacation without description", 0, RowOf(4, "08:00", "16:00", ""), true, "", none},
        {"a description alone passes and is dropped", 0, RowOf(-1, "", "", "Notiz"), true, "", none},
    };
    for (const CheckCase& c : cases) {
        // All cases run through the same lines, so the trace is what names the failing one.
        SCOPED_TRACE(c.name);
        // Fresh rows for each case: the others are empty and pass, so a message can only come from
        // the row under test.
        std::array<EditorRow, kEditorRowCount> rows{};
        rows[c.row] = c.values;
        const EditorCheckFailure f = CheckEditorRows(rows, c.fiveMinutes);
        EXPECT_EQ(f.text, c.message);
        EXPECT_EQ(f.focus, c.focus);
        // There is no failing row to compare when the rows pass.
        if (!c.message.isEmpty()) EXPECT_EQ(f.row, c.row);
    }

    // Every row's fields are checked before any row's completeness.
    std::array<EditorRow, kEditorRowCount> rows{};
    // Row 0 lacks its kind and row 4 has a broken hour. A single pass from top to bottom would
    // complain about row 0 first; the expected text is about the 5th appointment.
    rows[0] = RowOf(-1, "10:00", "11:00", "ohne Art");
    rows[4] = RowOf(0, "1x:00", "11:00", "x");
    EXPECT_EQ(CheckEditorRows(rows, true).text, "5. Termin : Uhrzeit von : Stunde ist kein Ganzzahlwert");
}

TEST_F(EditorSave, ChangeCodesComeFromWhatWasLoadedAndWhatIsSaved) {
    // This is the row as loaded, with two-digit times. The code compares it with the row as saved,
    // so whatever was done in between leaves no trace.
    OneTimeRow loaded;
    loaded.kindLetter = u'E';
    loaded.kindIndex = 0;
    loaded.fromHour = "09";
    loaded.fromMinute = "00";
    loaded.toHour = "10";
    loaded.toMinute = "00";
    loaded.description = "Termin";
    const OneTimeRow empty;
    struct Case {
        const char* name;
        // A reference, so the two rows declared above must live as long as the table does.
        const OneTimeRow& loaded;
        EditorRow saved;
        bool extended;
        QString code;
    };
    // The first digit tells what happened to the row: 1 deleted, 2 new, 3 neither. After a 3, the
    // next digits mark a changed kind, time, description and extended description, so 301010 means
    // new times and a new extended text. Times are compared by value: 9:0 equals 09:00 and gives
    // 300000. A row without kind and times counts as empty even with a description.
    const QVector<Case> cases = {
        {"new", empty, RowOf(0, "09:00", "10:00", "Termin"), false, "200000"},
        {"deleted", loaded, EditorRow{}, false, "100000"},
        {"emptied and filled again is a change", loaded, RowOf(0, "11:00", "12:00", "Termin"), false,
         "301000"},
        {"unchanged, a minute typed with one digit", loaded, RowOf(0, "9:0", "10:00", "Termin"), false,
         "300000"},
        {"description only", loaded, RowOf(0, "09:00", "10:00", "Termin neu"), false, "300100"},
        {"times and extended description", loaded, RowOf(0, "09:30", "10:00", "Termin"), true, "301010"},
        {"kind", loaded, RowOf(1, "09:00", "10:00", "Termin"), false, "310000"},
        {"empty stays empty, even with a description typed", empty, RowOf(-1, "", "", "x"), false, "300000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowChangeCode(c.loaded, c.saved, c.extended), c.code);
    }
}

TEST_F(EditorSave, RowsAreStoredSortedWithTheWholeDayAndNewRecords) {
    OpenEditor();
    Row(0) = RowOf(0, "14:00", "15:00", "Kunde");
    Row(1) = RowOf(1, "09:00", "10:00", "Team");
    Row(2) = RowOf(2, "11:30", "12:00", "Post");
    Row(3) = RowOf(4, "8:00", "16:00", "");  // the working day: all day
    Row(4) = RowOf(0, "9:00", "9:30", "auch 9 Uhr");
    Row(9) = RowOf(-1, "", "", "nur Text");
    ASSERT_TRUE(Save());
    // Items are sorted by start. Team and "auch 9 Uhr" both begin at 09:00 and keep the order of
    // their rows, although the second ends earlier. The vacation typed as 8:00 to 16:00 equals the
    // working day and is stored as the whole-day mark 01150130, which sorts first. Row 9 has only
    // text and is dropped.
    EXPECT_EQ(Day(),
              QStringLiteral("U01150130#I09001000Team#E09000930auch 9 Uhr#S11301200Post#E14001500Kunde#"));
    // The records follow the rows of the editor, not the sorted day, and a whole day is written as
    // "ganztags".
    EXPECT_EQ(Records(),
              (QStringList{"200000 Externer Termin#14:00-15:00#Kunde",
                           "200000 Interner Termin#09:00-10:00#Team", "200000 Sonstiges#11:30-12:00#Post",
                           "200000 Urlaub#ganztags#", "200000 Externer Termin#09:00-09:30#auch 9 Uhr"}));
    EXPECT_EQ(
        Lines(QStringLiteral("gv202403.vld"))[0],
        QStringLiteral("200000#12.03. 10:30#tester#9#FE#AB#15.03.24#Externer Termin#14:00-15:00#Kunde#"));
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(EditorSave, ChangesMoveExtendedDescriptionsAndOnlyRealChangesAreRecorded) {
    // The keys carry start, end and kind, so an appointment that moves needs its description moved
    // to a new key. The file order differs from the day's on purpose: the rows must find their
    // texts by key.
    WriteDataFile(QStringLiteral("de202403.vld"), {QStringLiteral("20240315AB09001000---E=Raum 1$§"),
                                                   QStringLiteral("20240315AB01150130---U=Meer$§")});
    LoadDay(QStringLiteral("U01150130#E09001000Termin#S13001400Post#"));
    OpenEditor();
    EXPECT_EQ(Row(0).fromHour + Row(0).toHour,
              QStringLiteral("0816"));  // the whole day shows the working day
    EXPECT_EQ(session().appointments.extendedDescriptions.RowExtDescriptions[0], QStringLiteral("Meer$§"));
    EXPECT_EQ(session().appointments.extendedDescriptions.RowExtDescriptions[1], QStringLiteral("Raum 1$§"));

    // Saving without a change writes no record.
    ASSERT_TRUE(Save());
    // The file does not exist before the first real change, so its absence proves that no record
    // was written.
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("gv202403.vld"))));
    EXPECT_EQ(Day(), QStringLiteral("U01150130#E09001000Termin#S13001400Post#"));

    // Opened again so that the rows just saved become the loaded state the next save is compared
    // with.
    OpenEditor();
    Row(1).fromHour = "10";
    Row(1).toHour = "11";
    session().appointments.extendedDescriptions.RowExtDescriptions[1] = QStringLiteral("Raum 2$§");
    // Set by hand along with the text, as the flag is what reports a changed extended description;
    // it accounts for the fifth digit in 301010.
    session().appointments.extendedDescriptions.RowExtDescriptionChanged[1] = 1;
    Row(2).description = QStringLiteral("Post neu");
    ASSERT_TRUE(Save());
    EXPECT_EQ(Day(), QStringLiteral("U01150130#E10001100Termin#S13001400Post neu#"));
    // A change is recorded with the values as loaded: 09:00-10:00 and "Post", although the day now
    // holds 10:00-11:00 and "Post neu".
    EXPECT_EQ(Records(), (QStringList{"301010 Externer Termin#09:00-10:00#Termin",
                                      "300100 Sonstiges#13:00-14:00#Post"}));
    // The text has left the 09:00 key for the 10:00 one, and the untouched vacation entry is still
    // there.
    EXPECT_EQ(Lines(QStringLiteral("de202403.vld")).Lines(),
              (QStringList{"20240315AB01150130---U=Meer$§", "20240315AB10001100---E=Raum 2$§"}));

    // "X" on every row removes the day; each loaded row is a deletion.
    OpenEditor();
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(DeleteEditorRow(session(), row));
    ASSERT_TRUE(Save());
    // The whole line of the day goes, rather than staying behind with an empty value.
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).IndexOfName(QStringLiteral("20240315AB")), -1);
    // Skips the two records of the save before, since records are added at the end.
    EXPECT_EQ(Records().mid(2),
              (QStringList{"100000 Urlaub#ganztags#", "100000 Externer Termin#10:00-11:00#Termin",
                           "100000 Sonstiges#13:00-14:00#Post neu"}));
    // Deleting the rows takes their extended descriptions along, so none is left without an
    // appointment.
    EXPECT_TRUE(Lines(QStringLiteral("de202403.vld")).IsEmpty());
}

TEST_F(EditorSave, AHeldMonthLockKeepsTheRowsAndARetryMovesTheRightDescription) {
    WriteDataFile(QStringLiteral("de202403.vld"), {QStringLiteral("20240315AB09001000---E=Raum 1$§")});
    LoadDay(QStringLiteral("E09001000Termin#"));
    OpenEditor();
    Row(0).fromHour = "10";
    Row(0).toHour = "11";
    // The file with the leading ~ is the lock of the month file; while it exists, the save has to
    // give up.
    WriteDataFile(QStringLiteral("~dv202403.vld"), {});
    QStringList told;
    EXPECT_FALSE(Save(&told));
    // The refusal comes back in the result only. Showing it is left to the caller, so no message
    // may appear here.
    EXPECT_TRUE(messages.Texts().isEmpty());
    ASSERT_EQ(told.size(), 1u);
    // A lock file just written: a save in progress elsewhere, to be tried again.
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Der Monat wird gerade an einem anderen Arbeitsplatz")));
    EXPECT_EQ(Row(0).fromHour, QStringLiteral("10"));
    QFile::remove(DataPath(QStringLiteral("~dv202403.vld")));
    messages.Clear();
    ASSERT_TRUE(Save());
    // The refused save must not have taken 10:00 as the loaded time. If it had, the text under the
    // 09:00 key would no longer be found and the record would read 300000 instead of 301000.
    EXPECT_EQ(Lines(QStringLiteral("de202403.vld")).Lines(), QStringList{"20240315AB10001100---E=Raum 1$§"});
    EXPECT_EQ(Records(), QStringList{"301000 Externer Termin#09:00-10:00#Termin"});
}

// Another process cut the month file: the save under the lock writes nothing,
// the editor keeps its rows, and saving again once the file is whole stores.
TEST_F(EditorSave, AMonthFoundCutKeepsTheRowsForASecondSave) {
    LoadDay(QStringLiteral("E09001000Termin#"));
    // Raw bytes rather than lines, so that the file can be cut, compared and put back exactly.
    const QByteArray whole = ReadRaw(QStringLiteral("dv202403.vld"));
    OpenEditor();
    Row(0).fromHour = "10";
    Row(0).toHour = "11";
    // The write happens in a child process, as it would from another workstation. It gives 0 only
    // if the file opened and all bytes were written, so the test stops early when the preparation
    // itself fails.
    const auto overwrite = [this](const QByteArray& bytes) {
        return ExitCodeOf(RunInChild([&] {
            QFile f(DataPath(QStringLiteral("dv202403.vld")));
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() ? 0
                                                                                                        : 1;
        }));
    };
    ASSERT_EQ(overwrite(whole.chopped(4)), 0);
    QStringList told;
    EXPECT_FALSE(Save(&told));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(told, QStringList{QStringLiteral("Datei dv202403.vld ist unvollständig oder leer und "
                                               "wird nicht überschrieben.\n\nBitte versuchen Sie "
                                               "es gleich noch einmal.")});
    // The cut file is left as found: writing it back would make the loss of the other days in it
    // permanent.
    EXPECT_EQ(ReadRaw(QStringLiteral("dv202403.vld")), whole.chopped(4));
    EXPECT_EQ(Row(0).fromHour, QStringLiteral("10"));
    // A save that stored nothing must not leave a change record either.
    EXPECT_EQ(Records(), QStringList());

    ASSERT_EQ(overwrite(whole), 0);
    messages.Clear();
    ASSERT_TRUE(Save());
    EXPECT_EQ(Lines(QStringLiteral("dv202403.vld")).Lines(), QStringList{"20240315AB=E10001100Termin#"});
}

TEST_F(EditorSave, HintsNameWhoEnteredTheAppointment) {
    OpenEditor();
    Row(0) = RowOf(4, "08:00", "16:00", "");
    // Two of the three rows ask for a hint, which is why two lines are expected at the end and
    // "ohne Hinweis" is not among them.
    Row(0).hint = true;
    Row(1) = RowOf(0, "10:00", "11:00", QStringLiteral("Ein sehr langer Termin mit vielen Worten darin"));
    Row(1).hint = true;
    Row(2) = RowOf(0, "12:00", "13:00", "ohne Hinweis");

    // Nobody at this PC and nobody chosen: nothing is stored.
    QStringList told;
    EXPECT_FALSE(Save(&told));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(told, QStringList{"Mitarbeiter, der Termin einträgt, muss ausgewählt werden"});
    // The missing person is noticed before the month file is written, so no appointment is stored
    // without its hint.
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("dv202403.vld"))));

    // The chooser names the person.
    ScriptedEmployeeChooser chooser;
    // Answers while the save is running. Index 1 picks CD from the list AB, CD, so the choice has
    // to be filled before Save is called.
    chooser.Answer(session(), [this] {
        EXPECT_EQ(session().staff.employeeChoice.purpose, EmployeeChoiceFor::EnteringPerson);
        EXPECT_EQ(session().staff.employeeChoice.Caption, QStringLiteral(" Termin eingetragen von "));
        EXPECT_TRUE(TakeEmployeeChoice(session(), 1).taken);
    });
    session().employeeLists.allEmployees = StringList{QStringLiteral("AB"), QStringLiteral("CD")};
    ASSERT_FALSE(FillEmployeeChoice(session()).refusal);
    messages.Clear();
    // Saves the same rows again without setting them anew; the refused save has left them in
    // place.
    ASSERT_TRUE(Save());
    EXPECT_EQ(session().appointments.dayStore.enteredByName, QStringLiteral("CD"));
    const QStringList hints = Lines(QStringLiteral("dvthinw.vld")).Lines();
    ASSERT_EQ(hints.size(), 2);
    // The columns have fixed widths: the kind takes 16 characters and a blank, the description 39.
    // The vacation has no description and gets 39 blanks. The long text has 46 characters and is
    // cut to 36 plus three dots, which is 39 again. Unlike the change record, the hint gives a
    // whole day with its times.
    EXPECT_EQ(hints[0], QStringLiteral("AB=15.03.2024 08:00-16:00 Urlaub           ") + QString(39, u' ') +
                            QStringLiteral(" CD 12.03.2024 10:30"));
    EXPECT_EQ(hints[1],
              QStringLiteral("AB=15.03.2024 10:00-11:00 Externer Termin  Ein sehr langer Termin mit "
                             "vielen Wo... CD 12.03.2024 10:30"));
}

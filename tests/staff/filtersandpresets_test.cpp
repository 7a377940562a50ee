// The named filter editor, the planning presets and the department colour overview.
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "core/workstationstate.h"
#include "session/session.h"
#include "staff/contacts.h"
#include "staff/departmentcolours.h"
#include "staff/employees.h"
#include "staff/employeeselection.h"
#include "staff/filtereditor.h"
#include "staff/forms/departmentcoloursform.h"
#include "staff/forms/filtereditorform.h"
#include "staff/forms/planningpresetsform.h"
#include "staff/namedfilters.h"
#include "staff/planningpresets.h"
#include "staff/workstationsettings.h"
#include "staffenv.h"

namespace {

// ---- Named filters --------------------------------------------------------------

class FilterEditorTest : public StaffTest {
  protected:
    void SetUp() override {
        StaffTest::SetUp();
        session().employeeLists.allEmployees = StringList{"Anna", "Bert", "Carl"};
        // Gone is no employee and "rest" has no closing "#", so Team shows only Anna and Carl. The
        // names are unsorted in the file.
        WriteDataFile("dvfilter.vld", {"Team=Anna#Gone#Carl#rest", "Alt=Bert#"});
    }
    // Takes the file first, then fills the editor. A failed ASSERT leaves only this helper, not
    // the calling test. Each test that opens the editor closes it again with FilterEditorClose.
    void Open(FilterFile file) {
        ASSERT_FALSE(TakeFilterFile(session(), s, file));
        EXPECT_TRUE(FilterEditorShow(session(), s).empty());
    }
    // Bound while the fixture is constructed, before SetUp runs, so session() must already be
    // usable at that point.
    FilterEditorState& s = session().staff.filterEditor;
};

TEST_F(FilterEditorTest, AFilterShowsItsKnownMembersUpToEachHash) {
    // Splitting does not check the names: Gone and a name of 60 characters are kept. Only choosing
    // a filter in the editor drops unknown employees.
    EXPECT_EQ(FilterMembers("Anna#Gone#" + QString(60, 'x') + "#rest"),
              QStringList({"Anna", "Gone", QString(60, 'x')}));
    Open(FilterFile::Shared);
    EXPECT_EQ(s.filterNames, QStringList({"Alt", "Team"}));
    FilterEditorChoose(s, "Team");
    EXPECT_EQ(s.selectedKeys.Lines(), QStringList({"Anna", "Carl"}));
    EXPECT_EQ(s.unselectedKeys.Lines(), QStringList{"Bert"});
    EXPECT_FALSE(FilterEditorClose(session(), s));
    // The "~" file is the lock; closing must remove it or the filter file stays locked for others.
    EXPECT_FALSE(Exists("~dvfilter.vld"));
}

TEST_F(FilterEditorTest, NamesWithSeparatorsAreRefused) {
    Open(FilterFile::Shared);
    // Taken after opening, so the lock file is part of both snapshots and only the refused saves
    // could make a difference.
    const auto before = Snapshot();
    for (const QString& name : {QStringLiteral("A=B"), QStringLiteral("A#B"), QStringLiteral("A\tB")}) {
        FilterEditorNew(s);
        s.filterNameText = name;
        // With a member added, the name is what the save has to refuse; the error text names its
        // second character.
        FilterEditorAddMember(s, 0);
        EXPECT_FALSE(FilterEditorSave(session(), s).saved);
        EXPECT_EQ(s.errorText, RefusedCharacterText(name[1]));
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(FilterEditorClose(session(), s));
}

TEST_F(FilterEditorTest, SavingUnderAnExistingNameReplacesItAtTheEndAndTheSelectionFollows) {
    Open(FilterFile::Shared);
    FilterEditorNew(s);
    s.filterNameText = "Team";
    // The unselected list is Anna, Bert, Carl again after FilterEditorNew, so index 1 is Bert.
    FilterEditorAddMember(s, 1);  // Bert
    ASSERT_TRUE(FilterEditorSave(session(), s).saved);
    // Team stood first in the file; its old line is removed and the new one appended. The editor's
    // own list below stays sorted.
    EXPECT_EQ(Lines("dvfilter.vld"), QStringList({"Alt=Bert#", "Team=Bert#"}));
    EXPECT_EQ(s.filterNames, QStringList({"Alt", "Team"}));
    // The session's lines and the selection dialog's box must follow the file at once, without the
    // filters being loaded again.
    EXPECT_EQ(session().staff.namedFilters.SharedFilterLines.Lines(), Lines("dvfilter.vld"));
    EXPECT_EQ(session().staff.employeeSelection.filterItems, QStringList({"Alt", "Team"}));
    // A successful save also writes this marker file.
    EXPECT_TRUE(Exists("dvchange.vld"));

    FilterEditorNew(s);
    // Names are cut to 20 characters, so 25 times N is stored as 20. Only Anna is stored with it,
    // as FilterEditorNew has cleared Bert.
    s.filterNameText = QString(25, 'N');
    FilterEditorAddMember(s, 0);
    ASSERT_TRUE(FilterEditorSave(session(), s).saved);
    EXPECT_EQ(Lines("dvfilter.vld").last(), QString(20, 'N') + "=Anna#");
    EXPECT_FALSE(FilterEditorClose(session(), s));
}

TEST_F(FilterEditorTest, AFailedWriteKeepsTheEditAndTheLists) {
    Open(FilterFile::Shared);
    FilterEditorNew(s);
    s.filterNameText = "Neu";
    FilterEditorAddMember(s, 0);
    QFile::remove(DataPath("dvfilter.vld"));
    QDir().mkdir(DataPath("dvfilter.vld"));  // a folder in the file's place cannot be written
    const MarkedSave failed = FilterEditorSave(session(), s);
    EXPECT_FALSE(failed.saved);
    EXPECT_EQ(failed.refusal.reason, RefusalReason::WriteFailed);
    // Neu must not appear in the list, because it never reached the file.
    EXPECT_EQ(s.filterNames, QStringList({"Alt", "Team"}));
    EXPECT_EQ(s.selectedKeys.Lines(), QStringList{"Anna"});
    // The member and the enabled button remain, so the user can try to save again.
    EXPECT_TRUE(s.saveEnabled);
    // No marker without a saved filter, since nothing has changed on disk.
    EXPECT_FALSE(Exists("dvchange.vld"));
    EXPECT_FALSE(FilterEditorClose(session(), s));
}

TEST_F(FilterEditorTest, AMarkerThatCannotBeWrittenLeavesTheFilterSavedAndSaysWhy) {
    Open(FilterFile::Shared);
    QDir().mkdir(DataPath("dvchange.vld"));  // a folder in the marker's place cannot be written
    s.filterNameText = "Alt";
    FilterEditorChoose(s, "Alt");
    // The two parts of the result are independent: saved tells of the filter file, the refusal of
    // a write that failed. Here the first write succeeds and the marker's fails.
    const MarkedSave deleted = FilterEditorDelete(session(), s);
    EXPECT_TRUE(deleted.saved);
    EXPECT_EQ(deleted.refusal.reason, RefusalReason::WriteFailed);
    // The remaining line is kept as it was, including the unknown Gone and the unfinished "rest".
    EXPECT_EQ(Lines("dvfilter.vld"), QStringList{"Team=Anna#Gone#Carl#rest"});
    EXPECT_EQ(s.filterNames, QStringList{"Team"});
    EXPECT_FALSE(FilterEditorClose(session(), s));
}

TEST_F(FilterEditorTest, ThePersonalEditorCreatesItsFileAndReleasesItsLockOnEveryClose) {
    // The key goes into the file name, dvfil-Bert.vld, and the long name into the window title.
    session().workstation.workstationEmployee = "Bert";
    session().workstation.workstationEmployeeName = "Bert Brandt";
    TZusFilterForm form(session());
    // Both ways out must release the lock. The lambdas have different types, so std::function
    // gives the list one element type.
    for (auto close : {std::function<void(QDialog&)>([](QDialog& d) { d.reject(); }),
                       std::function<void(QDialog&)>([&](QDialog&) { form.CloseBtn->click(); })}) {
        ScopedModalHook hook([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "  Filter verwalten von Bert Brandt");
            EXPECT_TRUE(Exists("~dvfil-Bert.vld"));
            close(d);
        });
        // 1 means the editor was shown, 0 that the lock was held. On the first pass the personal
        // file does not exist yet and is created empty.
        EXPECT_EQ(form.ShowLocked(FilterFile::Personal), 1);
        EXPECT_TRUE(Exists("dvfil-Bert.vld"));
        EXPECT_TRUE(Lines("dvfil-Bert.vld").isEmpty());
        EXPECT_FALSE(Exists("~dvfil-Bert.vld"));
    }
    Hold("~dvfilter.vld");
    EXPECT_EQ(form.ShowLocked(FilterFile::Shared), 0);
    EXPECT_EQ(messages.Texts(), QStringList{"Datei ist momentan gesperrt ! ( ~dvfilter.vld )"});
    // A refused opening must leave the lock in place, because it belongs to someone else.
    EXPECT_TRUE(Exists("~dvfilter.vld"));
}

// ---- Planning presets ----------------------------------------------------------

class PresetsTest : public StaffTest {
  protected:
    // One form serves all openings within a test, so text left by a cancelled edit must not reach
    // the next one.
    TVorgabeForm form{session()};
};

TEST_F(PresetsTest, TheFirstViewCreatesTheDefault) {
    ScopedModalHook hook([&](QDialog&) {
        EXPECT_TRUE(form.VorgabeREdit->isReadOnly());
        EXPECT_FALSE(form.CancelBtn->isVisible());
        // The default has three lines, the outer two empty; joined by two line breaks they give
        // this text.
        EXPECT_EQ(form.VorgabeREdit->toPlainText(), "\n        Es gibt keine internen Vorgaben \n");
    });
    form.ShowViewing();
    EXPECT_EQ(Lines("dvvorgabe.vld"), QStringList({"", "        Es gibt keine internen Vorgaben ", ""}));
    EXPECT_FALSE(Exists("~dvvorgabe.vld"));
}

TEST_F(PresetsTest, EditingSavesAndCancelOrTheCloseBoxKeepTheFile) {
    WriteDataFile("dvvorgabe.vld", {"Regel 1"});
    // Compared as raw bytes, so even a rewrite that changed only the line ends would be noticed.
    const QByteArray before = ReadRaw("dvvorgabe.vld");
    for (auto leave : {std::function<void(QDialog&)>([&](QDialog&) { form.CancelBtn->click(); }),
                       std::function<void(QDialog&)>([](QDialog& d) { d.close(); })}) {
        ScopedModalHook hook([&](QDialog& d) {
            form.VorgabeREdit->setPlainText("geändert");
            leave(d);
        });
        // 1 tells only that the form was opened; a cancelled edit returns it as well.
        EXPECT_EQ(form.ShowEditing(), 1);
        EXPECT_EQ(ReadRaw("dvvorgabe.vld"), before);
        EXPECT_FALSE(Exists("~dvvorgabe.vld"));
    }
    {
        ScopedModalHook hook([&](QDialog&) {
            EXPECT_TRUE(Exists("~dvvorgabe.vld"));
            form.VorgabeREdit->setPlainText("Regel 1\nRegel 2");
            // CloseBtn is the way out that saves; CancelBtn and the window's close box discard the
            // text.
            form.CloseBtn->click();
        });
        EXPECT_EQ(form.ShowEditing(), 1);
    }
    EXPECT_EQ(Lines("dvvorgabe.vld"), QStringList({"Regel 1", "Regel 2"}));
    EXPECT_FALSE(Exists("~dvvorgabe.vld"));
    EXPECT_EQ(form.CloseBtn->text(), "&Schließen");

    // A second workstation editing: the lock message, no window.
    Hold("~dvvorgabe.vld");
    bool shown = false;
    ScopedModalHook hook([&](QDialog&) { shown = true; });
    EXPECT_EQ(form.ShowEditing(), 0);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(messages.Texts().isEmpty());
    EXPECT_TRUE(Exists("~dvvorgabe.vld"));
}

// ---- Department colours --------------------------------------------------------

class DepartmentColourTest : public StaffTest {
  protected:
    // Gives n departments, Abt01, Abt02 and so on, padded to two digits so that sorting keeps
    // their numeric order. EditColours is the working copy and starts equal to the stored colours.
    void Departments(int n) {
        EmployeeContactsState& c = session().staff.contacts;
        c.DepartmentColours.Clear();
        for (int i = 1; i <= n; ++i) c.DepartmentColours.Add(QString("Abt%1=x").arg(i, 2, 10, QChar('0')));
        c.EditColours = c.DepartmentColours;
        c.departmentItems = NamesOf(c.EditColours);
    }
};

TEST_F(DepartmentColourTest, SixFitSevenPage) {
    Departments(6);
    DepartmentColourPage p = OpenDepartmentColours(session(), ColourOverview::ReadOnly);
    EXPECT_FALSE(PagingShown(p));
    Departments(7);
    p = OpenDepartmentColours(session(), ColourOverview::ReadOnly);
    EXPECT_TRUE(PagingShown(p));
    EXPECT_FALSE(CanPageUp(p));
    PageDown(p);
    // A page holds six, so with seven departments the last page starts at index 1 (7 - 6) and is
    // full. Paging further leaves it there.
    EXPECT_EQ(p.first, 1);
    EXPECT_FALSE(CanPageDown(p));
    EXPECT_TRUE(CanPageUp(p));
    PageDown(p);
    EXPECT_EQ(p.first, 1);
    EXPECT_EQ(DepartmentColourTitle(1), "Übersicht  1 Abteilung");
    EXPECT_EQ(DepartmentColourTitle(7), "Übersicht  7 Abteilungen");
}

TEST_F(DepartmentColourTest, ColoursAreStoredAsDecimalInTheWorkingCopyOnly) {
    Departments(2);
    session().staff.contacts.Changed = 0;
    DepartmentColourPage p = OpenDepartmentColours(session(), ColourOverview::Recolour);
    // "x" is not a colour and is shown as white.
    EXPECT_EQ(DepartmentColour(session(), p, 0), QColor(Qt::white));
    ASSERT_EQ(RecolourDepartment(session(), p, 0, QColor(255, 0, 0)), 1);
    ASSERT_EQ(RecolourDepartment(session(), p, 1, QColor(255, 255, 255)), 1);
    // Red is the lowest byte: pure red gives 255, white 255 + 255 * 256 + 255 * 65536 = 16777215.
    EXPECT_EQ(session().staff.contacts.EditColours.Lines(), QStringList({"Abt01=255", "Abt02=16777215"}));
    EXPECT_EQ(session().staff.contacts.DepartmentColours.Lines(), QStringList({"Abt01=x", "Abt02=x"}));
    // Changed is a flag, not a counter: two recolourings leave it at 1.
    EXPECT_EQ(session().staff.contacts.Changed, 1);
    EXPECT_EQ(DepartmentAt(p, ColourBox(1).center()), 1);
    EXPECT_EQ(DepartmentAt(p, ColourBox(1).topLeft()), -1);  // on the edge
}

TEST_F(DepartmentColourTest, TheMainWindowsOverviewChangesNothing) {
    Departments(3);
    session().staff.contacts.Changed = 0;
    TAbtFarbenForm form(session());
    int colourDialogs = 0;
    ScopedModalHook hook([&](QDialog& d) {
        // The hook sees every modal dialog, so one other than the form must have been opened by
        // the click.
        if (&d != &form) {
            ++colourDialogs;
            return;
        }
        EXPECT_FALSE(form.StaticText2->isVisible());
        // In the recolouring mode a box can be changed; here the click must have no effect.
        form.ClickAt(ColourBox(0).center());
        EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    });
    form.ShowFor(ColourOverview::ReadOnly);
    EXPECT_EQ(colourDialogs, 0);
    // Departments made both lists equal, so any recolouring would show up as a difference.
    EXPECT_EQ(session().staff.contacts.EditColours, session().staff.contacts.DepartmentColours);
    EXPECT_EQ(session().staff.contacts.Changed, 0);
}

}  // namespace

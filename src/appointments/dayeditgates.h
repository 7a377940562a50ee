#pragma once
// The day dialog's gates before an employee's appointments change: the edit
// right (passwords, read-only employees) and the day and recurring locks
// that keep two workstations off the same employee-day or recurring list.
//
// Order for every change: TakeDayLock (it checks the right by the password
// mode it is given), change, GiveBackDayLock. Taken for DayWriter::Editor the lock
// opens the one-time editor, whose closing releases it.
#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "appointments/daystore.h"
#include "core/stringlist.h"
#include "core/upwardcalls.h"
#include "staff/passwords.h"

struct AppointmentsLayer;

// One one-time item of the shown day as the editor takes it over.
struct OneTimeRow {
    QChar kindLetter;    // null in an empty row
    int kindIndex = -1;  // position in "EISGUKOFTPAR"; 99 any other letter; -1 an empty row
    QString fromHour, fromMinute, toHour, toMinute;  // two characters each
    QString description;
    int allDay = 0;  // 1: an all-day absence; its times hold the working day
};

// One recurring entry of the shown employee as the recurring editor takes it over.
struct RecurringRowText {
    QChar ruleLetter;
    QString ruleParams;         // the two parameters
    QString firstDay, lastDay;  // DD.MM.YYYY
    QChar kindLetter;
    QString fromHour, fromMinute, toHour, toMinute;
    QString description;
};

struct DayEditGatesState {
    QString shownEmployeeKey;   // key of the employee the day dialog shows
    QString shownEmployeeName;  // that employee's name as the dialog shows it
    QString shownDayCaption;    // the dialog's date caption

    // The day's entries, parsed by every build of the list (file order).
    std::array<OneTimeRow, 10> OneTimeRows;
    int DayOneTimeCount = 0;
    std::array<RecurringRowText, 10> RecurringRowTexts;
    // E, I, S, O, F, T, P, A, R are 0..8; 99 any other letter; -1 an empty row.
    std::array<int, 10> RecurringTypeIndexes;
    std::array<QString, 10> DayRecurringRules;  // each entry's 19-character rule
    int RecurringRowCount = 0;

    // The day-list items (MaTerminListBox), sorted, and what the page shows.
    QStringList dayItems;
    int DayListFirstIndex = 0;      // 0 or 10
    int DayListSelectedIndex = -1;  // row 1..10 chosen with "+T"; -1 none
    std::array<int, 10> DayRowHasExtText{};

    QString HolidayText;   // written in black on yellow at the top left
    QString WeekPlanText;  // "nachmittags frei", "vormittags frei", "ganztags frei" or empty
    bool SchoolHolidayBar = false;
    QString overlapCountText;              // the overlap count
    bool overlapCountHighlighted = false;  // its background is 0xD8D8D8 while it counts something
    // The editors are offered (one-time and recurring); printing and the PDF
    // export only while the day has entries.
    bool oneTimeEditorOffered = true, recurringEditorOffered = true;
    bool printAllowed = false, pdfExportAllowed = false;
    QString extendedDescriptionText;
    int PdfDataBuilt = 0;

    StringList LockFileLines;       // scratch of the lock lists
    StringList DayDescriptionKeys;  // the planner's cut hands its item over here
    StringList RecurringClipboard;  // the last recurring appointment copied
    bool buildingDayList = false;   // BuildDayList runs (a message inside it may paint again)

    DayEditGatesState() { RecurringTypeIndexes.fill(-1); }
};

// An editor window the locks open modally.
class AppointmentEditorWindow {
  public:
    virtual ~AppointmentEditorWindow() = default;
    // Returns when the editor closed.
    virtual void ShowEditor() = 0;
};

class IdleAppointmentEditorWindow : public AppointmentEditorWindow {
  public:
    void ShowEditor() override {}
};

using AppointmentEditorSlot = UpwardSlot<AppointmentEditorWindow, IdleAppointmentEditorWindow>;

// The one-time and the recurring editor; each window connects itself while it exists.
struct AppointmentEditorWindows {
    AppointmentEditorSlot oneTime{"session.appointments.windows.editors.oneTime"};
    AppointmentEditorSlot recurring{"session.appointments.windows.editors.recurring"};
};

// Whose appointments an edit-right check is about.
enum class EditRightFor {
    ShownEmployee,              // session.view.currentEmployeeKey
    HintsEmployee,              // the hints form's employee
    WorkstationEmployee,        // the employee at this PC
    ShownEmployeeEvenReadOnly,  // the shown employee, without the read-only test
};

// Whether a change may go on; when not, the refusal the caller tells, none
// when the user gave no password (the prompt was the answer).
struct [[nodiscard]] EditGate {
    bool open = false;
    Refusal refusal;
};

// Whether this workstation may change the appointments of whose employee.
// Asks for a password of mode when the one entered last does not fit; when
// granted records which password allowed it (session.changeHistory.PasswordKindUsed).
EditGate TestAppointmentEditRight(AppointmentsLayer& session, EditRightFor whose,
                                  PasswordPromptMode mode = PasswordPromptMode::EmployeeOrAppointmentAdmin);

// The password a change of an entry of kind (its letter) needs: vacation and
// sick-leave entries their administrator's while the options say so.
PasswordPromptMode PasswordModeForKind(const AppointmentsLayer& session, QChar kind);

// Checks the right, then enters dayStore.dayEntryKey into lockterm.vld (none in cloud
// mode); for DayWriter::Editor shows the one-time editor. Open when the day
// may be changed. mode is the password check's (TestAppointmentEditRight).
EditGate TakeDayLock(AppointmentsLayer& session, DayWriter writer,
                     PasswordPromptMode mode = PasswordPromptMode::EmployeeOrAppointmentAdmin);
// The day lock of one change that writes a day directly (never
// DayWriter::Editor), given back on every way out. What taking it, the change
// under it and giving it back refused goes to refused, in the order met.
class DayLockHold {
  public:
    DayLockHold(AppointmentsLayer& session, std::vector<Refusal>& refused)
        : session_(session), refused_(refused) {}
    ~DayLockHold() { Release(); }
    DayLockHold(const DayLockHold&) = delete;
    DayLockHold& operator=(const DayLockHold&) = delete;
    bool Take(DayWriter writer, PasswordPromptMode mode);
    void Release();
    void Note(const Refusal& refusal) {
        if (refusal) refused_.push_back(refusal);
    }

  private:
    AppointmentsLayer& session_;
    std::vector<Refusal>& refused_;
    bool held_ = false;
};

// The texts of the day lock list's mutex failures.
struct LockListTexts;
const LockListTexts& DayLockTexts();

#pragma once
// The settings window's workstation pages: what the window does besides
// showing its controls. The values it shows are core's workstation state.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "core/refusal.h"
#include "core/upwardcalls.h"
#include "core/workstationstate.h"

struct StaffLayer;

// ---- The settings window's workstation pages ------------------------------------
// Everything the window does besides showing its controls; the controls are
// the fields of WorkstationSettings (core/workstationstate.h).

// Every showing: the layout choices remembered, the first page, the
// centimetre label filled (no restart notice then) and the backup status;
// what the backup check met, in order.
[[nodiscard]] std::vector<Refusal> PrepareSettingsWindow(StaffLayer& session, double dotsPerInch);

// Each of the three layout choices takes the new index and gives the restart
// notice the window shows (empty when the choice is back to the one at show).
QString ChooseLayout(StaffLayer& session, int index);
QString ChooseRowsPerPage(StaffLayer& session, int index);
// Also fills the centimetre caption of the chosen extra width.
QString ChooseExtraWidth(StaffLayer& session, int index, double dotsPerInch);
// " %3.1f cm " for the number at the start of item's text, in pixels.
QString ExtraWidthCentimetres(const QString& item, double dotsPerInch);

// Help topic of a page (0..5); 0 for none.
int HelpTopicOfPage(int page);

// The neighbouring months' days of the month and week views, kept in step with
// their globals; ticking one makes the next repaint look at the month files.
enum class NeighbourDays { MonthBefore, MonthAfter, WeekBefore, WeekAfter };
void SetNeighbourDays(StaffLayer& session, NeighbourDays which, bool on);
// Department colours switched: the main window's button and "auch im
// Terminbereich" follow.
void ToggleDepartmentColours(StaffLayer& session);

// "&Auswählen" done: when the chooser set another key than previousKey, the
// other units learn of the new employee (the timer's checks and, outside
// cloud mode, every workstation through the change marker: its refusal).
[[nodiscard]] Refusal WorkstationEmployeeChosen(StaffLayer& session, const QString& previousKey);
// "X": no employee at this PC, its personal filters gone, all employees shown.
void ClearWorkstationEmployee(StaffLayer& session);

// Cloud mode while the synchronisation is not known to run: refused with the
// no-synchronisation notice; the caller opens nothing.
[[nodiscard]] Refusal WithoutSync(StaffLayer& session);

// The buttons of page 4 that open windows of other units, each through the
// opener given (the window shown modally). Each gives why it did not open it.
// "&Mitarbeiter - Passwort ändern": under "~dvmapass.vld", or in cloud mode
// only while synchronisation runs; a lock that stays behind after the window
// is told too.
[[nodiscard]] std::vector<Refusal> OpenOwnPasswordChange(StaffLayer& session,
                                                         const std::function<void()>& showOwnPassword);
// "&Eigene Filter verwalten": needs an employee at this PC. The editor takes
// "~dvfil-<key>.vld" itself.
[[nodiscard]] Refusal OpenPersonalFilters(StaffLayer& session, const std::function<bool()>& takeLockAndShow);
// "Urlaubsantrag": needs an employee at this PC and the right to change its
// appointments (a wrong password opens nothing and is not refused here).
[[nodiscard]] Refusal OpenVacationRequest(StaffLayer& session, const std::function<void()>& showRequest);
// "&Schließen": refused while reminders or the presence lamp are on without
// an employee at this PC.
[[nodiscard]] Refusal SettingsMayClose(StaffLayer& session);

// The values the window's close writes, in their fixed order, as stored.
QList<std::pair<QString, QString>> WorkstationValues(StaffLayer& session);
// The window's close: the reminder image, the reminder kinds, then every
// value written in order. Refused as "Registrierung kann nicht gelesen werden
// [2174]" when not all were written (the values written before the failure stay).
[[nodiscard]] Refusal WriteWorkstationSettings(StaffLayer& session);

// The main timer's share of another employee at this PC
// (StaffSession::workstationWatch).
class WorkstationEmployeeWatch {
  public:
    virtual ~WorkstationEmployeeWatch() = default;
    virtual void WorkstationEmployeeChanged() = 0;
};

class IdleWorkstationEmployeeWatch : public WorkstationEmployeeWatch {
  public:
    void WorkstationEmployeeChanged() override {}
};

#pragma once
// The system options: display period, working time, hours per full day, the
// option switches and the appointment kinds, checked and saved into
// dvconfig.vld for every workstation.
#include <QString>
#include <array>
#include <vector>

#include "core/foldersettings.h"

struct StaffLayer;

struct CoreSession;

// A working time as the window shows it: the hour edit's text and the minute
// item (0 "00", 1 "15", 2 "30", 3 "45").
struct ShownWorkTime {
    QString hour;
    int minuteItem = 0;
};
// hhmm as a decimal number; another length gives fallbackHour and "00".
ShownWorkTime ShowWorkTime(int hhmm, const QString& fallbackHour);
QString MinuteItemText(int item);

// Negative when text begins with "-"; otherwise "," becomes "." in text and
// the result is Decimal when only digits and at most one "." remain.
enum class DecimalText { Negative, NotDecimal, Decimal };
[[nodiscard]] DecimalText CheckDecimalText(QString& text);

// The option switches, live in FolderSettings while the window is open, in
// the order of the window's boxes: 5-minute grid, vacation figures in the
// year overview, vacation and sick leave by the administrator only, extended
// rights, enciphering, cloud mode.
constexpr int kOptionSwitchCount = 7;
using OptionSwitches = std::array<bool, kOptionSwitchCount>;
OptionSwitches CurrentSwitches(const FolderSettings& settings);
void SetSwitches(FolderSettings& settings, const OptionSwitches& switches);

// What the window's cancel and close box put back.
struct SystemOptionsSnapshot {
    std::array<int, kKindSlots> kindColour{};
    std::array<int, kKindSlots> kindTextColour{};
    int frameColour = 0;
    int viewHoursFrom = 0, viewHoursTo = 0, workHoursFrom = 0, workHoursTo = 0;
    OptionSwitches switches{};
};
SystemOptionsSnapshot TakeOptionsSnapshot(const CoreSession& core);
void RestoreOptionsSnapshot(CoreSession& core, const SystemOptionsSnapshot& snapshot);

// What the window shows after the settings list was reloaded.
struct SystemOptionsShown {
    QString viewFrom, viewTo;
    ShownWorkTime workFrom, workTo;
    QString fullDayHours;
    std::array<QString, kKindSlots> kindNames;
};
SystemOptionsShown ShowSystemOptions(const CoreSession& core);

// The window's fields at "&Speichern".
struct SystemOptionsInput {
    QString viewFrom, viewTo;
    QString workFrom, workFromMinutes, workTo, workToMinutes;
    QString fullDayHours;
    std::array<QString, kKindSlots> kindNames;
    int frameColour = 0;  // the sample's colour
};

// The setting a refused save points at; the window puts the focus into its field.
enum class OptionsField {
    None,
    ViewHoursFrom,
    ViewHoursTo,
    WorkHoursFrom,
    WorkHoursTo,
    FullDayHours,
    KindName
};
enum class OptionsSaveOutcome {
    Invalid,             // refused or put into the error line; the window stays open
    CloudCounterFailed,  // dxnum.vld not creatable: nothing written, the window closes
    CloudModeKept,       // change files lie in the folder: nothing written, cloud mode stays on, the
                         // window stays open
    WriteFailed,         // dvconfig.vld not written: the window stays open, no change marker
    Saved,
};
struct [[nodiscard]] OptionsSaveResult {
    OptionsSaveOutcome outcome = OptionsSaveOutcome::Invalid;
    QString checkMessage;  // a check's message for the window's error line
    OptionsField focus = OptionsField::None;
    int kindNumber = 0;  // with OptionsField::KindName
    // What the window tells, in order: an hours-per-day check, the cloud
    // counter with the re-read after it, the save's or the marker's refusal.
    std::vector<Refusal> refusals;
};
// Checks and saves (the caller holds "~dvconfig.vld").
[[nodiscard]] OptionsSaveResult SaveSystemOptions(StaffLayer& session, const SystemOptionsInput& input);

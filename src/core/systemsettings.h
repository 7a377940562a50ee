#pragma once
// The system-wide settings applied at every opening of a data folder: each key
// of dvconfig.vld put where the program uses it, with its default when missing.
#include <QString>

#include "core/upwardcalls.h"

class SettingsReader;
struct CoreSession;

// The break windows used when their keys are missing: 15 min 08:45-10:30,
// 60 min 12:00-14:00, 15 min 15:45-16:30, all inactive.
inline constexpr const char* kDefaultBreakWindows[3] = {"0001508451030030", "0006012001400060",
                                                        "0001515451630030"};

// Values set at every opening from dvconfig.vld.
struct SystemSettingsState {
    int viewHoursFrom = 800, viewHoursTo = 1600;  // display period, hour × 100
    int workHoursFrom = 800, workHoursTo = 1600;  // working time, HHMM
    double fullDayHours = 8.0;                    // hours counted for a full-day entry
    // 12 × "0"/"1": kind n counts as external working time
    QString externalTimeTypeFlags = QStringLiteral("000000000000");
    // 16 characters each, see kDefaultBreakWindows
    QString breakWindow1 = QString::fromLatin1(kDefaultBreakWindows[0]);
    QString breakWindow2 = QString::fromLatin1(kDefaultBreakWindows[1]);
    QString breakWindow3 = QString::fromLatin1(kDefaultBreakWindows[2]);
    QString weekPlanFlags = QStringLiteral("000");  // 3 × "0"/"1": Saturday, Sunday, holidays
    QString backupBaseFolder;                       // ends with "/"
};

// Applies every key to the shared state, in the fixed order of the keys.
void ApplySystemSettings(CoreSession& session);

// Settings kept by the units above core, each applied by its unit at its
// place in the fixed order: contact captions, mail connection, PDF upload with
// the workstation's PDF choices, then the web settings.
class AppliedSetting {
  public:
    virtual ~AppliedSetting() = default;
    // Takes the unit's keys from the folder's settings, with their defaults when missing.
    virtual void Apply(const SettingsReader& settings) = 0;
};

class IdleAppliedSetting : public AppliedSetting {
  public:
    void Apply(const SettingsReader&) override {}
};

using AppliedSettingSlot = UpwardSlot<AppliedSetting, IdleAppliedSetting>;

struct AppliedSettings {
    AppliedSettingSlot contactCaptions{"session.appliedSettings.contactCaptions"};
    AppliedSettingSlot mail{"session.appliedSettings.mail"};
    AppliedSettingSlot pdfUpload{"session.appliedSettings.pdfUpload"};
    AppliedSettingSlot web{"session.appliedSettings.web"};
};

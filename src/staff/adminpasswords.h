#pragma once
// The five administrator passwords: the system administrator's in
// dvadpass.vld, the appointment, sick-leave, vacation and time
// administrators' as role lines of dvmapass.vld.
#include <QString>
#include <array>
#include <vector>

#include "core/refusal.h"
#include "core/stringlist.h"

struct StaffLayer;

enum class AdminRole { System, Appointment, SickLeave, Vacation, Time };
constexpr int kAdminRoleCount = 5;

struct AdminPasswordEntry {
    QString password;
    QString confirmation;
};
using AdminPasswordEntries = std::array<AdminPasswordEntry, kAdminRoleCount>;

// The row captions; sick-leave and vacation are named after kinds 6 and 5.
std::array<QString, kAdminRoleCount> AdminRoleCaptions(const StringList& kindNames);

enum class AdminPasswordSave {
    Saved,         // written; the dialog closes
    InputRefused,  // a row failed its checks: nothing written, error names the row
    NotWritten,    // a file could not be taken, read or written: nothing further written
};
struct [[nodiscard]] AdminPasswordResult {
    AdminPasswordSave status = AdminPasswordSave::Saved;
    int row = -1;                    // the refused row
    bool focusConfirmation = false;  // else the row's new-password edit takes the focus
    bool clearRow = false;           // both edits of the row are emptied
    QString error;
    Refusal refusal;  // with NotWritten: why the files were not written
};

// Checks every row before anything is written, then stores the entered
// passwords: dvmapass.vld is taken and read afresh, and only when its save
// can go ahead is dvadpass.vld written too.
[[nodiscard]] AdminPasswordResult SaveAdminPasswords(StaffLayer& session, const AdminPasswordEntries& entries,
                                                     const StringList& kindNames);

// "  s=… | t=… | k=… | u=… | z=…" with "gesetzt" / "nicht gesetzt" per role,
// and what could not be read for it (counted as not set).
struct [[nodiscard]] AdminPasswordInfo {
    QString text;
    std::vector<Refusal> refusals;
};
AdminPasswordInfo AdminPasswordInfoText(StaffLayer& session);

/*
 * Checks the table of file paths and lock names that BuildCatalogue fills from the session's data
 * folder and shown year. The first test compares chosen entries, and the free functions for month,
 * vacation and filter names, with literal names, then moves the shown year and calls
 * RebuildYearNames. The second builds for another folder first, then for the test folder, and
 * walks two tables of member pointers to find anything left over. Folder path and year must be set
 * before the build that reads them.
 */
#include "core/catalogue.h"

#include "core/viewdate.h"
#include "support/qtprinters.h"
#include "support/testenv.h"

namespace {

using Field = QString DataFolderCatalogue::*;
using C = DataFolderCatalogue;

// Every name the opening builds, as full path or as bare name.
const Field kFullPaths[] = {
    &C::PasswordFilePath,    &C::AdminPasswordFilePath,  &C::DayLocksFilePath,
    &C::DayLocksLockPath,    &C::RecurringEditLocksPath, &C::RecurringEditLocksLockPath,
    &C::RecurringFilePath,   &C::RecurringLockFilePath,  &C::ConfigFilePath,
    &C::WeekPlanFilePath,    &C::ContactFilePath,        &C::EmployeeDepartmentFilePath,
    &C::DepartmentFilePath,  &C::ChangeMarkerFilePath,   &C::PresetFilePath,
    &C::PresenceFilePath,    &C::PresenceLockPath,       &C::SchoolHolidayFilePath,
    &C::FilterFilePath,      &C::ExtraFreeDaysFilePath,  &C::LongNameFilePath,
    &C::VacationFilePath,    &C::HintFilePath,           &C::BackupLogFilePath,
    &C::TimeBookingFilePath, &C::TimeBookingLockPath,    &C::TargetFilePath,
    &C::TimeProbeFilePath,   &C::WebDataFilePath,        &C::LatestChangesFilePath,
    &C::WebPinFilePath,      &C::AppointmentLogFilePath, &C::ChangeCounterFilePath,
    &C::ApproverFilePath,    &C::PresenceCopyFilePath,
};
// Names without a folder. A field missing from both tables goes unchecked by the loops below, as
// C++ cannot list the members itself.
const Field kBareNames[] = {
    &C::EmployeeFileName,    &C::EmployeeLockName,
    &C::PasswordLockName,    &C::AdminPasswordLockName,
    &C::ConfigLockName,      &C::WeekPlanLockName,
    &C::ContactLockName,     &C::EmployeeDepartmentLockName,
    &C::DepartmentLockName,  &C::PresetLockName,
    &C::PresenceLockName,    &C::SchoolHolidayLockName,
    &C::FilterLockName,      &C::ExtraFreeDaysLockName,
    &C::LongNameLockName,    &C::HintLockName,
    &C::BackupLogLockName,   &C::TimeBookingFileName,
    &C::TimeBookingLockName, &C::TargetLockName,
    &C::WebDataLockName,     &C::LatestChangesLockName,
    &C::WebPinLockName,      &C::AppointmentLogLockName,
    &C::ApproverLockName,
};

class CatalogueTest : public VelorinTest {};

}  // namespace

TEST_F(CatalogueTest, BuildsTheNamesOfTheTable) {
    session().view.shownYear = 2025;  // per-year names follow the shown year, time bookings today's month
    BuildCatalogue(session());
    // A reference, so the checks after RebuildYearNames see the new names; the pairs below hold
    // copies from the first build.
    const C& c = session().catalogue;
    // Lock names mostly put "~" before the file name, but not by a fixed rule: dvzf2025.vld is
    // locked by ~dvzftag.vld, without the year. Months are padded to two places, 3 to "03". In a
    // personal filter name both slashes become "_" while dots stay, so "../x\y" gives ".._x_y".
    const std::pair<QString, QString> cases[] = {
        {c.EmployeeFileName, "dvma3.vld"},
        {c.EmployeeLockName, "~dvma3.vld"},
        {c.ConfigFilePath, dataFolder + "dvconfig.vld"},
        {c.ConfigLockName, "~dvconfig.vld"},
        {c.DayLocksLockPath, dataFolder + "~lockterm.vld"},
        {c.RecurringLockFilePath, dataFolder + "~dvwtermin.vld"},
        {c.PresenceLockName, "~dvanwe.vld"},
        {c.PresenceLockPath, dataFolder + "~dvanwe.vld"},
        {c.ExtraFreeDaysFilePath, dataFolder + "dvzf2025.vld"},
        {c.ExtraFreeDaysLockName, "~dvzftag.vld"},
        {c.VacationFilePath, dataFolder + "dvurl2025.vld"},
        {c.TargetFilePath, dataFolder + "msz2025.vld"},
        {c.TargetLockName, "~msz2025.vld"},
        {c.TimeBookingFileName, "zz202403.vld"},
        {c.TimeBookingLockName, "~zz202403.vld"},
        {c.TimeBookingLockPath, dataFolder + "~zz202403.vld"},
        {c.LongNameLockName, "~dvlbez.vld"},
        {c.LatestChangesLockName, "~zureride.vld"},
        {c.PresenceCopyFilePath, dataFolder + "dvanwe_nt.vlx"},
        {MonthFilePath(session(), 2024, 3), dataFolder + "dv202403.vld"},
        {MonthLockName(2024, 3), "~dv202403.vld"},
        {DescriptionFilePath(session(), 2024, 11), dataFolder + "de202411.vld"},
        {HistoryLockName(2024, 3), "~gv202403.vld"},
        {VacationLockName(2024), "~dvurl2024.vld"},
        {PersonalFilterFileName("ANNA"), "dvfil-ANNA.vld"},
        {PersonalFilterLockName("../x\\y"), "~dvfil-.._x_y.vld"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);

    // Setting the year alone changes no stored name; the rebuild turns msz2025.vld into
    // msz2026.vld.
    session().view.shownYear = 2026;
    RebuildYearNames(session());
    EXPECT_EQ(c.TargetFilePath, dataFolder + "msz2026.vld");
    EXPECT_EQ(c.ExtraFreeDaysFilePath, dataFolder + "dvzf2026.vld");
}

TEST_F(CatalogueTest, OpeningAnotherFolderRebuildsEveryName) {
    session().dataFolder.path = QStringLiteral("/mnt/alt/");
    BuildCatalogue(session());
    // Filled by hand so that the emptiness checks at the end can fail: without values here they
    // would pass even if the build left these two fields alone.
    session().catalogue.ShownMonthFilePath = MonthFilePath(session(), 2024, 3);
    session().catalogue.NextMonthFilePath = MonthFilePath(session(), 2024, 4);

    session().dataFolder.path = dataFolder;
    BuildCatalogue(session());
    const C& c = session().catalogue;
    // A path kept from the first build would still start with /mnt/alt/; one holding the bare
    // folder fails the size check.
    for (Field f : kFullPaths) {
        EXPECT_TRUE((c.*f).startsWith(dataFolder)) << (c.*f).toStdString();
        EXPECT_GT((c.*f).size(), dataFolder.size());
    }
    for (Field f : kBareNames) {
        EXPECT_FALSE((c.*f).isEmpty());
        EXPECT_FALSE((c.*f).contains(u'/')) << (c.*f).toStdString();
    }
    EXPECT_TRUE(c.ShownMonthFilePath.isEmpty());
    EXPECT_TRUE(c.NextMonthFilePath.isEmpty());
}

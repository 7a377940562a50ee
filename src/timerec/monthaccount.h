#pragma once
// One employee's time account of a month: the bookings valued day by day,
// time outside the booking limits and the surplus presence inside the break
// windows deducted, vacation, sick and external appointments added, and the
// balance against the target hours of the period. Whole minutes throughout.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

struct CoreSession;

// A decimal hours text split into whole hours and minutes.
struct SplitHours {
    int hours = 0;
    int minutes = 0;                // of the fraction, always 0..59
    int totalMinutes = 0;           // signed
    bool belowOneNegative = false;  // -1 < value < 0
    double value = 0;               // the number read
};
// The text's leading decimal number with "." (blanks before it skipped, read
// up to the first character that cannot continue it; none counts 0); the
// fraction is turned into minutes from its digits, so 1.15 gives 69 and not 68.
[[nodiscard]] SplitHours SplitDecimalHours(const QString& text);

// Label format L: " %.3i:%.2i" with up to two leading hour zeros blanked; a
// negative value carries its minus right before the first hour digit.
[[nodiscard]] QString FormatLabelMinutes(int minutes);
// "%4i:%.2i" of whole hours and minutes, "  -%i:%.2i" between -1 and 0 hours.
[[nodiscard]] QString FormatSplitHours(const SplitHours& h);

// Working days (Monday to Friday without public holidays) from the 1st through
// day d, at index d (1..31); index 0 is 0 and days past the month's end repeat
// the month's total.
using WorkingDayTable = std::array<int, 32>;
[[nodiscard]] WorkingDayTable WorkingDaysToDay(int year, int month,
                                               const std::function<bool(int day)>& isHoliday);
// The same with the public holidays the data folder has switched on.
[[nodiscard]] WorkingDayTable WorkingDaysToDay(CoreSession& session, int year, int month);

// The reference time of the data folder's clock; all 0 when it could not be read.
struct ReferenceTime {
    int year = 0, month = 0, day = 0;
    int hhmm = 0;
};

struct MonthAccountInput {
    int year = 0, month = 0;
    QString employee;
    // Lines of the month's booking file (the whole list or the employee's lines).
    QStringList bookingLines;
    ReferenceTime reference;
    QDate today;                 // the workstation's date, when there is no reference time
    int clockMinute = 0;         // the workstation's time of day in minutes, likewise
    QString targetValue;         // the value of the employee's target line; empty when none
    QString limitFrom, limitTo;  // the month's booking limits ("HH:MM", "-----" or empty)
    std::array<QString, 3> breakWindows;
    QString externalFlags = QStringLiteral("000000000000");
    WorkingDayTable workingDays{};
    // The employee's appointment items of a day: from HHMM in 0-3, to HHMM in 4-7, kind letter at 9.
    std::function<QStringList(int day)> dayItems;
};

constexpr int kAccountLineLength = 73;
// A damaged booking line (its value shorter than the format) stands in the
// account with date and number, '!' at kDamagedMark and its raw value from
// kDamagedText (at most 17 characters, so it ends before the sum fields).
constexpr int kDamagedMark = 8;
constexpr int kDamagedText = 10;
[[nodiscard]] inline bool IsDamagedAccountLine(const QString& line) {
    return line.size() > kDamagedMark && line[kDamagedMark] == u'!';
}
constexpr int kExternalKinds = 12;
// Kind n (1..12) has the letter at index n-1.
inline constexpr char16_t kTimeKindLetters[] = u"EISGUKOFTPAR";

// The period line of an account: "für Zeitraum : 01.MM - DD.MM.YYYY  ".
QString AccountPeriodLine(int month, int lastDay, int year);

// What the card's value labels show.
struct MonthAccountLabels {
    QString period;             // StaticText23
    QString booked;             // StaticText17
    QString vacation, sick;     // StaticText18, StaticText19
    QString external;           // StaticText31
    QString actual;             // StaticText20
    QString carryOver;          // StaticText34
    QString correction;         // StaticText45
    QString periodTarget;       // StaticText21
    QString balance;            // StaticText22
    QString balanceCaption;     // StaticText16
    QString monthTarget;        // StaticText25
    QString workingDaysMonth;   // StaticText27
    QString targetPerDay;       // StaticText29
    QString workingDaysPeriod;  // StaticText33
};

struct MonthAccount {
    QStringList lines;  // account lines of 73 characters, sorted; day sums on each day's last line
    MonthAccountLabels labels;
    std::array<int, kExternalKinds> minutesPerKind{};
    int referenceMinute = 0;  // the minute open bookings of the reference date run to
    int periodLastDay = 0;
    int bookedMinutes = 0, vacationMinutes = 0, sickMinutes = 0, externalMinutes = 0;
    int periodTargetMinutes = 0, balanceMinutes = 0;
    double carryOverHours = 0, correctionHours = 0;
    double BookedHours() const { return bookedMinutes / 60.0; }
    double VacationHours() const { return vacationMinutes / 60.0; }
    double SickHours() const { return sickMinutes / 60.0; }
    double ExternalHours() const { return externalMinutes / 60.0; }
    double PeriodTargetHours() const { return periodTargetMinutes / 60.0; }
};

[[nodiscard]] MonthAccount ComputeMonthTimeAccount(const MonthAccountInput& input);

// Minutes of a "HH:MM"-like field (hours in its first two characters, minutes in
// its last two); blanks and anything not a number count 0.
[[nodiscard]] int FieldMinutes(QStringView field);

#include "core/mainstate.h"

#include "platform/registry.h"

int TodayYear, TodayMonth, TodayDay;
int ShownYear, ShownMonth, ShownDay;
int ViewMode = 1;
int RowsPerPageIndex = 3;
int RowsPerPage = 8;
int CurrentPage = 1;
int RowHeight = 25;
double TickerHeight = 0.0;
double WindowHeightReserve = 0.0;
int DeltaPixel = 0, MaxDeltaPixel = 0, ExtraWidth = 0;
int GridLeft = 28, GridRowsTop = 214;
int MiniCalendarLeft = 56, MiniCalendarTop = 28, LegendLeft = 704, LegendTop = 94;
QChar HolidayCountry = u'D';
int HolidaysComputedYear = 1000;
int TodayWeekNumber = 99;
int PaintSuppressed = 0;
int FirstShowDone = 0;
int AutoRefreshTickInterval = 0;
int TimeButtonsEnabled = 0;
QString DataFolderPath;
QString EmployeeFilePath;
QString ProgramVersionText = QStringLiteral("12.03.24");
QString LastChangedEntry;
QString CurrentEmployeeKey;
int LastEmployeeCheckSecond = 0;
int LastMonthCheckSecond = 0;
QString MonthFileSeenTime;
int ShowPreviousMonthDays = 0, ShowNextMonthDays = 0;
int WeekShowsPreviousMonth = 0, WeekShowsNextMonth = 0;
int RestoreDepartmentIndex = -5, RestoreFilterIndex = -5;

QString CipherAlphabet = DefaultCipherAlphabet();
int CipherCodeNumber = kDefaultCipherCodeNumber;
int OlderCipherCodeNumber = kDefaultOlderCipherCodeNumber;

QString DefaultCipherAlphabet() {
    return QStringLiteral("QWERTZUIOPASDFGHJKLYXCVBNMqwertzuiopasdfghjklyxcvbnm0123456789\u00e4\u00f6\u00fc\u00df");
}

void ReadCipherSettings() {
    const Registry reg(Registry::Key::Velorin);
    const QString alphabet = reg.ReadString(QStringLiteral("crypt_alphabet"));
    CipherAlphabet = alphabet.isEmpty() ? DefaultCipherAlphabet() : alphabet;
    const auto number = [&reg](const char* name, int fallback) {
        const QString text = reg.ReadString(QString::fromLatin1(name)).trimmed();
        return text.isEmpty() ? fallback : CAtoi(text);
    };
    CipherCodeNumber = number("crypt_code", kDefaultCipherCodeNumber);
    OlderCipherCodeNumber = number("crypt_code_old", kDefaultOlderCipherCodeNumber);
}

MainState& Main() {
    static MainState state;
    return state;
}

void ResetMainState() {
    Main() = MainState{};
    ViewMode = 1;
    RowsPerPageIndex = 3;
    RowsPerPage = 8;
    CurrentPage = 1;
    RowHeight = 25;
    TickerHeight = 0.0;
    WindowHeightReserve = 0.0;
    DeltaPixel = MaxDeltaPixel = ExtraWidth = 0;
    GridLeft = 28;
    GridRowsTop = 214;
    MiniCalendarLeft = 56;
    MiniCalendarTop = 28;
    LegendLeft = 704;
    LegendTop = 94;
    HolidayCountry = u'D';
    HolidaysComputedYear = 1000;
    TodayWeekNumber = 99;
    PaintSuppressed = 0;
    FirstShowDone = 0;
    AutoRefreshTickInterval = 0;
    TimeButtonsEnabled = 0;
    DataFolderPath.clear();
    EmployeeFilePath.clear();
    ProgramVersionText = QStringLiteral("12.03.24");
    LastChangedEntry.clear();
    CurrentEmployeeKey.clear();
    LastEmployeeCheckSecond = LastMonthCheckSecond = 0;
    MonthFileSeenTime.clear();
    ShowPreviousMonthDays = ShowNextMonthDays = WeekShowsPreviousMonth = WeekShowsNextMonth = 0;
    RestoreDepartmentIndex = RestoreFilterIndex = -5;
    CipherAlphabet = DefaultCipherAlphabet();
    CipherCodeNumber = kDefaultCipherCodeNumber;
    OlderCipherCodeNumber = kDefaultOlderCipherCodeNumber;
}

// The month accounts of 300 employees: 22 days of four bookings each, booking
// limits and two break windows on, three appointments a week. The whole file
// is indexed once, so that the accounts over it cost about what accounts over
// files of one employee each cost.
#include <benchmark/benchmark.h>

#include "benchsession.h"
#include "timerec/bookingfile.h"
#include "timerec/monthaccount.h"

namespace {

// Compares two ways of giving the same account computation its booking lines. BookingsOf generates
// the lines, and InputFor wraps one employee's share with fixed settings. One benchmark indexes a
// common list and looks each employee up, the other holds the lines already separated, so the
// difference in time is the cost of indexing and lookup. Both build the inputs inside the timed
// loop, so that cost falls on both.
constexpr int kEmployees = 300;

QString Key(int e) {
    return QString::asprintf("MA%04i", e);
}

// Covers from up to but not including to, so BookingsOf(e, e + 1) is one employee.
StringList BookingsOf(int from, int to) {
    StringList list;
    for (int e = from; e < to; ++e) {
        int day = 0;
        for (int d = 1; d <= 31 && day < 22; ++d) {
            // Qt numbers Monday 1 to Sunday 7, so weekends are skipped and not counted.
            if (QDate(2024, 3, d).dayOfWeek() > 5) continue;
            ++day;
            // Number 0 carries the count of bookings; the four themselves follow as numbers 1 to
            // 4.
            list.Add(BookingKey(2024, 3, d, 0, Key(e)) + QStringLiteral("=4"));
            // Hours and minutes as one number: 730 is 07:30, half an hour before the lower limit
            // set in InputFor.
            const int spans[4][2] = {{730, 1000}, {1015, 1230}, {1300, 1500}, {1515, 1700}};
            for (int b = 0; b < 4; ++b)
                list.Add(BookingKey(2024, 3, d, b + 1, Key(e)) + u'=' +
                         ManualBookingValue(spans[b][0], spans[b][1]));
        }
    }
    return list;
}

MonthAccountInput InputFor(const QString& employee, const QStringList& lines, const WorkingDayTable& days) {
    MonthAccountInput in;
    in.year = 2024;
    in.month = 3;
    in.employee = employee;
    in.bookingLines = lines;
    in.reference = {2024, 4, 2, 900};
    in.targetValue = QStringLiteral("       160      2.50      mivo");
    in.limitFrom = QStringLiteral("08:00");
    in.limitTo = QStringLiteral("18:00");
    in.breakWindows = {QStringLiteral("0101508451030090"), QStringLiteral("0106012001400060"),
                       QStringLiteral("0001515451630030")};
    in.workingDays = days;
    in.dayItems = [](int day) -> QStringList {
        // Goes by the day of the month, not the weekday: 1, 3, 5, 8, 10, 12 and so on.
        if (day % 7 == 1 || day % 7 == 3 || day % 7 == 5) return {QStringLiteral("09001000TE Kunde")};
        return {};
    };
    return in;
}

void AccountsOverOneFile(benchmark::State& state) {
    const StringList all = BookingsOf(0, kEmployees);
    const WorkingDayTable days = WorkingDaysToDay(2024, 3, nullptr);
    for (auto _ : state) {
        // Built in each iteration, so indexing the whole list is part of the measured time.
        const BookingIndex index(all);
        int booked = 0;
        for (int e = 0; e < kEmployees; ++e)
            booked += ComputeMonthTimeAccount(InputFor(Key(e), index.LinesOf(Key(e)), days)).bookedMinutes;
        benchmark::DoNotOptimize(booked);
    }
}
BENCHMARK(AccountsOverOneFile)->Unit(benchmark::kMillisecond);

void AccountsOverOwnFiles(benchmark::State& state) {
    std::vector<QStringList> own;
    // Separated before timing starts, so the loop does no searching.
    for (int e = 0; e < kEmployees; ++e) own.push_back(BookingsOf(e, e + 1).Lines());
    const WorkingDayTable days = WorkingDaysToDay(2024, 3, nullptr);
    for (auto _ : state) {
        int booked = 0;
        for (int e = 0; e < kEmployees; ++e)
            booked += ComputeMonthTimeAccount(InputFor(Key(e), own[e], days)).bookedMinutes;
        benchmark::DoNotOptimize(booked);
    }
}
BENCHMARK(AccountsOverOwnFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // No registration function is passed, as the BENCHMARK lines have already registered both.
    return RunBenchmarksOnASession(argc, argv);
}

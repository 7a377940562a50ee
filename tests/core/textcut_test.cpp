/*
 * Checks that an employee key cut at ten characters does not end in half a surrogate pair, and
 * that an employee is still found by such a key. The first test compares the cut with a reference
 * that counts code points. The second sends one stored key through the Outlook export, the month
 * export, the search result, the day list and the bookings, which must all work with the same cut
 * key.
 */
#include "core/textcut.h"

#include <gtest/gtest.h>

#include "exchange/outlookexport.h"
#include "planner/employeesearch.h"
#include "recurring/foundday.h"
#include "recurring/monthexport.h"
#include "session/session.h"
#include "support/qtprinters.h"
#include "support/testenv.h"
#include "timerec/bookingfile.h"

namespace {

// The first count code points, as the site's scripts cut them.
QString CodePoints(const QString& text, int count) {
    const QList<uint> units = text.toUcs4();
    // A count beyond the text is held to its length; it must not be negative, since fromUcs4 takes
    // -1 to mean a text ended by zero.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(units.constData()),
                             std::min<qsizetype>(count, units.size()));
}

using KeyPaths = VelorinTest;

}  // namespace

TEST(TextCut, LeftCharactersCutsWholeCharacters) {
    const QString emoji = QStringLiteral("\U0001F600");
    // In the first two texts the emoji is the tenth character and takes units ten and eleven, so a
    // cut at ten units would split it; counts up to 12 also run past the end of the shorter texts.
    for (const QString& text :
         {QStringLiteral("Schneider") + emoji + u'x', QStringLiteral("ABCDEFGHI") + emoji,
          emoji + emoji + emoji, QStringLiteral("ÄÖÜäöüßabcdefg"), QStringLiteral("ANNA"), QString()}) {
        for (int n = 0; n <= 12; ++n) {
            const QString cut = LeftCharacters(text, n);
            EXPECT_EQ(cut, CodePoints(text, n)) << text.toStdString() << " " << n;
            EXPECT_FALSE(!cut.isEmpty() && cut.back().isHighSurrogate()) << text.toStdString() << " " << n;
        }
    }
    // Keys of BMP characters are cut as before, at ten units.
    EXPECT_EQ(CutEmployeeKey(QStringLiteral("ABCDEFGHIJKL")), QStringLiteral("ABCDEFGHIJ"));
    // Ten characters make eleven units here, and only the X goes.
    EXPECT_EQ(CutEmployeeKey(QStringLiteral("ABCDEFGHI") + emoji + u'X'),
              QStringLiteral("ABCDEFGHI") + emoji);
}

// A key as a month line holds it and the key the employee is looked up by: a
// key with an emoji as its tenth character is found like an ordinary one.
TEST_F(KeyPaths, AnEmployeeIsFoundByTheKeyCutAtWholeCharacters) {
    const QString emoji = QStringLiteral("\U0001F600");
    // The first field is the key as the lines hold it, possibly longer than ten characters; the
    // second is what the cut leaves and what the long names are listed under.
    const struct {
        QString stored, key;
    } cases[] = {
        {QStringLiteral("ANNA"), QStringLiteral("ANNA")},
        {QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("ABCDEFGHIJ")},
        {QStringLiteral("Schneider") + emoji, QStringLiteral("Schneider") + emoji},
        {QStringLiteral("Schneider") + emoji + QStringLiteral("XY"), QStringLiteral("Schneider") + emoji},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const StringList longNames{c.key + QStringLiteral("=Anna Schneider")};

        OutlookExportInput outlook;
        outlook.year = 2024;
        outlook.month = 3;
        outlook.employeeKey = c.key;
        outlook.monthLines =
            StringList{QStringLiteral("20240305") + c.stored + QStringLiteral("=E08000900Arzt#")};
        outlook.longNames = longNames;
        outlook.kindNames = StringList{"Termin"};
        const OutlookListing listing = ListOutlookExport(outlook);
        ASSERT_EQ(listing.rows.size(), 1);
        EXPECT_EQ(listing.rows[0].name, QStringLiteral("Anna Schneider"));

        // Four Mondays of the rule (the recurring store holds cut keys) and the one-time line.
        session().recurring.store.RecurringList =
            StringList{c.key + QStringLiteral("=W100101202431122024E08001000Plan#")};
        MonthExportInput month;
        month.year = 2024;
        month.month = 3;
        month.allEmployees = false;
        month.selection = {c.key};
        month.monthLines = outlook.monthLines;
        month.longNames = longNames;
        month.kindNames = outlook.kindNames;
        month.showsPrivate = [](const QString&) { return true; };
        const QStringList lines = ListMonthAppointments(session(), month);
        // March 2024 has Mondays on the 4th, 11th, 18th and 25th, which with the one-time line
        // make five; the assertion ends the test before lines[4] is read from a shorter list.
        ASSERT_EQ(lines.size(), 5);
        EXPECT_TRUE(lines[0].startsWith(c.key + u' ')) << lines[0].toStdString();
        EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Anna Schneider "))) << lines[4].toStdString();

        EXPECT_EQ(FoundDayOf(QStringLiteral("05.03.2024 ") + c.stored + QStringLiteral("=  Di 08:00-09:00"))
                      .employeeKey,
                  c.key);
        // BuildFoundDayList is handed no long names, so they must be in the session before the
        // call.
        session().employeeLists.longNames = longNames;
        const FoundDayList day =
            BuildFoundDayList(session(), QStringLiteral("20240305") + c.stored, outlook.monthLines);
        EXPECT_EQ(day.employeeKey, c.key);
        EXPECT_EQ(day.longName, QStringLiteral("Anna Schneider"));

        // The booking holds the uncut key after ten digits; index and parser both have to cut it
        // to arrive at c.key.
        const QString booking = QStringLiteral("2024030501") + c.stored + QStringLiteral("=K0800");
        EXPECT_EQ(BookingIndex(StringList{booking}).LinesOf(c.key), QStringList{booking});
        EXPECT_EQ(ParseBookingLine(booking).employee, c.key);
    }
}

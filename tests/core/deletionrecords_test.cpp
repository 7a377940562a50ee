// What the change records written since a month was read whole say of a line
// it lost: its day (or its appointment) deleted, or still holding items.
#include <gtest/gtest.h>

#include "core/changehistory.h"

namespace {

// A record as the day save appends it: code, time, user, password, source,
// employee, date, kind, times, description.
QString Record(const QString& code, const QString& employee, const QString& date, const QString& times) {
    // Only code, employee, date and times vary, at the '#' positions 0, 5, 6 and 8. The other
    // fields are fixed, so no case can turn on them.
    return code + QStringLiteral("#15.03. 10:00#tester#9#FE#") + employee + u'#' + date +
           QStringLiteral("#Termin#") + times + QStringLiteral("#x#");
}

// Two items under one day key: E from 08:00 to 09:00, and U, whose deletion record says "ganztags"
// instead of 01:15-01:30. The line is gone only when both have a deletion record.
const QString kDay = QStringLiteral("20240331AB=E08000900Besprechung#U01150130#");
// The name part holds the appointment's own times, 0800 and 0900, behind the day and the employee.
// One deletion record for 08:00-09:00 therefore settles this line, whatever else the day held.
const QString kDescription = QStringLiteral("20240331AB08000900---E=Raum 3$§");

}  // namespace

// Each case takes a line and the later records in list order. The order counts: an item added
// after the deletions keeps the line alive, while one added before them must be deleted as well.
TEST(DeletionRecords, TellADeletionOnlyWhenEveryItemOfTheLineIsGone) {
    // Code 100000 takes an item away and 200000 puts one in. The cases with 301000 and 300010
    // stand for changed items, which are no deletion.
    const QString del = QStringLiteral("100000"), add = QStringLiteral("200000");
    const QString ab = QStringLiteral("AB"), date = QStringLiteral("31.03.24");
    const QString morning = QStringLiteral("08:00-09:00"), allDay = QStringLiteral("ganztags");
    const struct {
        const char* what;
        QString line;
        bool description;
        QStringList records;
        bool deleted;
    } cases[] = {
        {"every item deleted",
         kDay,
         false,
         {Record(del, ab, date, morning), Record(del, ab, date, allDay)},
         true},
        {"one item of two deleted", kDay, false, {Record(del, ab, date, morning)}, false},
        {"no record", kDay, false, {}, false},
        {"deleted, then one added again",
         kDay,
         false,
         {Record(del, ab, date, morning), Record(del, ab, date, allDay), Record(add, ab, date, allDay)},
         false},
        {"an item changed, then the old times deleted",
         kDay,
         false,
         {Record(QStringLiteral("301000"), ab, date, morning), Record(del, ab, date, allDay)},
         false},
        {"an item added and every item deleted",
         kDay,
         false,
         {Record(add, ab, date, QStringLiteral("14:00-15:00")), Record(del, ab, date, morning),
          Record(del, ab, date, allDay), Record(del, ab, date, QStringLiteral("14:00-15:00"))},
         true},
        {"the records of another employee",
         kDay,
         false,
         {Record(del, QStringLiteral("ABC"), date, morning),
          Record(del, QStringLiteral("ABC"), date, allDay)},
         false},
        {"the records of another day",
         kDay,
         false,
         {Record(del, ab, QStringLiteral("30.03.24"), morning),
          Record(del, ab, QStringLiteral("30.03.24"), allDay)},
         false},
        {"a description's appointment deleted", kDescription, true, {Record(del, ab, date, morning)}, true},
        {"another appointment of its day deleted",
         kDescription,
         true,
         {Record(del, ab, date, allDay)},
         false},
        {"a description's appointment changed",
         kDescription,
         true,
         {Record(QStringLiteral("300010"), ab, date, morning)},
         false},
        {"a record cut short", kDay, false, {QStringLiteral("100000#15.03. 10:00#tester#")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A record that ends too early must count for nothing: the short one stops behind the
        // user, so it has no employee, date or times to compare.
        EXPECT_EQ(RecordsTellDeletion(c.records, c.line, c.description), c.deleted);
    }
}

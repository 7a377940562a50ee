/*
 * Runs one kind of text through the places that shorten a text and checks that no cut splits a
 * character stored as two UTF-16 units. Each table row names the field's length and a function
 * that sends the text through the real writer and returns the field, often by way of the matching
 * reader. One loop then applies the same checks to every row. The last test takes the hint line
 * alone, where a limit in characters meets a column measured in units.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>

#include "appointments/daystore.h"
#include "appointments/eventlog.h"
#include "core/catalogue.h"
#include "core/changefiles.h"
#include "core/changehistory.h"
#include "core/forms/characterlimit.h"
#include "core/messagebox.h"
#include "exchange/directexchange.h"
#include "exchange/icalendarreader.h"
#include "exchange/itemlisting.h"
#include "exchange/itemverdict.h"
#include "recurring/daydialoglist.h"
#include "session/session.h"
#include "staff/passwords.h"
#include "statistics/appointmentstatistics.h"
#include "support/testenv.h"

namespace {

// A surrogate without its partner: what a cut inside a character leaves.
bool HasBrokenCharacter(const QString& text) {
    // A high surrogate followed by a low one is a whole character, and both units are skipped. A
    // surrogate met in any other way, such as a high one at the very end, is a broken half.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

class FieldCuts : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
    }
};

}  // namespace

// Every field a text is cut to, with an emoji as the last character that
// fits: a field counted in characters keeps it whole; a column of a line
// that is read back by its positions leaves it out whole.
TEST_F(FieldCuts, ACharacterOutsideTheBasicPlaneAtTheCutPointStaysWhole) {
    const QString emoji = QStringLiteral("\U0001F600");
    // The emoji is character number "at" but takes two units. For 16 there are 15 letters and the
    // pair lies at units 15 and 16, so a cut after 16 units would split it. A 'b' in the result
    // means that too much was kept.
    const auto text = [&](int at) {
        return QString(at - 1, u'a') + emoji + QStringLiteral("bbbbbbbbbbbbbbbbbbbb");
    };
    // The text goes in as both kind and description, and the field number picks one of them from
    // the finished record. The inner function copies that number, since it is called after
    // recordField has returned.
    const auto recordField = [&](int field) {
        return [this, field](const QString& t) {
            SetChangeRecordFields(session(), QStringLiteral("AB"), QDate(2024, 3, 18), t,
                                  QStringLiteral("0900"), QStringLiteral("1000"), t);
            return FormatChangeRecord(session(), QStringLiteral("200000"), QStringLiteral("IC"))
                .section(u'#', field, field);
        };
    };
    // The two member pointers name the property to fill and the detail to read back, so one
    // function serves three rows. The text passes through the item line in between, and a loss
    // there would show.
    const auto itemField = [](QString CalendarItem::*field, QString IcsEventDetail::*shown) {
        return [field, shown](const QString& t) {
            CalendarItem item;
            item.Start = QDateTime(QDate(2024, 3, 18), QTime(9, 0));
            item.End = item.Start.addSecs(3600);
            item.*field = t;
            return DetailOfItemLine(ItemLine(item), 0).*shown;
        };
    };
    const struct {
        const char* cut;
        int at;           // the characters the field holds
        bool keepsEmoji;  // false: the emoji does not fit the column's units
        std::function<QString(const QString&)> fieldOf;
    } cases[] = {
        {"change record kind", 16, true, recordField(7)},
        {"change record description", 60, true, recordField(9)},
        {"calendar property value", 199, true,
         [](QString t) {
             // The breaks, each followed by a blank, are folds that the reader has to remove
             // before it counts. They go in from the back, at 180, 120 and 60, so that an
             // insertion does not move the places still to come.
             for (qsizetype at = 180; at > 0; at -= 60) t.insert(at, QStringLiteral("\r\n "));
             IcsStores stores;
             EXPECT_EQ(ReadIcsBytes(("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nLOCATION:" + t +
                                     "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                                        .toUtf8(),
                                    QStringLiteral("/tmp/t.ics"), stores),
                       IcsReadStatus::Read);
             return stores.properties.Value(u"vev00001_LOCATION");
         }},
        {"event log", 40, true,
         [this](const QString& t) {
             WriteEventLog(session(), t);
             QFile log(DataPath(QStringLiteral("dvtproto.vld")));
             EXPECT_TRUE(log.open(QIODevice::ReadOnly));
             return QString::fromUtf8(log.readAll())
                 .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                 .constLast()
                 .section(QStringLiteral(" - "), -1);
         }},
        {"hint description", 36, false,
         [this](const QString& t) {
             // The description column covers units 43 to 81. Here 35 letters and the emoji make 37
             // units, and with "..." for the longer text that would be 40, one too many for 39. So
             // the emoji goes and 38 units are used.
             return FormatHintLine(session(), QStringLiteral("AB"), QStringLiteral("18.03.2024"), "09", "00",
                                   "10", "00", QStringLiteral("Termin"), t, QStringLiteral("tester"))
                 .mid(43, 39);
         }},
        {"day dialog row", 60, true,
         [this](const QString& t) {
             const QString item = QStringLiteral("08000900---E").leftJustified(33, u' ') + t;
             return DayListRowViewOf(session(), item, 1, 33, QStringLiteral("AB")).description;
         }},
        {"message box", 1000, true,
         [](const QString& t) {
             return LayOutMessageBox(t, 0, 9, [](const QString&) { return 10; }).shownText;
         }},
        {"calendar item summary", 59, true, itemField(&CalendarItem::Subject, &IcsEventDetail::summary)},
        {"calendar item location", 59, true, itemField(&CalendarItem::Location, &IcsEventDetail::location)},
        {"calendar item body", 179, true, itemField(&CalendarItem::Body, &IcsEventDetail::body)},
        {"exported place", 60, true, [](const QString& t) { return SplitForItem(t).place; }},
        {"exported detail", 180, true,
         [](const QString& t) { return SplitForItem(QStringLiteral("Ort$§") + t).detail; }},
        {"statistics name", 20, true,
         [](const QString& t) {
             return DisplayedEmployeeName(QStringLiteral("AB"), StringList{QStringLiteral("AB=") + t});
         }},
        {"line edit", 60, true,
         [](const QString& t) {
             QLineEdit edit;
             LimitCharacters(&edit, 60);
             edit.setText(t);
             return edit.text();
         }},
        {"password", 10, true,
         [](const QString& t) {
             StringList lines;
             EXPECT_TRUE(WriteStoredPassword(lines, QStringLiteral("AB"), t));
             return ReadStoredPassword(lines, QStringLiteral("AB"));
         }},
        {"change file user", 6, true,
         [this](const QString& t) {
             session().user.userName = t;
             // The user is the fourth part of the file name between underscores, hence section 3.
             return QFileInfo(ChangeFilePathFor(session(),
                                                {u'1', QStringLiteral("202403"), QStringLiteral("x")}, 1))
                 .fileName()
                 .section(u'_', 3, 3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        const QString field = c.fieldOf(text(c.at));
        EXPECT_FALSE(HasBrokenCharacter(field)) << field.toStdString();
        // Only the start is compared, because a field may go on after the cut, as the hint does
        // with "..." and blanks.
        const QString kept = QString(c.at - 1, u'a') + (c.keepsEmoji ? emoji : QString());
        EXPECT_TRUE(field.startsWith(kept)) << field.toStdString();
        EXPECT_EQ(field.contains(emoji), c.keepsEmoji) << field.toStdString();
        EXPECT_FALSE(field.contains(u'b')) << field.toStdString();
    }

    // A key of ten characters, the last outside the plane, leaves the day whole.
    const QString key = QStringLiteral("ABCDEFGHI") + emoji;
    SetChangeRecordFields(session(), key, QDate(2024, 3, 18), QStringLiteral("Termin"),
                          QStringLiteral("0900"), QStringLiteral("1000"), QStringLiteral("Arzt"));
    const QString record = FormatChangeRecord(session(), QStringLiteral("200000"), QStringLiteral("IC"));
    // The key has ten characters but eleven units. Reading employee and date together shows that
    // the extra unit did not push into the date.
    EXPECT_EQ(record.section(u'#', 5, 6), key + QStringLiteral("#18.03.24"));
}

// A hint cuts a description longer than 36 characters to 36 and "...". Its
// column keeps 39 units, as the hints window reads it: a description too
// long for them is cut at a whole character and marked as well.
TEST_F(FieldCuts, AHintCutsOnlyADescriptionLongerThanThirtySixCharacters) {
    const QString emoji = QStringLiteral("\U0001F600");
    QString emojis;
    for (int i = 0; i < 36; ++i) emojis += emoji;
    // The last row has 36 characters, so the character limit alone would keep it, but they take 72
    // units. With three units for the dots, 36 remain for text, which is 18 emojis.
    const struct {
        QString description, shown;
    } cases[] = {
        {QString(35, u'a') + emoji, QString(35, u'a') + emoji},
        {QString(36, u'a'), QString(36, u'a')},
        {QString(50, u'a'), QString(36, u'a') + QStringLiteral("...")},
        {QString(36, u'a') + emoji, QString(36, u'a') + QStringLiteral("...")},
        {emojis, emojis.left(36) + QStringLiteral("...")},
    };
    for (const auto& c : cases) {
        const QString line =
            FormatHintLine(session(), QStringLiteral("AB"), QStringLiteral("18.03.2024"), "09", "00", "10",
                           "00", QStringLiteral("Termin"), c.description, QStringLiteral("tester"));
        EXPECT_EQ(line.mid(43, 39), c.shown.leftJustified(39, u' ')) << line.toStdString();
        // Unit 82 follows directly on the column of 39 that starts at 43. A description one unit
        // too long or too short would shift the user.
        EXPECT_EQ(line.mid(82, 8), QStringLiteral(" tester ")) << line.toStdString();
    }
}

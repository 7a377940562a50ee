/*
 * Drives the time picker through simulated clicks and checks what it makes of them. A test opens
 * the picker on a target code and a time range, clicks tiles at coordinates taken from the
 * picker's own rectangles, then reads the captions and the refusal that accepting returns. Range
 * and captions live in the session, so a click, the labels and the acceptance work on the same
 * state. Accepted times go to a row of the day editor for the low codes tested here, or to a
 * connected TimePickerTarget.
 */
#include <gtest/gtest.h>

#include "core/workstationstate.h"
#include "editorfixture.h"

namespace {

class TimePicker : public EditorTest {
  protected:
    // The range has to be in the session before PrepareTimePicker, which turns 0:00 to 0:00 into
    // "nothing chosen" (-1 in the four fields). The labels come last because they are built from
    // the prepared values.
    void Open(unsigned target, int fromHour, int fromMinute, int toHour, int toMinute) {
        session().appointments.timeRangePicker.target = target;
        session().appointments.timeRangePicker.hourFrom = fromHour;
        session().appointments.timeRangePicker.minuteFrom = fromMinute;
        session().appointments.timeRangePicker.hourTo = toHour;
        session().appointments.timeRangePicker.minuteTo = toMinute;
        PrepareTimePicker(session());
        UpdateRangeLabels(session());
    }
    // Clicks the centre of a tile.
    bool ClickHour(PickerSide side, int hour) {
        const QPoint c = HourTileRect(side, hour).center();
        return TimePickerClick(session(), c.x(), c.y());
    }
    // Looks the tile up by the minute it shows, since its index depends on whether the clock face
    // is on. Without such a tile no click is made and the answer is false, the same as for a click
    // that hit nothing.
    bool ClickMinute(PickerSide side, int minute) {
        const auto& tiles = MinuteArrangement(session().workstation.minuteClockFace);
        for (int i = 0; i < int(tiles.size()); ++i)
            if (tiles[i].minute == minute) {
                const QPoint c = MinuteTileRect(session(), side, i).center();
                return TimePickerClick(session(), c.x(), c.y());
            }
        return false;
    }
    // An unset field prints as -1, so a picker with nothing chosen reads "-1:-1--1:-1"; the middle
    // one of the three adjoining marks separates from and to.
    QString Values() {
        return QString::asprintf("%d:%d-%d:%d", session().appointments.timeRangePicker.hourFrom,
                                 session().appointments.timeRangePicker.minuteFrom,
                                 session().appointments.timeRangePicker.hourTo,
                                 session().appointments.timeRangePicker.minuteTo);
    }
    // Counts from 0 while the picker's targets count from 1: target 1 writes Row(0), target 10
    // writes Row(9).
    EditorRow& Row(int i) { return session().appointments.dayEditorRows.Rows[i]; }
};

}  // namespace

TEST_F(TimePicker, NoRangeMarksNothingAndIsRefused) {
    Open(1, 0, 0, 0, 0);
    EXPECT_EQ(Values(), QStringLiteral("-1:-1--1:-1"));
    EXPECT_EQ(session().appointments.timeRangePicker.rangeCaption, QString());
    EXPECT_EQ(session().appointments.timeRangePicker.durationCaption, QString());
    EXPECT_EQ(RefusalText(AcceptPickedTimes(session())), " Arbeitszeit ist unvollständig !  ");
    // A refused acceptance must leave the row of target 1 as it was.
    EXPECT_EQ(Row(0).fromHour, QString());
}

TEST_F(TimePicker, ClicksChooseTilesAndTheLabelsFollow) {
    Open(3, 0, 0, 0, 0);
    EXPECT_TRUE(ClickHour(PickerSide::From, 8));
    EXPECT_TRUE(ClickMinute(PickerSide::From, 0));
    EXPECT_TRUE(ClickHour(PickerSide::To, 12));
    EXPECT_EQ(session().appointments.timeRangePicker.rangeCaption, QString());  // not all four chosen yet
    EXPECT_TRUE(ClickMinute(PickerSide::To, 30));
    EXPECT_EQ(session().appointments.timeRangePicker.rangeCaption, QStringLiteral("08:00 - 12:30"));
    EXPECT_EQ(session().appointments.timeRangePicker.durationCaption, QStringLiteral("Dauer  4:30"));
    EXPECT_FALSE(session().appointments.timeRangePicker.durationNotPositive);

    // Moving the end to 08:00 makes it equal to the start, 0 minutes, and 07:00 then gives minus
    // 60. The two have captions of their own, and the zero range is refused on acceptance.
    EXPECT_TRUE(ClickHour(PickerSide::To, 8));
    EXPECT_TRUE(ClickMinute(PickerSide::To, 0));
    EXPECT_EQ(session().appointments.timeRangePicker.durationCaption, QStringLiteral("Dauer = 0!"));
    EXPECT_TRUE(session().appointments.timeRangePicker.durationNotPositive);
    EXPECT_EQ(RefusalText(AcceptPickedTimes(session())),
              QStringLiteral("  Termindauer muss größer Null sein !  "));
    EXPECT_TRUE(ClickHour(PickerSide::To, 7));
    EXPECT_EQ(session().appointments.timeRangePicker.durationCaption, QStringLiteral("Dauer = Minus!"));

    // Between tiles nothing happens; the edge of a tile still counts.
    const QRect nine = HourTileRect(PickerSide::From, 9);
    EXPECT_FALSE(TimePickerClick(session(), nine.left() + 26, nine.top() + 26));
    EXPECT_TRUE(TimePickerClick(session(), nine.left() + 24, nine.top() + 24));
    EXPECT_EQ(session().appointments.timeRangePicker.hourFrom, 9);

    // The clock face holds the same minutes in other places.
    session().workstation.minuteClockFace = true;
    EXPECT_TRUE(ClickMinute(PickerSide::From, 45));
    EXPECT_EQ(session().appointments.timeRangePicker.minuteFrom, 45);
    // The 5 is the tile's index in the arrangement, not a minute. This pins the clock face layout
    // to fixed pixels, x 168 and y 88, which the clicks, using computed rectangles, would not
    // notice.
    EXPECT_EQ(MinuteTileRect(session(), PickerSide::From, 5).topLeft(), QPoint(40 + 128, 28 + 4 + 56));
}

TEST_F(TimePicker, HourTwentyFourEndsAtFullHourAndWritesTheRow) {
    Open(10, 23, 0, 0, 0);
    EXPECT_TRUE(ClickMinute(PickerSide::From, 55));
    // The 45 is chosen before the hour 24 so that the picker has a minute to drop: 24:45 does not
    // exist, the caption shows 24:00, and 23:55 to 24:00 leaves 5 minutes.
    EXPECT_TRUE(ClickMinute(PickerSide::To, 45));
    EXPECT_TRUE(ClickHour(PickerSide::To, 24));
    EXPECT_EQ(session().appointments.timeRangePicker.rangeCaption, QStringLiteral("23:55 - 24:00"));
    EXPECT_EQ(session().appointments.timeRangePicker.durationCaption, QStringLiteral("Dauer  0:05"));
    // False means that there is no refusal, so the times were taken.
    EXPECT_FALSE(AcceptPickedTimes(session()));
    EXPECT_EQ(session().appointments.timeRangePicker.minuteTo, 0);
    const EditorRow& r = Row(9);
    EXPECT_EQ(r.fromHour + r.fromMinute + r.toHour + r.toMinute, QStringLiteral("23552400"));
}

TEST_F(TimePicker, QuarterHoursOnlyWhenTheFiveMinuteGridIsOff) {
    session().folderSettings.fiveMinuteGrid = false;
    // A stored time off the quarter hours still opens and is labelled as it is; it is refused on
    // acceptance, not on opening.
    Open(1, 8, 5, 9, 0);
    EXPECT_EQ(session().appointments.timeRangePicker.rangeCaption, QStringLiteral("08:05 - 09:00"));
    EXPECT_FALSE(ClickMinute(PickerSide::From, 10));  // the tile shows no number
    EXPECT_EQ(RefusalText(AcceptPickedTimes(session())), " Min. von : nur 00,15,30,45 zulässig !  ");
    EXPECT_TRUE(ClickMinute(PickerSide::From, 15));
    // Set directly in the session, past the tiles. The start was corrected to 08:15 first, so that
    // this refusal can come from the end alone.
    session().appointments.timeRangePicker.minuteTo = 50;
    EXPECT_EQ(RefusalText(AcceptPickedTimes(session())),
              QStringLiteral(" Min. bis : nur 00,15,30,45 zulässig !  "));
}

namespace {

// A window's fields as the picker writes them: "code text|text…".
class RecordingPickerTarget : public TimePickerTarget {
  public:
    // Keeps the code beside the texts, so that a call for the wrong window shows up as well as a
    // wrong format, as in "33 08:00|24:00".
    void TakePickedTimes(unsigned code, const QStringList& texts) override {
        written << QString::number(code) + u' ' + texts.join(u'|');
    }
    QStringList written;
};

}  // namespace

// Accepting for a code without a writer succeeds silently. The list is compared once after the
// three acceptances, so an extra write for 22 or 0 would fail it. Code 21 asks for the same range,
// still 07:15 to 09:00 from the last opening, as four separate texts instead of two.
TEST_F(TimePicker, TargetsGetTheirFormatsAndUnknownCodesNothing) {
    RecordingPickerTarget target;
    const QStringList& written = target.written;
    session().appointments.windows.pickerTargets.Connect(31, 42, target);
    Open(33, 8, 0, 24, 0);
    EXPECT_FALSE(AcceptPickedTimes(session()));
    Open(22, 7, 15, 9, 0);  // listed, but its form installed no writer yet
    EXPECT_FALSE(AcceptPickedTimes(session()));
    Open(0, 7, 15, 9, 0);
    EXPECT_FALSE(AcceptPickedTimes(session()));
    EXPECT_EQ(written, QStringList{"33 08:00|24:00"});
    EXPECT_EQ(TimePickerTargetTexts(session(), 21), (QStringList{"07", "15", "09", "00"}));
    // The target is local to this test and must be disconnected before it goes out of scope.
    session().appointments.windows.pickerTargets.Release(target);
    for (const EditorRow& r : session().appointments.dayEditorRows.Rows) EXPECT_TRUE(r.fromHour.isEmpty());
}

#include <QCryptographicHash>

#include "core/workstationstate.h"
#include "planner/dayview.h"
#include "planner/weekview.h"
#include "plannerfixture.h"
#include "session/session.h"

namespace {

// The day and the week view draw a row's appointment bars through one routine;
// what each draws, the canvas state it leaves and the steps it records are held
// by checksums, so that a change meant for one view that moves a pixel of
// either shows here.
class ItemBars : public PlannerTest {
  protected:
    void SetUp() override {
        PlannerTest::SetUp();
        LoadFixture();
        ShowMonth(2024, 3, 5);
    }

    // Items before, inside and after the hours, recurring and one-time, absences
    // over the working time, with and without descriptions, enough of them to
    // wrap the bars' stagger.
    void PutItems(bool week) {
        static const char* const kItems[][3] = {
            {"0600", "0730", "Efrueh"},   {"0800", "0930", "IMorgenrunde"},  {"1000", "1030", "SWoche"},
            {"0115", "0130", "U"},        {"1100", "1105", "Ekurz"},         {"1200", "1300", "A"},
            {"1300", "1400", "E~privat"}, {"1400", "1600", "PProjekt lang"}, {"1600", "1700", "TTermin"},
            {"1800", "2000", "Kspaet"},   {"1930", "2000", "Enacht"},        {"0900", "1000", "RRunde"},
        };
        SortedItemList& list = session().planner.view.appointmentItems;
        list.Clear();
        for (int i = 0; i < int(std::size(kItems)); ++i) {
            const bool recurring = i == 2 || i == 4 || i == 11;
            const QString times = QString::fromLatin1(kItems[i][0]) + QString::fromLatin1(kItems[i][1]);
            const QString rest = QString::fromLatin1(kItems[i][2]);
            list.Add(week ? times + (recurring ? u'W' : u'-') + QStringLiteral("01") + rest
                          : times + (recurring ? u'W' : u'T') + rest);
        }
    }

    std::string Checksum(bool week, bool descriptions) {
        if (week) {
            PaintWeekViewOnCanvas(session());
            session().workstation.descriptionsInWeekView = descriptions;
        } else {
            PaintDayViewOnCanvas(session());
            session().workstation.descriptionsInDayView = descriptions;
        }
        PutItems(week);
        recording.ops.clear();
        session().planner.displayListLines.Clear();
        session().planner.displayList.recording = 1;
        const int offset = session().windowLayout.rowHeight * 2;
        if (week)
            PaintWeekRow(session(), offset, 5, QStringLiteral("MAYER"));
        else
            PaintDayRow(session(), offset, session().planner.geometry.DaySlotWidth, QStringLiteral("MAYER"));
        session().planner.displayList.recording = 0;
        // What a painter after the bars inherits.
        Canvas& c = session().planner.canvas;
        c.TextOut(0, 0, QStringLiteral("state"));
        c.Rectangle(0, 0, 1, 1);

        QStringList text = session().planner.displayListLines.Lines();
        for (const DrawOp& op : recording.ops)
            text << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 [%9] %10 %11 %12 %13 %14 %15")
                        .arg(int(op.kind))
                        .arg(op.x1)
                        .arg(op.y1)
                        .arg(op.x2)
                        .arg(op.y2)
                        .arg(op.pen)
                        .arg(op.brush)
                        .arg(op.filled)
                        .arg(op.text, op.font.Name)
                        .arg(op.font.Size)
                        .arg(op.font.Bold)
                        .arg(op.font.Color)
                        .arg(QStringLiteral("%1,%2,%3,%4")
                                 .arg(op.clip.x())
                                 .arg(op.clip.y())
                                 .arg(op.clip.width())
                                 .arg(op.clip.height()))
                        .arg(op.corner);
        return QCryptographicHash::hash(text.join(u'\n').toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .toStdString();
    }
};

}  // namespace

TEST_F(ItemBars, DayAndWeekRowsDrawAsBefore) {
    const struct {
        bool week, descriptions;
        const char* sha1;
    } cases[] = {
        {false, true, "4f5fa67c50fac6813f2d95f9349947684aabaf99"},
        {false, false, "756db137026a163fd96a9e8819378857a95bb9a6"},
        {true, true, "c21d5d51370003a5e99f27f0927653e8d3a98ce0"},
        {true, false, "ff8952725b3405ad7bb5e734fde2c94bbd1296ea"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Checksum(k.week, k.descriptions), k.sha1)
            << "week " << k.week << " descriptions " << k.descriptions;
}

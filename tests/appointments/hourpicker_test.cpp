// The hour picker, driven by clicks at its cells.
#include "appointments/hourpicker.h"

#include <QPushButton>
#include <QTest>

#include "appointments/forms/hourpickerform.h"
#include "core/forms/modal.h"
#include "support/testenv.h"

namespace {

class HourPickerTest : public VelorinTest {
  protected:
    std::unique_ptr<TAuswStdForm> picker;
    // Hours passed to Pick as the view's range. Both are 0 unless a test sets them, as every test
    // gets a fixture of its own.
    int viewFrom = 0, viewTo = 0;
    void SetUp() override {
        VelorinTest::SetUp();
        picker = std::make_unique<TAuswStdForm>(session());
    }
    // Opens the picker for target, clicks at point and gives the hour picked.
    std::optional<int> ClickAt(QChar target, QPoint point, bool* stayedOpen = nullptr) {
        // The hook acts while Pick has the picker open. A hit closes it; after a miss the Cancel
        // click has to end it, so stayedOpen is read before that click.
        ScopedModalHook hook([&](QDialog&) {
            QTest::mouseClick(picker.get(), Qt::LeftButton, {}, point);
            if (stayedOpen) *stayedOpen = picker->isVisible();
            if (picker->isVisible()) QTest::mouseClick(picker->CancelBtn, Qt::LeftButton);
        });
        return picker->Pick(target, QPoint(10, 10), 0, viewFrom, viewTo);
    }
    // The hours that a click at their cell picks.
    QList<int> ClickableHours(QChar target) {
        QList<int> hours;
        // Tries all 25 cells, 0 to 24, opening the picker anew for each. An hour counts only if
        // the click returns that same hour.
        for (int h = 0; h <= 24; ++h)
            if (ClickAt(target, HourCell(h).center()) == h) hours << h;
        return hours;
    }
};

// Both ends are included; from above to gives an empty list.
QList<int> Hours(int from, int to) {
    QList<int> h;
    for (int i = from; i <= to; ++i) h << i;
    return h;
}

TEST_F(HourPickerTest, OffersEachTargetItsHours) {
    viewFrom = 7;
    viewTo = 18;
    const std::pair<char, QList<int>> cases[] = {
        {'a', Hours(0, 11)}, {'b', Hours(13, 24)}, {'c', Hours(7, 11)},  {'d', Hours(13, 18)},
        {'e', Hours(7, 10)}, {'h', Hours(11, 15)}, {'j', Hours(15, 18)}, {'x', {}},
    };
    for (const auto& [target, hours] : cases) EXPECT_EQ(ClickableHours(QChar(target)), hours) << target;
    // Lowering the view's start moves the first hour of 'c' from 7 to 0, while its last stays 11.
    viewFrom = 0;
    EXPECT_EQ(ClickableHours(u'c'), Hours(0, 11));
}

TEST_F(HourPickerTest, ClicksBesideTheOfferedCellsAndCancelWriteNothing) {
    viewTo = 18;
    const QRect seven = HourCell(7);
    const QPoint misses[] = {
        {seven.right() + 2, seven.center().y()},  // between two columns
        seven.topLeft(),                          // on the outline, not inside
        HourCell(3).center(),                     // a grey cell
        {120, 120},
    };
    // A miss must neither return an hour nor close the picker.
    for (const QPoint& p : misses) {
        bool open = false;
        EXPECT_EQ(ClickAt(u'e', p, &open), std::nullopt) << p.x() << "," << p.y();
        EXPECT_TRUE(open);
    }
}

TEST_F(HourPickerTest, TheFieldsHourIsMarkedWhite) {
    QImage shown;
    ScopedModalHook hook([&](QDialog&) {
        // The picture is taken inside the hook, while the picker is still open.
        shown = picker->grab().toImage();
        picker->reject();
    });
    EXPECT_EQ(picker->Pick(u'e', QPoint(10, 10), 9, 0, 0), std::nullopt);
    const QPoint inside(2, 12);  // left of the number, away from the outline
    EXPECT_EQ(shown.pixelColor(HourCell(9).topLeft() + inside), QColor(Qt::white));
    // Only the hour handed to Pick, 9, turns white; its neighbour 8 and the distant 20 keep the
    // grey.
    EXPECT_EQ(shown.pixelColor(HourCell(8).topLeft() + inside), QColor(0xD8, 0xD8, 0xD8));
    EXPECT_EQ(shown.pixelColor(HourCell(20).topLeft() + inside), QColor(0xD8, 0xD8, 0xD8));
}

}  // namespace

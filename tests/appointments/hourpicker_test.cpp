// The hour picker, driven by clicks at its cells.
#include "appointments/hourpicker.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "appointments/forms/hourpickerform.h"
#include "core/forms/modal.h"
#include "support/testenv.h"

namespace {

class HourPickerTest : public VelorinTest {
  protected:
    std::unique_ptr<TAuswStdForm> picker;
    QLineEdit field, viewFrom, viewTo;
    QComboBox minutes;
    void SetUp() override {
        VelorinTest::SetUp();
        picker = std::make_unique<TAuswStdForm>(session());
        minutes.addItems({"00", "15", "30", "45"});
    }
    // Opens the picker for target, clicks at point and says whether an hour was written.
    bool ClickAt(QChar target, QPoint point, bool* stayedOpen = nullptr) {
        ScopedModalHook hook([&](QDialog&) {
            QTest::mouseClick(picker.get(), Qt::LeftButton, {}, point);
            if (stayedOpen) *stayedOpen = picker->isVisible();
            if (picker->isVisible()) QTest::mouseClick(picker->CancelBtn, Qt::LeftButton);
        });
        return picker->Pick(target, QPoint(10, 10), &field, &viewFrom, &viewTo, &minutes);
    }
    // The hours that a click at their cell writes.
    QList<int> ClickableHours(QChar target) {
        QList<int> hours;
        for (int h = 0; h <= 24; ++h) {
            field.setText("x");
            if (ClickAt(target, HourCell(h).center()) && field.text() == QString::number(h)) hours << h;
        }
        return hours;
    }
};

QList<int> Hours(int from, int to) {
    QList<int> h;
    for (int i = from; i <= to; ++i) h << i;
    return h;
}

TEST_F(HourPickerTest, OffersEachTargetItsHours) {
    viewFrom.setText("7");
    viewTo.setText("18");
    const std::pair<char, QList<int>> cases[] = {
        {'a', Hours(0, 11)}, {'b', Hours(13, 24)}, {'c', Hours(7, 11)},  {'d', Hours(13, 18)},
        {'e', Hours(7, 10)}, {'h', Hours(11, 15)}, {'j', Hours(15, 18)}, {'x', {}},
    };
    for (const auto& [target, hours] : cases) EXPECT_EQ(ClickableHours(QChar(target)), hours) << target;
    viewFrom.clear();  // an empty display start counts as 0
    EXPECT_EQ(ClickableHours(u'c'), Hours(0, 11));
}

TEST_F(HourPickerTest, TheDisplayEndResetsTheWorkingEndMinutes) {
    viewTo.setText("18");
    for (const auto& [hour, minuteItem] : {std::pair{18, 0}, {17, 2}}) {
        minutes.setCurrentIndex(2);
        EXPECT_TRUE(ClickAt(u'd', HourCell(hour).center()));
        EXPECT_EQ(field.text(), QString::number(hour));
        EXPECT_EQ(minutes.currentIndex(), minuteItem) << hour;
    }
}

TEST_F(HourPickerTest, ClicksBesideTheOfferedCellsAndCancelWriteNothing) {
    viewTo.setText("18");
    field.setText("9");
    const QRect seven = HourCell(7);
    const QPoint misses[] = {
        {seven.right() + 2, seven.center().y()},  // between two columns
        seven.topLeft(),                          // on the outline, not inside
        HourCell(3).center(),                     // a grey cell
        {120, 120},
    };
    for (const QPoint& p : misses) {
        bool open = false;
        EXPECT_FALSE(ClickAt(u'e', p, &open)) << p.x() << "," << p.y();
        EXPECT_TRUE(open);
        EXPECT_EQ(field.text(), "9");
    }
}

TEST_F(HourPickerTest, TheFieldsHourIsMarkedWhite) {
    field.setText("9");
    QImage shown;
    ScopedModalHook hook([&](QDialog&) {
        shown = picker->grab().toImage();
        picker->reject();
    });
    (void)picker->Pick(u'e', QPoint(10, 10), &field, &viewFrom, &viewTo, nullptr);
    const QPoint inside(2, 12);  // left of the number, away from the outline
    EXPECT_EQ(shown.pixelColor(HourCell(9).topLeft() + inside), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(HourCell(8).topLeft() + inside), QColor(0xD8, 0xD8, 0xD8));
    EXPECT_EQ(shown.pixelColor(HourCell(20).topLeft() + inside), QColor(0xD8, 0xD8, 0xD8));
}

}  // namespace

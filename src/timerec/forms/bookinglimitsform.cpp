/*
 * Shows and edits a pair of time labels for each month of the shown year. On every show the stored
 * limits are loaded into the session and the labels; from then on the labels are the working copy.
 * A click on a label opens the shared time picker with a code for that month, and the accepted
 * range comes back through TakePickedTimes under the same code. Filling or clearing all months
 * touches only the labels, and saving reads them back and writes the whole year at once.
 */
#include "timerec/forms/bookinglimitsform.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "appointments/timerangepicker.h"
#include "core/catalogue.h"
#include "core/forms/refusalview.h"
#include "core/targethours.h"
#include "core/viewdate.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "timerec/bookinglimits.h"
#include "timerec/forms/timerecwidgets.h"

namespace {
const char* kMonthNames[12] = {" Januar", " Februar", " März",      " April",   " Mai",      " Juni",
                               " Juli",   " August",  " September", " Oktober", " November", " Dezember"};
// The codes run from 31 for January to 42 for December; OpenTimePicker and TakePickedTimes both
// calculate from this base.
constexpr unsigned kFirstPickerCode = 31;
}  // namespace

TZeitGrenzenForm::TZeitGrenzenForm(Session& session, TimeRangePickerWindow* timePicker, QWidget* parent)
    : QDialog(parent), session_(session), timePicker_(timePicker) {
    setObjectName(QStringLiteral("ZeitGrenzenForm"));
    setWindowTitle(QStringLiteral("   Buchungszeit-Grenzen"));
    auto* grid = new QGridLayout(this);
    auto* title = TitleLabel(QStringLiteral("Buchungszeit - Grenzen"), this);
    title->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(HelpImage(session_, 340, this), 0, 2, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Zeitbuchungen möglich"), this), 1, 1, 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Monat"), this), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("von"), this), 2, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("bis"), this), 2, 2, Qt::AlignCenter);
    for (int m = 0; m < 12; ++m) {
        grid->addWidget(new QLabel(QString::fromUtf8(kMonthNames[m]), this), 3 + m, 0);
        for (int side = 0; side < 2; ++side) {
            auto* l = new QLabel(this);
            l->setObjectName(QStringLiteral("ZG") + QChar(side == 0 ? u'v' : u'b') + QString::number(m + 1) +
                             QStringLiteral("SText"));
            l->setFixedSize(64, 20);
            l->setAlignment(Qt::AlignCenter);
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            l->setStyleSheet(QStringLiteral("background: white"));
            (side == 0 ? ZGvSText : ZGbSText)[m] = l;
            grid->addWidget(l, 3 + m, 1 + side, Qt::AlignCenter);
            // Both labels of a month open the same picker, because one pick fills the pair. The
            // month is captured by value, as the click comes long after the loop has ended.
            OnClick(l, [this, m] { (void)OpenTimePicker(m + 1); });
        }
    }
    MonateVorbelBtn = PlainButton(QStringLiteral("&Alle Monate vorbelegen"), this);
    MonateLoeschenBtn = PlainButton(QStringLiteral("&Alle Monatswerte löschen"), this);
    SaveBtn = PlainButton(QStringLiteral("&Speichern"), this);
    CancelBtn = PlainButton(QStringLiteral("&Abrechen"), this);
    grid->addLayout(ButtonRow({MonateVorbelBtn, MonateLoeschenBtn}), 15, 0, 1, 3);
    grid->addLayout(ButtonRow({SaveBtn, CancelBtn}), 16, 0, 1, 3);
    connect(MonateVorbelBtn, &QPushButton::clicked, this, [this] { MonateVorbelBtnClick(); });
    connect(MonateLoeschenBtn, &QPushButton::clicked, this, [this] { MonateLoeschenBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The registration names this dialog as receiver for all twelve codes, so the destructor has
    // to release it.
    session_.appointments.windows.pickerTargets.Connect(kFirstPickerCode, kFirstPickerCode + 11, *this);
}

TZeitGrenzenForm::~TZeitGrenzenForm() {
    session_.appointments.windows.pickerTargets.Release(*this);
}

// Turns the code back into a month index, so code 33 gives 2, which is March. A code outside 31 to
// 42 or a list with fewer than two texts leaves the labels unchanged.
void TZeitGrenzenForm::TakePickedTimes(unsigned code, const QStringList& texts) {
    const int m = static_cast<int>(code - kFirstPickerCode);
    if (m < 0 || m > 11 || texts.size() < 2) return;
    ZGvSText[m]->setText(texts[0]);
    ZGbSText[m]->setText(texts[1]);
}

void TZeitGrenzenForm::showEvent(QShowEvent* event) {
    const QString folder = session_.dataFolder.path;
    const int year = session_.view.shownYear;
    // Emptied first because the fill loop below skips months without a limit to show; otherwise
    // they would keep the texts of an earlier opening or another year.
    for (int m = 0; m < 12; ++m) {
        ZGvSText[m]->clear();
        ZGbSText[m]->clear();
    }
    // The limits in force, also the default ones of a year without a file:
    // the account deducts by them, so the dialog shows them. Only the load
    // runs here; the file is written by "Speichern" alone.
    const BookingLimits l = LoadBookingTimeLimits(session_, folder, year, session_.targetHours.TargetList);
    ShowRefusal(l.unread);
    TimeRecordingSession& tr = session_.timeRecording;
    // The session receives all twelve pairs, including the months whose labels stay empty.
    tr.bookingLimitFrom = l.from;
    tr.bookingLimitTo = l.to;
    for (int m = 0; m < 12; ++m) {
        // The start value alone decides whether a month is shown; the end value follows it.
        if (!BookingLimitShown(l.from[m])) continue;
        ZGvSText[m]->setText(l.from[m]);
        ZGbSText[m]->setText(l.to[m]);
    }
    QDialog::showEvent(event);
}

bool TZeitGrenzenForm::OpenTimePicker(int month) {
    TimeRangePickerState& p = session_.appointments.timeRangePicker;
    // Must be set before the picker opens, since this code decides which month gets the result:
    // month 3 gives 31 + 2 = 33.
    p.target = kFirstPickerCode + static_cast<unsigned>(month - 1);
    const QString from = ZGvSText[month - 1]->text(), to = ZGbSText[month - 1]->text();
    // The texts are read by position, hours from the first two characters and minutes from the
    // fourth and fifth, so "07:30" gives 7 and 30. An empty label gives 0 for both, because toInt
    // returns 0 where there is no number.
    p.hourFrom = from.left(2).toInt();
    p.minuteFrom = from.mid(3, 2).toInt();
    p.hourTo = to.left(2).toInt();
    p.minuteTo = to.mid(3, 2).toInt();
    // The picker is placed relative to January's start label, whichever month was clicked.
    const QPoint at = ZGvSText[0]->mapToGlobal(QPoint(30, 24));
    // Without a picker the result is false, which callers treat like a cancelled pick.
    return timePicker_ && timePicker_->ShowAt(at);
}

void TZeitGrenzenForm::MonateVorbelBtnClick() {
    // January's pair goes to every month only when a range was accepted.
    if (!OpenTimePicker(1)) return;
    // Relies on TakePickedTimes having filled January's labels before OpenTimePicker returned. The
    // loop starts at 1 because index 0 is the source.
    for (int m = 1; m < 12; ++m) {
        ZGvSText[m]->setText(ZGvSText[0]->text());
        ZGbSText[m]->setText(ZGbSText[0]->text());
    }
}

// Empties the labels only; the stored limits stay until SaveBtnClick, and a cancelled dialog loads
// them again on its next show.
void TZeitGrenzenForm::MonateLoeschenBtnClick() {
    for (int m = 0; m < 12; ++m) {
        ZGvSText[m]->clear();
        ZGbSText[m]->clear();
    }
}

void TZeitGrenzenForm::SaveBtnClick() {
    std::array<QString, 12> from, to;
    // Label texts are taken as they stand, so a cleared month is handed on as two empty strings.
    for (int m = 0; m < 12; ++m) {
        from[m] = ZGvSText[m]->text();
        to[m] = ZGbSText[m]->text();
    }
    const int year = session_.view.shownYear;
    const Written<TargetWrite> w =
        SaveBookingLimits(session_, session_.dataFolder.path, year, BookingLimitsLine(year, from, to),
                          session_.targetHours.TargetList);
    ShowRefusal(w.refusal);
    // Any outcome other than Saved keeps the dialog open with its labels, so the entries can be
    // saved again.
    if (w == TargetWrite::Saved) accept();
}

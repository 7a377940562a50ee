/*
 * Draws a month calendar by hand and runs it modally to fill one date field of another window.
 * Pick takes the target and code, chooses the opening month, blocks in ShowModal and writes the
 * result through the targets once the dialog has closed. The click handlers only record outcome_
 * and pickedText_ and close the dialog. Each change of month goes through DrawMonth, which lays
 * out page_; painting, hit testing and DayCentre all read that page. holidays_ covers a single
 * year and has to be loaded for shown_.year before DrawMonth runs.
 */
#include "appointments/forms/datepickerform.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/forms/datepickertargets.h"
#include "core/forms/modal.h"
#include "core/forms/onscreen.h"
#include "core/schoolholidays.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "platform/clock.h"
#include "session/session.h"

namespace {
using G = PickerGeometry;
const QColor kSilver(0xC0, 0xC0, 0xC0);
// Also paints the gaps in the school holiday line, so it has to match the fill of the grid.
const QColor kGridFace(0xD8, 0xD8, 0xD8);
const QColor kHeadings(0x51, 0x4F, 0x4F);  // 0x4F4F51 as BGR

QToolButton* StepButton(QWidget* parent, Qt::ArrowType arrow, int x) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setGeometry(x, 18, 16, 16);
    return button;
}

QLabel* CaptionLabel(QWidget* parent, int x, int width) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(0x9A, 0x9A, 0x9A));
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    label->setFont(f);
    label->setGeometry(x, 17, width, 20);
    return label;
}

// Left-aligned with the field on the side asked for; on the other side where
// that one has no room, and wholly on the screen's free area either way.
QRect PlaceBesideField(const QRect& field, QSize picker, DatePickerPlace asked, const QRect& free) {
    constexpr int kGapBelow = 2, kGapAbove = 8;
    // QRect::bottom() is the last row inside the field, hence the + 1. A field with top 100 and
    // height 20 ends at 119, so a picker 251 high starts at 122 below it or at -159 above it.
    const QRect below(QPoint(field.left(), field.bottom() + 1 + kGapBelow), picker);
    const QRect above(QPoint(field.left(), field.top() - kGapAbove - picker.height()), picker);
    const bool wantAbove = asked == DatePickerPlace::AboveField;
    if (!free.isValid()) return wantAbove ? above : below;
    // Above is kept as long as its top fits; below is left only when its bottom runs off. With a
    // free bottom of 1039 and a field from 881 to 900, below would reach 1153, so the picker goes
    // above and starts at 622.
    const bool useAbove = wantAbove ? above.top() >= free.top() : below.bottom() > free.bottom();
    return KeptInside(useAbove ? above : below, free);
}
}  // namespace

TAuswTagForm::TAuswTagForm(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      session_(session),
      MonMinusSBtn(StepButton(this, Qt::LeftArrow, 32)),
      MonatLabel(CaptionLabel(this, 50, 92)),
      MonPlusSBtn(StepButton(this, Qt::RightArrow, 144)),
      JahrMinusSBtn(StepButton(this, Qt::LeftArrow, 166)),
      JahrLabel(CaptionLabel(this, 184, 52)),
      JahrPlusSBtn(StepButton(this, Qt::RightArrow, 238)),
      DelSBtn(new QToolButton(this)),
      CancelBtn(new QPushButton(QStringLiteral("&Abbrechen"), this)) {
    setObjectName(QStringLiteral("AuswTagForm"));
    setFixedSize(290, 251);
    // Without tracking, move events come only while a button is held, and mouseMoveEvent could not
    // change the cursor on hovering.
    setMouseTracking(true);
    QFont canvas = font();
    canvas.setPointSize(logicalDpiX() > 96 ? 8 : 10);
    setFont(canvas);

    DelSBtn->setText(QStringLiteral("X"));
    DelSBtn->setToolTip(QStringLiteral("Datum löschen"));
    DelSBtn->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    DelSBtn->setGeometry(62, 210, 20, 21);
    CancelBtn->setGeometry(125, 208, 89, 25);

    connect(MonMinusSBtn, &QToolButton::clicked, this, [this] { Step(PickerStep::MonthBack); });
    connect(MonPlusSBtn, &QToolButton::clicked, this, [this] { Step(PickerStep::MonthForward); });
    connect(JahrMinusSBtn, &QToolButton::clicked, this, [this] { Step(PickerStep::YearBack); });
    connect(JahrPlusSBtn, &QToolButton::clicked, this, [this] { Step(PickerStep::YearForward); });
    connect(DelSBtn, &QToolButton::clicked, this, &TAuswTagForm::DelSBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TAuswTagForm::CancelBtnClick);
}

TAuswTagForm::~TAuswTagForm() {
    // The session is still used here, so it has to outlive the form.
    session_.views.datePicker.Release(*this);
}

// The field serves only as the anchor for placing; the text goes out through targets.Write under
// the code.
void TAuswTagForm::PickDate(const DatePickerTargets& targets, QChar code, QLineEdit* field) {
    (void)Pick(targets, code, field);
}

DatePickOutcome TAuswTagForm::Pick(const DatePickerTargets& targets, QChar code, QWidget* anchor) {
    targets_ = &targets;
    code_ = code;
    // Set afresh on each opening: Escape closes a QDialog without passing through CancelBtnClick
    // and must still count as cancelled after an earlier pick.
    outcome_ = DatePickOutcome::Cancelled;
    // If no date comes back, marked_ stays empty: no day is marked and the month is taken from the
    // session's view.
    marked_ = ParsePickerDate(targets.InitialDate(code));
    shown_ = marked_ ? PickerMonth{marked_->year(), marked_->month()}
                     : PickerMonth{session_.view.shownYear, session_.view.shownMonth};
    // A shown month outside the picker's years (a fresh program) opens on today's.
    if (shown_.year < kPickerFirstYear || shown_.year > kPickerLastYear || shown_.month < 1 ||
        shown_.month > 12)
        shown_ = {Clock::Today().year(), Clock::Today().month()};
    holidays_ = HolidaysOfYear(session_, shown_.year);
    // The year buttons are hidden for this target, and Step hands the same condition to
    // StepPickerMonth; the two have to stay in line.
    const bool yearFixed = code == QChar(kExtraFreeDayTarget);
    JahrMinusSBtn->setVisible(!yearFixed);
    JahrPlusSBtn->setVisible(!yearFixed);
    DrawMonth();

    if (anchor) {
        const QRect field(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        const QScreen* screen = anchor->screen();
        // Without a screen an empty rectangle is passed, and PlaceBesideField then keeps the side
        // asked for with no fit test.
        move(PlaceBesideField(field, size(), targets.Place(code),
                              screen ? screen->availableGeometry() : QRect())
                 .topLeft());
    }
    targets.SetWaiting(code, true);
    ShowModal(*this);
    // The last mouse move may have left the hand cursor, which would otherwise still be there at
    // the next opening.
    setCursor(Qt::ArrowCursor);
    targets.SetWaiting(code, false);
    // mousePressEvent takes clicks only while targets_ is set, and the caller's object is not held
    // beyond the call.
    targets_ = nullptr;
    // Written once the picker has gone: what the field's window does next
    // (a refusal box among it) never stands under the picker.
    if (outcome_ != DatePickOutcome::Cancelled) (void)targets.Write(code, pickedText_);
    return outcome_;
}

void TAuswTagForm::Step(PickerStep step) {
    const int yearBefore = shown_.year;
    shown_ = StepPickerMonth(shown_, step, code_ == QChar(kExtraFreeDayTarget));
    // Has to come before DrawMonth, whose holiday test reads holidays_ for the month now shown.
    if (shown_.year != yearBefore) holidays_ = HolidaysOfYear(session_, shown_.year);
    DrawMonth();
}

void TAuswTagForm::DrawMonth() {
    page_ = LayOutPickerPage(
        shown_, marked_, Clock::Today(),
        [this](int day) { return IsHolidayOn(holidays_, day, shown_.month); },
        session_.schoolHolidays.periods);
    MonatLabel->setText(page_.monthName);
    JahrLabel->setText(page_.yearText);
    update();
}

// The offsets 13 and 9 hit the middle of the 22 by 17 box that paintEvent draws for a marked day.
// Pass a day from 1 up, since empty cells hold 0; a day not on the page gives the point (0, 0).
QPoint TAuswTagForm::DayCentre(int day) const {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            if (page_.cells[r][c].day == day)
                return {G::X0 + G::columnPitch * c + 13, G::Y0 + G::rowPitch * r + 9};
    return {};
}

void TAuswTagForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(ToQColor(session_.folderSettings.frameColour));
    p.setBrush(kSilver);
    // The outline reaches one pixel past the width given: on the 290 wide form it runs from x 1 to
    // 288, leaving one pixel free on either side.
    p.drawRect(1, 1, width() - 3, height() - 3);

    // Both corners belong to the rectangle, hence the - 1: 7 columns of 28 plus 4 on either side
    // make 204 pixels.
    p.fillRect(QRect(QPoint(G::X0 - 4, G::Y0 - 5), QPoint(G::X0 + 7 * 28 + 4 - 1, G::Y0 + 6 * 21 + 1 - 1)),
               kGridFace);
    const QFontMetrics fm(font());
    // drawText places the baseline, so the ascent is added to let y mean the top of the text.
    auto text = [&](int x, int y, const QString& s) { p.drawText(x, y + fm.ascent(), s); };
    p.setPen(kHeadings);
    text(G::X0 - 30, G::Y0 - 23, QStringLiteral("KW"));
    static const char* const kDays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    for (int c = 0; c < 7; ++c) text(G::X0 + 28 * c + 5, G::Y0 - 23, QString::fromLatin1(kDays[c]));
    for (int r = 0; r < 6; ++r) {
        if (r == 5 && !page_.sixthRow) continue;  // silver on silver
        text(G::X0 - 24, G::Y0 + 21 * r + 1, page_.weekNumbers[r]);
    }

    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            const PickerCell& cell = page_.cells[r][c];
            if (cell.day == 0) continue;
            const int x = G::X0 + 28 * c, y = G::Y0 + 21 * r;
            p.setBrush(Qt::NoBrush);
            if (cell.holiday) {
                p.setPen(Qt::yellow);
                p.drawRect(x + 4, y + 1, 17, 15);
            }
            if (cell.marked) {
                // The filled box covers the holiday frame drawn before it, so it takes over the
                // yellow to keep the holiday visible.
                const QColor face = cell.holiday ? QColor(Qt::yellow) : QColor(Qt::white);
                p.setPen(face);
                p.setBrush(face);
                p.drawRoundedRect(x + 2, y, 22, 17, 3, 3);
                p.setBrush(Qt::NoBrush);
            }
            if (cell.today) {
                p.setPen(Qt::black);
                p.drawRoundedRect(x + 1, y - 1, 24, 19, 3, 3);
            }
            p.setPen(Qt::black);
            text(cell.day < 10 ? x + 10 : x + 6, y + 1, QString::number(cell.day));
            if (cell.schoolHoliday) {
                p.setPen(Qt::blue);
                p.drawLine(x + 6, y + 16, x + 19, y + 16);
                p.setPen(kGridFace);
                // Overpaints every second pixel of the 14 pixel line, from x + 6 to x + 18, which
                // leaves seven blue dots.
                for (int px = x + 6; px <= x + 18; px += 2) p.drawPoint(px, y + 16);
            }
        }
    }
}

void TAuswTagForm::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    setCursor(PickerOverGrid(at.x(), at.y()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TAuswTagForm::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int day = PickerDayAt(page_, at.x(), at.y());
    if (day == 0 || !targets_) return;
    // Text and outcome are set before accept(), because closing lets Pick go on and write them.
    pickedText_ = PickedDateText(QDate(shown_.year, shown_.month, day));
    outcome_ = DatePickOutcome::Picked;
    accept();
}

void TAuswTagForm::DelSBtnClick() {
    // Emptying goes through the same Write in Pick as a picked day, only with an empty text.
    pickedText_.clear();
    outcome_ = DatePickOutcome::Emptied;
    accept();
}

void TAuswTagForm::CancelBtnClick() {
    outcome_ = DatePickOutcome::Cancelled;
    reject();
}

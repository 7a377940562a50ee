/*
 * Shows one day's log of appointments entered online and lets the user apply a logged entry by
 * hand. A day clicked in the painted calendar goes into session_.view and DatumLabel, ShowDayLog
 * reads that day's log into LogLines, and a click on a line turns it into Entry and fills the
 * editor fields. Each lookup in the month file then sets the label and the save and delete
 * buttons, and applying an entry reads the log again. The calendar pages through the session's own
 * shown date, so showEvent saves the view and done puts it back. EditArmed keeps the fields from
 * starting lookups while code fills them.
 */
#include "webpublish/forms/intakelogviewerform.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include "appointments/timerangepicker.h"
#include "core/catalogue.h"
#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/forms/characterlimit.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/publicholidays.h"
#include "core/refresh.h"
#include "core/schoolholidays.h"
#include "core/systemsettings.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "planner/minicalendar.h"
#include "planner/navigation.h"
#include "session/session.h"
#include "webpublish/onlineintake.h"

namespace {
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kDarkRed(185, 0, 0);
const QColor kLegend(81, 79, 79);
const QColor kLogGreen(0, 128, 0);
// Pitch of the calendar cells in pixels. The rectangle in mouseMoveEvent holds the resulting size
// as plain numbers and has to change with it.
constexpr int kCellWidth = 21, kCellHeight = 18;
// The number under which the shared time picker knows this form: registered in the constructor and
// set in the picker's state before it opens.
constexpr unsigned kTimePickerTarget = 51;
constexpr QChar kDateTarget = u't';

// Hands back the same pointer, so a widget can be created, named and stored in one expression.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QToolButton* StepButton(const QString& text, const char* name, QWidget* parent) {
    auto* b = Named(new QToolButton(parent), name);
    b->setText(text);
    b->resize(18, 20);
    b->setAutoRaise(true);
    return b;
}

QLabel* Caption(const QString& text, QWidget* parent, int x, int y, int width = 160) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, width, 16);
    return l;
}

// Sets both roles because line edits fill themselves with Base, while plain frames use Window and
// paint it only with autoFillBackground on.
void SetBackground(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QColor LineColour(const QString& line) {
    switch (IntakeLogLineColour(line)) {
        case IntakeLineColour::Red:
            return kDarkRed;
        case IntakeLineColour::Green:
            return kLogGreen;
        default:
            return Qt::black;
    }
}
}  // namespace

// Builds the form at fixed pixel positions. The widgets are children of the form, which deletes
// them. Signals are connected last, when all the fields their handlers read exist.
TWebMailProtoForm::TWebMailProtoForm(Session& session, TimeRangePickerWindow* timePicker, QWidget* parent)
    : QDialog(parent), session_(session), timePicker_(timePicker), dateTargets_(session.views.datePicker) {
    setObjectName(QStringLiteral("WebMailProtoForm"));
    setWindowTitle(QStringLiteral("  Protokoll der eingelesenen online erfassten Termine"));
    setFixedSize(900, 600);
    // Without tracking, mouseMoveEvent would come only with a button held, and the hand cursor
    // would not follow the pointer.
    setMouseTracking(true);
    QFont canvas = font();
    canvas.setPointSize(logicalDpiX() < 97 ? 10 : 8);

    KalenderBevel = Named(new QFrame(this), "KalenderBevel");
    KalenderBevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    KalenderBevel->setGeometry(16, 40, 212, 200);
    // The calendar is painted on the form under the frame; the clicks are the form's.
    KalenderBevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QRect bevel = KalenderBevel->geometry();
    MonMinusSBtn = StepButton(QStringLiteral("<"), "MonMinusSBtn", this);
    MonatSText = Named(new QLabel(this), "MonatSText");
    MonatSText->setAlignment(Qt::AlignCenter);
    MonatSText->resize(76, 20);
    MonPlusSBtn = StepButton(QStringLiteral(">"), "MonPlusSBtn", this);
    JahrMinusSBtn = StepButton(QStringLiteral("<"), "JahrMinusSBtn", this);
    JahrSText = Named(new QLabel(this), "JahrSText");
    JahrSText->setAlignment(Qt::AlignCenter);
    JahrSText->resize(40, 20);
    JahrPlusSBtn = StepButton(QStringLiteral(">"), "JahrPlusSBtn", this);
    // One row 14 px below the frame's top: month back, month, month forward,
    // year back, year, year forward; the texts 2 px higher than the buttons.
    const int row = bevel.top() + 14;
    MonMinusSBtn->move(bevel.left() + 6, row);
    // QRect::right() is the last pixel inside, so + 3 leaves a gap of 2: the button covers x 22 to
    // 39 and the text starts at 42.
    MonatSText->move(MonMinusSBtn->geometry().right() + 3, row - 2);
    MonPlusSBtn->move(MonatSText->geometry().right() + 3, row);
    JahrMinusSBtn->move(MonPlusSBtn->x() + 20, row);
    JahrSText->move(JahrMinusSBtn->geometry().right() + 3, row - 2);
    JahrPlusSBtn->move(JahrSText->geometry().right() + 3, row);

    Caption(QStringLiteral("Tagesprotokoll vom"), this, 248, 14, 120);
    DatumLabel = Named(new QLabel(this), "DatumLabel");
    DatumLabel->setGeometry(370, 14, 100, 16);
    WebMailProtoREdit = Named(new QTextEdit(this), "WebMailProtoREdit");
    WebMailProtoREdit->setGeometry(248, 34, 636, 244);
    WebMailProtoREdit->setReadOnly(true);
    WebMailProtoREdit->setLineWrapMode(QTextEdit::NoWrap);
    // Has to follow setReadOnly, which sets these flags itself. Selection by keyboard is added so
    // that the caret can be moved by keys too.
    WebMailProtoREdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSize(9);
    WebMailProtoREdit->setFont(fixed);
    // Mouse events of a scroll area arrive at its viewport, not at the QTextEdit, so the filter
    // must sit there.
    WebMailProtoREdit->viewport()->installEventFilter(this);
    StaticText9 = Named(new QLabel(this), "StaticText9");
    StaticText9->setGeometry(248, 280, 636, 16);

    const int ex = 248, ey = 306;
    Caption(QStringLiteral("Datum / Zeit des Eintrags"), this, ex, ey);
    EintragDatumZeitEdit = Named(new QLineEdit(this), "EintragDatumZeitEdit");
    EintragDatumZeitEdit->setGeometry(ex + 190, ey - 2, 120, 21);
    Caption(QStringLiteral("Online-Termin von Mitarbeiter"), this, ex, ey + 26, 188);
    MitarbeiterEdit = Named(new QLineEdit(this), "MitarbeiterEdit");
    MitarbeiterEdit->setGeometry(ex + 190, ey + 24, 120, 21);
    Caption(QStringLiteral("Termin am Tag"), this, ex, ey + 52);
    TerminTagEdit = Named(new QLineEdit(this), "TerminTagEdit");
    TerminTagEdit->setGeometry(ex + 190, ey + 50, 90, 21);
    TerminTagEdit->setReadOnly(true);
    Caption(QStringLiteral("Termin : Neu / Löschen"), this, ex, ey + 78);
    NeuLoeEdit = Named(new QLineEdit(this), "NeuLoeEdit");
    NeuLoeEdit->setGeometry(ex + 190, ey + 76, 90, 21);
    NeuLoeEdit->setReadOnly(true);
    Caption(QStringLiteral("Terminart"), this, ex, ey + 104);
    ArtCBox1 = Named(new QComboBox(this), "ArtCBox1");
    ArtCBox1->setGeometry(ex + 190, ey + 102, 160, 22);
    FarbeShape1 = Named(new QFrame(this), "FarbeShape1");
    FarbeShape1->setFrameStyle(QFrame::Box);
    FarbeShape1->setGeometry(ex + 356, ey + 104, 18, 18);
    Caption(QStringLiteral("Uhrzeit von - bis"), this, ex, ey + 132);
    int tx = ex + 190;
    // Goes through the addresses of the members, so that the loop can store each new field in its
    // own pointer.
    for (QLineEdit** edit : {&UzvEdit1, &UmvEdit1, &UzbEdit1, &UmbEdit1}) {
        *edit = new QLineEdit(this);
        (*edit)->setGeometry(tx, ey + 130, 28, 21);
        (*edit)->setReadOnly(true);
        // The wider step after the first pair separates "from" and "to": the fields stand at x
        // 438, 470, 514 and 546.
        tx += (edit == &UmvEdit1) ? 44 : 32;
    }
    UzvEdit1->setObjectName(QStringLiteral("UzvEdit1"));
    UmvEdit1->setObjectName(QStringLiteral("UmvEdit1"));
    UzbEdit1->setObjectName(QStringLiteral("UzbEdit1"));
    UmbEdit1->setObjectName(QStringLiteral("UmbEdit1"));
    Caption(QStringLiteral("Beschreibung"), this, ex, ey + 160);
    BesEdit = Named(new QLineEdit(this), "BesEdit");
    BesEdit->setGeometry(ex + 190, ey + 158, 340, 21);
    LimitCharacters(BesEdit, 60);
    Caption(QStringLiteral("max. 60 Zeichen"), this, ex + 536, ey + 160, 100);
    Caption(QStringLiteral("Erweiterte Beschreibung"), this, ex, ey + 186);
    ErwBesEdit = Named(new QLineEdit(this), "ErwBesEdit");
    ErwBesEdit->setGeometry(ex + 190, ey + 184, 340, 21);
    LimitCharacters(ErwBesEdit, 60);
    Caption(QStringLiteral("max. 60 Zeichen"), this, ex + 536, ey + 186, 100);
    ErwBesMemo = Named(new QPlainTextEdit(this), "ErwBesMemo");
    ErwBesMemo->setGeometry(ex + 190, ey + 210, 340, 40);
    ErrLabel = Named(new QLabel(this), "ErrLabel");
    ErrLabel->setGeometry(16, 276, 224, 60);
    ErrLabel->setWordWrap(true);
    TermSpeichSBtn = Named(new QPushButton(QStringLiteral("Speichern"), this), "TermSpeichSBtn");
    TermSpeichSBtn->setGeometry(16, 470, 100, 26);
    TermLoeschSBtn = Named(new QPushButton(QStringLiteral("Löschen"), this), "TermLoeschSBtn");
    TermLoeschSBtn->setGeometry(124, 470, 100, 26);
    CloseBtn = Named(new QPushButton(QStringLiteral("&Schließen"), this), "CloseBtn");
    CloseBtn->setGeometry(784, 562, 100, 26);

    connect(MonMinusSBtn, &QToolButton::clicked, this, &TWebMailProtoForm::MonMinusSBtnClick);
    connect(MonPlusSBtn, &QToolButton::clicked, this, &TWebMailProtoForm::MonPlusSBtnClick);
    connect(JahrMinusSBtn, &QToolButton::clicked, this, &TWebMailProtoForm::JahrMinusSBtnClick);
    connect(JahrPlusSBtn, &QToolButton::clicked, this, &TWebMailProtoForm::JahrPlusSBtnClick);
    connect(ArtCBox1, &QComboBox::currentIndexChanged, this, &TWebMailProtoForm::ArtCBox1Change);
    // These fields are read-only, so their text changes only through code such as the pickers.
    // Description, place, detail and employee are not connected: typing there starts no lookup,
    // and EditedEntry collects them when needed.
    for (QLineEdit* e : {UzvEdit1, UmvEdit1, UzbEdit1, UmbEdit1, TerminTagEdit}) {
        connect(e, &QLineEdit::textChanged, this, &TWebMailProtoForm::ArtCBox1Change);
        // The four time fields open the time picker on a press, through eventFilter; the date
        // field is handed to the date picker's targets below.
        if (e != TerminTagEdit) e->installEventFilter(this);
    }
    connect(TermSpeichSBtn, &QPushButton::clicked, this, &TWebMailProtoForm::TermSpeichSBtnClick);
    // Saving and deleting share one slot. What is done follows from the word in NeuLoeEdit, and
    // ShowLookup enables at most one of the two buttons for "Neu" or "Löschen".
    connect(TermLoeschSBtn, &QPushButton::clicked, this, &TWebMailProtoForm::TermSpeichSBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    dateTargets_.Register(kDateTarget, TerminTagEdit);

    session_.appointments.windows.pickerTargets.Connect(kTimePickerTarget, kTimePickerTarget, *this);
}

// The session's registers refer to this form and outlive it, so both must let go of it here.
TWebMailProtoForm::~TWebMailProtoForm() {
    session_.views.intakeLog.Release(*this);
    session_.appointments.windows.pickerTargets.Release(*this);
}

// Expects four texts in the order hour and minute from, hour and minute to. With EditArmed set,
// each text that really changes starts a lookup of its own; the earlier ones see a half-changed
// time, and the last one decides the label and buttons.
void TWebMailProtoForm::TakePickedTimes(unsigned, const QStringList& texts) {
    UzvEdit1->setText(texts[0]);
    UmvEdit1->setText(texts[1]);
    UzbEdit1->setText(texts[2]);
    UmbEdit1->setText(texts[3]);
}

void TWebMailProtoForm::ShowIntakeLog(const QDate& day) {
    ShowForDay(day);
}

// The date has to be stored before ShowModal, because showEvent copies it into the view and the
// label.
void TWebMailProtoForm::ShowForDay(const QDate& day) {
    SelectedDay = day.day();
    SelectedMonth = day.month();
    SelectedYear = day.year();
    ShowModal(*this);
}

// Top left of the first day cell. The offset leaves room for the week numbers on the left and for
// the step buttons and weekday names above; with the frame at (16, 40) it gives (60, 112).
QPoint TWebMailProtoForm::CalendarOrigin() const {
    return KalenderBevel->geometry().topLeft() + QPoint(44, 72);
}

// Searches the page laid out last and gives (0, 0) for a day that is not on it. Pass a real day: 0
// marks empty cells and would find the first of them.
QPoint TWebMailProtoForm::DayCellTopLeft(int day) const {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            if (page_.cells[r][c].day == day)
                return CalendarOrigin() + QPoint(c * kCellWidth, r * kCellHeight);
    return {};
}

void TWebMailProtoForm::showEvent(QShowEvent* event) {
    ViewState& v = session_.view;
    // Must be taken before the shown date is overwritten below, as done() restores the view from
    // it.
    SavedShownView = CurrentShownView(session_);
    DatumLabel->setText(QString::asprintf("%2.2i.%2.2i.%4.4i", SelectedDay, SelectedMonth, SelectedYear));
    v.shownDay = SelectedDay;
    v.shownMonth = SelectedMonth;
    v.shownYear = SelectedYear;
    TermSpeichSBtn->setEnabled(false);
    TermLoeschSBtn->setEnabled(false);
    {
        // Filling the box changes its current index, as the first item added to an empty box is
        // selected, and with EditArmed set each change would start a lookup. Hence the blocker,
        // and the -1 at the end to select nothing.
        const QSignalBlocker quiet(ArtCBox1);
        ArtCBox1->clear();
        for (int i = 0; i < kKindsInUse; ++i) ArtCBox1->addItem(KindName(session_.folderSettings, i));
        ArtCBox1->setCurrentIndex(-1);
    }
    SetBackground(FarbeShape1, kSilver);
    QPalette pal = ErrLabel->palette();
    pal.setColor(QPalette::WindowText, kDarkRed);
    ErrLabel->setPalette(pal);
    // The calendar needs the view's date set above, and ShowDayLog needs the label.
    LayOutCalendar();
    ShowDayLog();
    QDialog::showEvent(event);
}

// The close button, Escape and the window's close box all end here, so the view is restored on
// each of these ways out.
void TWebMailProtoForm::done(int result) {
    // Shown again as the user had it, with whatever the manual applications changed.
    ShowView(session_, SavedShownView);
    ClearEntryEditor();
    QDialog::done(result);
}

void TWebMailProtoForm::ShowDayLog() {
    LogLines.clear();
    WebMailProtoREdit->clear();
    // The label is empty after a step to another month or year, when no day is chosen; then
    // nothing is read and the text stays blank.
    if (!DatumLabel->text().isEmpty()) {
        const QString d = DatumLabel->text();
        Refusal refusal;
        // The date is cut from the label by position, so the label must keep the form dd.mm.yyyy:
        // "05.03.2024" gives year 2024, month 3, day 5.
        const std::optional<QStringList> log = ReadIntakeLog(
            session_, QDate(d.mid(6, 4).toInt(), d.mid(3, 2).toInt(), d.left(2).toInt()), refusal);
        if (refusal) (void)ShowRefusal(refusal);
        if (log) {
            LogLines = *log;
        }
        // Must run before the placeholder is set, because it clears the text. The placeholder
        // never enters LogLines, so a click on it finds no entry.
        ShowLines();
        if (!log)
            WebMailProtoREdit->setPlainText(
                QStringLiteral("\n\n       Keine Protokolldatei für diesen Tag vorhanden"));
    }
    // An empty document still counts one block, hence the separate test. The placeholder makes
    // three blocks and so stays below the five from which the hint is shown.
    const int lines =
        WebMailProtoREdit->document()->isEmpty() ? 0 : WebMailProtoREdit->document()->blockCount();
    StaticText9->setText(
        lines >= 5 ? QStringLiteral("Setzen Sie den Cursor in eine (T) - Zeile um den Termin zu ändern!")
                   : QString());
}

// Writes one text block for each entry of LogLines, so a block number is also an index into
// LogLines; WebMailProtoREditClick relies on that. A caretLine outside the list puts the caret at
// the start and leaves the focus alone.
void TWebMailProtoForm::ShowLines(int caretLine) {
    WebMailProtoREdit->clear();
    QTextCursor cursor(WebMailProtoREdit->document());
    for (int i = 0; i < LogLines.size(); ++i) {
        QTextCharFormat format;
        format.setForeground(LineColour(LogLines[i]));
        if (i > 0) cursor.insertBlock();
        cursor.insertText(LogLines[i], format);
    }
    if (caretLine >= 0 && caretLine < LogLines.size()) {
        QTextCursor caret(WebMailProtoREdit->document()->findBlockByNumber(caretLine));
        WebMailProtoREdit->setTextCursor(caret);
        WebMailProtoREdit->ensureCursorVisible();
        WebMailProtoREdit->setFocus();
    } else {
        WebMailProtoREdit->moveCursor(QTextCursor::Start);
    }
}

// ---- The calendar ----------------------------------------------------------------------------

void TWebMailProtoForm::LayOutCalendar() {
    const ViewState& v = session_.view;
    const YearHolidays holidays = HolidaysOfYear(session_, v.shownYear);
    std::optional<QDate> marked;
    // 99 stands for no chosen day, as Step leaves it. Otherwise the view's day is the selected
    // one, since showEvent and mousePressEvent set both together.
    if (SelectedDay != 99) marked = QDate(v.shownYear, v.shownMonth, v.shownDay);
    page_ = LayOutPickerPage(
        {v.shownYear, v.shownMonth}, marked, QDate(),
        [&](int day) { return IsHolidayOn(holidays, day, v.shownMonth); }, session_.schoolHolidays.periods);
    // Read again with each layout, because the white frames belong to the month on show.
    logDays_ = DaysWithIntakeLog(session_, v.shownYear, v.shownMonth);
    MonatSText->setText(page_.monthName);
    JahrSText->setText(page_.yearText);
    // Painting uses only the stored page_ and logDays_, so a new page appears only through this
    // repaint.
    update();
}

void TWebMailProtoForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintLogCalendar(p);
    // The legend under the calendar.
    const QRect bevel = KalenderBevel->geometry();
    // The same white outline that PaintLogCalendar draws round days with a log.
    p.setPen(Qt::white);
    p.setBrush(Qt::NoBrush);
    p.drawRect(bevel.left() + 6, bevel.bottom() + 9, 10, 10);
    p.setPen(kLegend);
    p.drawText(QRect(bevel.left() + 24, bevel.bottom() + 5, 200, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("= Tagesübersicht vorhanden"));
}

void TWebMailProtoForm::PaintLogCalendar(QPainter& p) {
    const QPoint o = CalendarOrigin();
    const int x0 = o.x(), y0 = o.y();
    QFont f(QStringLiteral("MS SANS SERIF"));
    // Keeps the digits at about the same pixel size in the fixed cells: 10 pt at 96 dpi and 8 pt
    // at 120 dpi are both 13.3 px.
    f.setPointSize(logicalDpiY() < 97 ? 10 : 8);
    p.setFont(f);
    const QFontMetrics fm(f);
    // drawText at a point takes the baseline; adding the ascent lets callers give the top of the
    // text.
    const auto text = [&](int x, int y, const QString& s) { p.drawText(x, y + fm.ascent(), s); };
    // Painted before the silver panel, which leaves only a grey strip at the right and bottom as
    // its shadow.
    p.fillRect(QRect(QPoint(x0 - 1, y0 - 1), QPoint(x0 + 154, y0 + 112)), Qt::gray);
    p.setPen(Qt::white);
    p.setBrush(kSilver);
    p.drawRect(QRect(QPoint(x0 - 4, y0 - 4), QPoint(x0 + 150, y0 + 108)));
    p.setBrush(Qt::NoBrush);

    p.setPen(Qt::black);
    text(x0 - 28, y0 - 23, QStringLiteral("KW"));
    const QColor frame = ToQColor(session_.folderSettings.frameColour);
    for (int r = 0; r < 6; ++r) {
        // Without a sixth row the last week number stays visible, but pale.
        p.setPen(r == 5 && !page_.sixthRow ? ToQColor(kLightGrey) : frame);
        text(x0 - 26, y0 + r * kCellHeight, page_.weekNumbers[r]);
    }
    static const char* const kDays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    p.setPen(Qt::gray);
    for (int c = 0; c < 7; ++c) text(x0 + c * kCellWidth + 6, y0 - 23, QString::fromLatin1(kDays[c]));

    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            const PickerCell& cell = page_.cells[r][c];
            if (cell.day == 0) continue;
            const int left = x0 + c * kCellWidth, top = y0 + r * kCellHeight;
            const bool weekend = c >= 5;
            // A holiday outranks a weekend, so one that falls on a Sunday is yellow, not white.
            QColor digits = cell.holiday ? QColor(Qt::yellow)
                            : weekend    ? QColor(Qt::white)
                                         : QColor(Qt::black);
            if (cell.marked) {
                p.fillRect(QRect(QPoint(left + 2, top), QPoint(left + 21, top + 15)),
                           cell.holiday ? QColor(Qt::yellow) : ToQColor(kLightGrey));
                // The fill replaces the silver ground, so the digits change with it: yellow ones
                // would vanish on the yellow fill of a marked holiday, and white ones would fade
                // on light grey.
                digits = cell.holiday || weekend ? QColor(Qt::gray) : QColor(Qt::black);
            }
            p.setPen(digits);
            text(left + 2, top, QString::asprintf("%3i", cell.day));
            if (cell.schoolHoliday) {
                p.setPen(Qt::blue);
                p.drawLine(left + 5, top + 15, left + 19, top + 15);
            }
            // Comes last, so that the frame is still seen round a filled, marked day.
            if (logDays_.contains(cell.day)) {
                p.setPen(Qt::white);
                p.drawRect(QRect(QPoint(left + 2, top), QPoint(left + 21, top + 15)));
            }
        }
    }
}

void TWebMailProtoForm::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint() - KalenderBevel->geometry().topLeft();
    // Measured from the frame's corner. Less the offset of (44, 72) in CalendarOrigin this is -4
    // to 151 across and -4 to 109 down, the painted panel; the hand therefore shows over empty
    // cells too.
    const bool over = at.x() > 40 && at.x() < 195 && at.y() > 68 && at.y() < 181;
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TWebMailProtoForm::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint() - CalendarOrigin();
    ViewState& v = session_.view;
    // The position is relative to the first cell, and the date only names the month on show. 0
    // means no day was hit, and the press then changes nothing.
    const int day = LogCalendarDayAt(at.x(), at.y(), QDate(v.shownYear, v.shownMonth, 1));
    if (day == 0) return;
    v.shownDay = day;
    // ShowDayLog reads the day back from this label, so it has to be written before that call and
    // in the same layout as in showEvent.
    DatumLabel->setText(QString::asprintf("%02i.%02i.%4i", day, v.shownMonth, v.shownYear));
    SelectedDay = day;
    SelectedMonth = v.shownMonth;
    SelectedYear = v.shownYear;
    ClearEntryEditor();
    LayOutCalendar();
    ShowDayLog();
}

// Turns the calendar by a month or year without choosing a day: the log is emptied, and nothing is
// read until a day is clicked.
void TWebMailProtoForm::Step(CalendarStep step) {
    ViewState& v = session_.view;
    if (!StepLogCalendar(v.shownYear, v.shownMonth, step)) return;
    // Keeps the view's date valid: from 31 March a step back gives 28 or 29 February.
    v.shownDay = std::min(v.shownDay, QDate(v.shownYear, v.shownMonth, 1).daysInMonth());
    DatumLabel->clear();
    LogLines.clear();
    WebMailProtoREdit->clear();
    StaticText9->clear();
    // Must be set before LayOutCalendar, or the new page would mark a day the user did not choose.
    SelectedDay = 99;
    if (step != CalendarStep::YearForward) ClearEntryEditor();
    LayOutCalendar();
}

void TWebMailProtoForm::MonMinusSBtnClick() {
    Step(CalendarStep::MonthBack);
}
void TWebMailProtoForm::MonPlusSBtnClick() {
    Step(CalendarStep::MonthForward);
}
void TWebMailProtoForm::JahrMinusSBtnClick() {
    Step(CalendarStep::YearBack);
}
void TWebMailProtoForm::JahrPlusSBtnClick() {
    Step(CalendarStep::YearForward);
}

// ---- The editor ------------------------------------------------------------------------------

bool TWebMailProtoForm::eventFilter(QObject* watched, QEvent* event) {
    // Waits for the release, because the press has by then put the caret in the clicked line. The
    // event is passed on, so selecting text still works.
    if (event->type() == QEvent::MouseButtonRelease && watched == WebMailProtoREdit->viewport())
        WebMailProtoREditClick();
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == UzvEdit1 || watched == UmvEdit1 || watched == UzbEdit1 || watched == UmbEdit1)) {
        UzvEdit1Click();
        // Swallows the press, so the field itself does not handle it. Any of the four opens the
        // picker for the whole range.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TWebMailProtoForm::ClearEntryEditor() {
    // Emptying is no edit: nothing is looked up.
    for (QLineEdit* e : {EintragDatumZeitEdit, MitarbeiterEdit, TerminTagEdit, NeuLoeEdit, UzvEdit1, UmvEdit1,
                         UzbEdit1, UmbEdit1, BesEdit, ErwBesEdit}) {
        // The date and time fields report changes to ArtCBox1Change, which would look up a
        // half-emptied entry.
        const QSignalBlocker quiet(e);
        e->clear();
    }
    ErwBesMemo->clear();
    ErrLabel->clear();
    // Holds until the end of the method. As the handler does not run, the colour box is reset by
    // hand below.
    const QSignalBlocker quiet(ArtCBox1);
    ArtCBox1->setCurrentIndex(-1);
    SetBackground(FarbeShape1, kSilver);
}

void TWebMailProtoForm::ShowKindColour(int item) {
    // Combo items count from 0 and kinds from 1. No selection, -1, or a kind beyond the colour
    // slots gives silver instead of an index outside KindColour.
    const int kind = item + 1;
    SetBackground(FarbeShape1, item >= 0 && kind <= kKindSlots
                                   ? ToQColor(session_.folderSettings.KindColour[kind - 1])
                                   : kSilver);
}

void TWebMailProtoForm::WebMailProtoREditClick() {
    // Disarmed while the fields are filled one by one: the change handlers return at once, and the
    // single lookup at the end sees the whole entry.
    EditArmed = false;
    ClearEntryEditor();
    const int caretLine = WebMailProtoREdit->textCursor().blockNumber();
    // The entry is read from LogLines at the caret's block number, not from the displayed text.
    Entry = ReadLoggedEntry(LogLines, caretLine);
    if (!Entry) {
        TermSpeichSBtn->setEnabled(false);
        TermLoeschSBtn->setEnabled(false);
        ErrLabel->setText(
            LogLines.isEmpty()
                ? QString()
                : QStringLiteral("Setzen Sie den Cursor in eine T1-,T2- oder T3-Zeile um den Termin zu "
                                 "bearbeiten!"));
        EditArmed = true;
        return;
    }
    const LoggedEntry& e = *Entry;
    // The line just before the entry's first is kept for ApplyLoggedEntryByHand. value() gives an
    // empty string if there is none.
    EntryT0Line = LogLines.value(e.firstLine - 1);
    EintragDatumZeitEdit->setText(e.stamp);
    MitarbeiterEdit->setText(e.employee);
    TerminTagEdit->setText(e.date);
    EntryKindLetter = e.kind.isNull() ? QChar(u'?') : e.kind;
    const int kind = KindNumberOfLetter(e.kind);
    // Kind 3 becomes item 2. A letter without a kind, or a kind the box does not list, selects
    // nothing.
    const int item = kind >= 1 && kind <= ArtCBox1->count() ? kind - 1 : -1;
    ArtCBox1->setCurrentIndex(item);
    // Called directly, since ArtCBox1Change does nothing while disarmed.
    ShowKindColour(item);
    UzvEdit1->setText(e.fromHour);
    UmvEdit1->setText(e.fromMinute);
    UzbEdit1->setText(e.toHour);
    UmbEdit1->setText(e.toMinute);
    // The words matter beyond display: ShowLookup and EditedEntry take the action back from their
    // first letter.
    NeuLoeEdit->setText(e.action == u'L'   ? QStringLiteral("Löschen")
                        : e.action == u'N' ? QStringLiteral("Neu")
                                           : QString());
    BesEdit->setText(e.description);
    ErwBesEdit->setText(e.place);
    ErwBesMemo->setPlainText(e.detail);
    const SystemSettingsState& s = session_.systemSettings;
    ShowLookup(EntryLookupOf(e, true, s.workHoursFrom, s.workHoursTo));
    EditArmed = true;
}

LoggedEntry TWebMailProtoForm::EditedEntry() const {
    // Starts from the entry as read, so that parts the form does not give back, such as its first
    // line and its stamp, are kept. The fields on the form then replace the rest.
    LoggedEntry e = Entry.value_or(LoggedEntry{});
    e.employee = MitarbeiterEdit->text();
    e.date = TerminTagEdit->text();
    // Taken from the letter kept beside the combo box, since the box holds only names.
    e.kind = EntryKindLetter;
    e.fromHour = UzvEdit1->text();
    e.fromMinute = UmvEdit1->text();
    e.toHour = UzbEdit1->text();
    e.toMinute = UmbEdit1->text();
    e.description = BesEdit->text();
    e.place = ErwBesEdit->text();
    e.detail = ErwBesMemo->toPlainText();
    const QString action = NeuLoeEdit->text();
    // The test is needed because an empty text has no first character; a null QChar then stands
    // for no action.
    e.action = action.isEmpty() ? QChar() : action[0];
    return e;
}

void TWebMailProtoForm::ShowLookup(const EntryLookup& lookup) {
    const QChar action = NeuLoeEdit->text().isEmpty() ? QChar() : NeuLoeEdit->text()[0];
    const Outcome<bool> lookedUp = FindInMonthFile(session_, lookup);
    // A refusal is shown, but the method goes on and sets the label and buttons from the value
    // that came with it.
    if (lookedUp.Refused()) (void)ShowRefusal(lookedUp.refusal);
    const bool found = lookedUp.value;
    QPalette pal = ErrLabel->palette();
    pal.setColor(QPalette::WindowText, found ? QColor(Qt::darkGreen) : kDarkRed);
    ErrLabel->setPalette(pal);
    ErrLabel->setText(found ? QStringLiteral("Termin ist in Datenbank vorhanden")
                            : QStringLiteral("Termin ist nicht in Datenbank vorhanden"));
    // A new entry can be saved only while the month file lacks it, and a deletion applied only
    // while the file has it. With any other action both buttons stay as they were.
    if (action == u'N') {
        TermSpeichSBtn->setEnabled(!found);
        TermLoeschSBtn->setEnabled(false);
    } else if (action == u'L') {
        TermSpeichSBtn->setEnabled(false);
        TermLoeschSBtn->setEnabled(found);
    }
}

// Runs for the kind box and for changes of date and time alike, but only once an earlier click in
// the log has armed it.
void TWebMailProtoForm::ArtCBox1Change() {
    if (!EditArmed) return;
    const int item = ArtCBox1->currentIndex();
    // Taken from the box on every change, a change of time included: an entry whose letter
    // selected no item gets '?' here.
    EntryKindLetter = item >= 0 ? KindLetter(item + 1) : QChar(u'?');
    ShowKindColour(item);
    const SystemSettingsState& s = session_.systemSettings;
    ShowLookup(EntryLookupOf(EditedEntry(), false, s.workHoursFrom, s.workHoursTo));
}

void TWebMailProtoForm::UzvEdit1Click() {
    TimeRangePickerState& picker = session_.appointments.timeRangePicker;
    // Has to be set before the picker opens, as the picker is shared and the target says whose
    // times it edits. An empty field counts as 0.
    picker.target = kTimePickerTarget;
    picker.hourFrom = UzvEdit1->text().toInt();
    picker.minuteFrom = UmvEdit1->text().toInt();
    picker.hourTo = UzbEdit1->text().toInt();
    picker.minuteTo = UmbEdit1->text().toInt();
    for (QLineEdit* e : {UzvEdit1, UmvEdit1, UzbEdit1, UmbEdit1}) SetBackground(e, ToQColor(kLightGrey));
    // Puts the picker's lower edge 8 px above the time fields, in screen coordinates.
    const QPoint at = mapToGlobal(QPoint(32, UzvEdit1->y() - TimePickerLayout::kHeight - 8));
    if (timePicker_) (void)timePicker_->ShowAt(at);
    // The grey marks the fields while ShowAt runs, so white returns only after it.
    for (QLineEdit* e : {UzvEdit1, UmvEdit1, UzbEdit1, UmbEdit1}) SetBackground(e, Qt::white);
}

// Serves both buttons. The view's date is saved first and put back after the application, before
// any early return.
void TWebMailProtoForm::TermSpeichSBtnClick() {
    if (!Entry) return;
    const SystemSettingsState& s = session_.systemSettings;
    ViewState& v = session_.view;
    const int shownDay = v.shownDay, shownMonth = v.shownMonth, shownYear = v.shownYear;
    // The date passed is the day of the log, from the Selected fields, not the appointment's own
    // day, which travels inside EditedEntry.
    const ManualApplyResult r = ApplyLoggedEntryByHand(
        session_, EditedEntry(), NeuLoeEdit->text(), ArtCBox1->currentText(),
        QDate(SelectedYear, SelectedMonth, SelectedDay), EntryT0Line, s.workHoursFrom, s.workHoursTo);
    for (const Refusal& refusal : r.refusals) (void)ShowRefusal(refusal);
    // The application moved the planner to the entry's day; the calendar stays where it was.
    v.shownDay = shownDay;
    v.shownMonth = shownMonth;
    v.shownYear = shownYear;
    // With no line due, the log text and the chosen entry stay on screen as they are.
    if (!r.lineDue) return;
    LogLines.clear();
    WebMailProtoREdit->clear();
    // Why the line was not written came with the refusals shown above.
    if (r.logged.result != ManualLineResult::Written) return;
    // The log as it is now, with what the intake added meanwhile.
    Refusal refusal;
    // Needs the Selected fields to still name the log's day. A log that cannot be read leaves an
    // empty list, and the refusal is shown below.
    LogLines = ReadIntakeLog(session_, QDate(SelectedYear, SelectedMonth, SelectedDay), refusal)
                   .value_or(QStringList());
    if (refusal) (void)ShowRefusal(refusal);
    // Puts the caret on the line just written. Moving it by code is no mouse click, so Entry and
    // the editor fields keep their contents for the lookup that follows.
    ShowLines(r.logged.line);
    // The label and buttons tell the entry's state after the application.
    ShowLookup(EntryLookupOf(EditedEntry(), true, s.workHoursFrom, s.workHoursTo));
}

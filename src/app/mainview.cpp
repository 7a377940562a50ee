// The view half of the main window: its backing image, the planner painters
// as the window's operations, and the controls the painters write.
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "app/mainform.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/noticewindowform.h"
#include "core/forms/refusalview.h"
#include "core/mainstate.h"
#include "core/modaldialog.h"
#include "core/noticewindow.h"
#include "core/viewwindows.h"
#include "planner/clickdispatch.h"
#include "planner/daybar.h"
#include "planner/dayview.h"
#include "planner/fonts.h"
#include "planner/forms/plannersurface.h"
#include "planner/forms/quickchoiceform.h"
#include "planner/hover.h"
#include "planner/legend.h"
#include "planner/maintimer.h"
#include "planner/minicalendar.h"
#include "planner/monthview.h"
#include "planner/navigation.h"
#include "planner/plannerstate.h"
#include "planner/tiles.h"
#include "planner/viewcanvas.h"
#include "planner/weekview.h"
#include "printing/forms/monthoverviewform.h"
#include "printing/forms/weekoverviewform.h"
#include "recurring/forms/daydialogform.h"
#include "session/session.h"
#include "staff/forms/departmentcoloursform.h"

namespace {

// Mouse moves and presses on the client area and the main window's own keys
// go to the hover, click and key handlers; the events go on unchanged. A
// double click acts as a press.
class PlannerInputFilter : public QObject {
  public:
    // The client area becomes the parent and deletes the filter. Session, client area and surface
    // are only borrowed and must outlive its use; afterClick may be empty.
    PlannerInputFilter(Session& session, QWidget* clientArea, TPlannerSurface* surface,
                       std::function<void()> afterClick)
        : QObject(clientArea),
          session_(session),
          clientArea_(clientArea),
          surface_(surface),
          afterClick_(std::move(afterClick)) {}

    // One filter object watches both the client area and the window. The mouse branches therefore
    // test watched, while the key and activation branches accept events from either.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool press =
            event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (watched == clientArea_ && press) {
            const auto* e = static_cast<QMouseEvent*>(event);
            // The position is relative to the client area, which is what childAt expects. No child
            // at all, or the planner surface itself, means the press belongs to the planner.
            const QPoint p = e->position().toPoint();
            // Presses that a control let through are not the planner's.
            if (QWidget* child = clientArea_->childAt(p); child && child != surface_) return false;
            // buttons() reports all buttons held at that moment, not just the one that raised the
            // event: a right press while the left is still down sets both flags.
            MouseFlags flags;
            flags.left = e->buttons() & Qt::LeftButton;
            flags.right = e->buttons() & Qt::RightButton;
            flags.middle = e->buttons() & Qt::MiddleButton;
            flags.shift = e->modifiers() & Qt::ShiftModifier;
            flags.ctrl = e->modifiers() & Qt::ControlModifier;
            // The click is handled to its end before the first refusal is shown, and the redraw
            // below waits until the refusals have been gone through.
            for (const Refusal& refused : FormMouseDown(session_, p.x(), p.y(), flags)) ShowRefusal(refused);
            if (afterClick_) afterClick_();
        } else if (watched == clientArea_ && event->type() == QEvent::MouseMove) {
            const auto* e = static_cast<QMouseEvent*>(event);
            const QPoint p = e->position().toPoint();
            const QImage& image = surface_->Image();
            // pixel() needs a coordinate inside the image. A point beyond it, say x 1300 in an
            // image 1280 wide, counts as the grey C0C0C0.
            const QRgb rgb = image.valid(p) ? image.pixel(p) : qRgb(0xC0, 0xC0, 0xC0);
            // The colour is handed over channel by channel, because a QRgb keeps red above green
            // and blue and the handler takes what WinRgb builds.
            TrackMouseOverView(session_, p.x(), p.y(), e->modifiers() & Qt::ShiftModifier,
                               e->modifiers() & Qt::ControlModifier,
                               WinRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)));
            // Read only after the tracking call, so that the cursor follows the hover state of
            // this move and not of the one before.
            clientArea_->setCursor(session_.planner.hover.HandCursor ? Qt::PointingHandCursor
                                                                     : Qt::ArrowCursor);
            SurfaceChanged(session_);
        } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Keys other than Shift and Ctrl are not dropped here; they reach the key handlers as
            // code 0.
            const int code = key == Qt::Key_Shift ? kShiftKey : key == Qt::Key_Control ? kCtrlKey : 0;
            // Must be taken before the key handlers run, since they may change the marker and
            // ShowMarkerChange compares old with new.
            const bool wasVisible = session_.planner.hover.MarkerVisible;
            if (event->type() == QEvent::KeyPress)
                TrackKeyDown(session_, code);
            else
                TrackKeyUp(session_, code);
            ShowMarkerChange(wasVisible);
        } else if (event->type() == QEvent::WindowActivate) {
            // A release while another window had the keys never came here.
            const bool wasVisible = session_.planner.hover.MarkerVisible;
            // Asks the system for the keys held right now. keyboardModifiers() would give the
            // state as of the last event received, which is out of date after a spell in another
            // window.
            const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
            // While either key is still down nothing is released: coming back with Ctrl held
            // leaves the hover state alone.
            if (!(held & (Qt::ShiftModifier | Qt::ControlModifier))) {
                TrackKeyUp(session_, kShiftKey);
                ShowMarkerChange(wasVisible);
            }
        }
        return false;
    }

  private:
    // The marker shows at the key, not at the next mouse move.
    void ShowMarkerChange(bool wasVisible) {
        // Redraws only when the visibility has flipped. A held key repeats its press event, and
        // those repeats cost no redraw once the marker is showing.
        if (session_.planner.hover.MarkerVisible != wasVisible && afterClick_) afterClick_();
    }

    Session& session_;
    QWidget* clientArea_;
    TPlannerSurface* surface_;
    std::function<void()> afterClick_;
};

}  // namespace

// Meant to run once per window. A second run would create another surface and input filter and
// connect the buttons again, so that one click on AbtPlusSBtn would step two departments.
void TMainForm::SetUpPlannerView() {
    Screen().PixelsPerInch = logicalDpiY();
    // Without a screen, BitsPerPixel keeps the value it had.
    if (const QScreen* s = screen()) Screen().BitsPerPixel = s->depth();
    TakeGridFromLayout(session_);

    // The central widget owns the surface. The image size asked for next is capped: a window with
    // no maximum of its own reports 16777215 each way and gets 4000 by 4000, while a maximum of
    // 1280 by 900 is taken as it is.
    PlannerSurface = new TPlannerSurface(session_, centralWidget());
    // The client area gets its size when the window is first laid out; the
    // painters may run before that.
    PlannerSurface->EnsureImageSize(maximumSize().boundedTo(QSize(4000, 4000)));
    PlannerSurface->BindViewCanvas();
    // Created after the surface and under the same parent, so it is stacked above it and can be
    // seen once shown.
    SuchShape = new QFrame(centralWidget());
    SuchShape->setObjectName(QStringLiteral("SuchShape"));
    SuchShape->setGeometry(0, 0, 10, 10);
    SuchShape->setStyleSheet(QStringLiteral("background: red; border: 1px solid black;"));
    SuchShape->hide();
    ConnectNavigationButtons();
    // The date between the step buttons; the day's leading blanks may fall off on the left.
    if (auto* day = findChild<QLabel*>(QStringLiteral("TagPlusMinusSText"))) {
        day->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        day->setContentsMargins(0, 0, 2, 0);
    }
    for (const char* name : {"ZeigMonatSText", "ZeigJahrSText"})
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name))) label->setAlignment(Qt::AlignCenter);
    // The three view commands first switch the mode and then call update(), which only queues the
    // repaint; it therefore runs with the new mode in place.
    SetCommandHandler(QStringLiteral("MenuMonat"), [this] {
        ShowMonthViewMode(session_);
        update();
    });
    SetCommandHandler(QStringLiteral("MenuWoche"), [this] {
        ShowWeekViewMode(session_);
        update();
    });
    SetCommandHandler(QStringLiteral("MenuTag"), [this] {
        ShowDayViewMode(session_);
        update();
    });
    // The callback runs after a planner click and after a key has shown or hidden the marker.
    // Mouse moves do not use it; they only report the surface as changed.
    auto* input = new PlannerInputFilter(session_, centralWidget(), PlannerSurface, [this] {
        SurfaceChanged(session_);
        ShowPlannerState();
        update();
    });
    // Without tracking, Qt delivers moves only while a button is held, and hovering would have no
    // effect.
    centralWidget()->setMouseTracking(true);
    // The client area supplies the mouse events, and the window supplies its keys and its
    // activation.
    centralWidget()->installEventFilter(input);
    installEventFilter(input);
    // The caption is written on the canvas; the label only holds its place.
    if (QWidget* holder = findChild<QWidget*>(QStringLiteral("ZeigTagSText"))) holder->hide();

    struct Button {
        const char* name;
        const char* hint;
        void (TMainForm::*click)();
    };
    const Button buttons[] = {
        {"AbtFarbenSBtn", "Übersicht anzeigen", &TMainForm::AbtFarbenSBtnClick},
        {"AbtPlusSBtn", "Nächste Abteilung anzeigen", &TMainForm::AbtPlusSBtnClick},
        {"AbtMinusSBtn", "Vorige Abteilung anzeigen", &TMainForm::AbtMinusSBtnClick},
        {"FilterPlusSBtn", "Nächsten Filter anzeigen", &TMainForm::FilterPlusSBtnClick},
        {"FilterMinusSBtn", "Vorigen Filter anzeigen", &TMainForm::FilterMinusSBtnClick},
        {"SAbteilungSBtn", "Schnellwahl", &TMainForm::SAbteilungSBtnClick},
        {"SFilterSBtn", "Schnellwahl", &TMainForm::SFilterSBtnClick},
    };
    // A button the layout lacks is skipped and the rest are still connected.
    for (const Button& b : buttons) {
        auto* button = findChild<QToolButton*>(QString::fromLatin1(b.name));
        if (!button) continue;
        // The hints hold umlauts and are read as UTF-8; the object names are plain ASCII, so
        // Latin-1 is enough for them.
        button->setToolTip(QString::fromUtf8(b.hint));
        connect(button, &QToolButton::clicked, this, b.click);
    }
}

// Releases this window from the session's planner surface, planner view, click windows and timer
// calls. It has to run while the window still exists, because each call takes a reference to it.
void TMainForm::TearDownPlannerView() {
    session_.planner.surface.Release(*this);
    session_.views.plannerView.Release(*this);
    session_.planner.clickWindows.Release(*this);
    session_.planner.timerCalls.window.Release(*this);
}

// The date steps are commands (button and menu entry, core/commands.h); the
// paging buttons keep their own enabled state, so they are connected directly.
void TMainForm::ConnectNavigationButtons() {
    // Each entry pairs an object name with a free planner function, so a new step needs only a new
    // line: TagP_SBtn runs ShowNextDay and then queues a repaint.
    const std::pair<const char*, void (*)(PlannerLayer&)> dateSteps[] = {
        {"JahrM_SBtn", ShowPreviousYear}, {"JahrP_SBtn", ShowNextYear},   {"MonatM_SBtn", ShowPreviousMonth},
        {"MonatP_SBtn", ShowNextMonth},   {"TagM_SBtn", ShowPreviousDay}, {"TagP_SBtn", ShowNextDay},
        {"WocM_SBtn", ShowPreviousWeek},  {"WocP_SBtn", ShowNextWeek},    {"HeuteSBtn", ShowToday}};
    // The function pointer is captured by value, because the table and the loop variable are gone
    // by the time a handler runs.
    for (const auto& [name, step] : dateSteps)
        SetCommandHandler(QString::fromLatin1(name), [this, step] {
            step(session_);
            update();
        });
    SetCommandHandler(QStringLiteral("SeiteSText"), [] { ShowNotYetAvailable(); });

    const std::pair<const char*, void (*)(PlannerLayer&)> pageSteps[] = {{"AnfangSBtn", ShowFirstPage},
                                                                         {"LastSBtn", ShowPreviousPage},
                                                                         {"NextSBtn", ShowNextPage},
                                                                         {"EndeSBtn", ShowLastPage},
                                                                         {"TickerSBtn", ToggleTickerStrip}};
    for (const auto& [name, step] : pageSteps) {
        auto* button = findChild<QToolButton*>(QString::fromLatin1(name));
        if (!button) continue;
        connect(button, &QToolButton::clicked, this, [this, step] {
            step(session_);
            update();
        });
    }
}

void TMainForm::PaintDayView() {
    PaintDayViewOnCanvas(session_);
}

void TMainForm::PaintWeekView() {
    PaintWeekViewOnCanvas(session_);
}

// Switches the mode only. Unlike the MenuTag command it queues no repaint of the window itself.
void TMainForm::ShowDayView() {
    ShowDayViewMode(session_);
}

void TMainForm::PaintMonthView() {
    PaintMonthViewOnCanvas(session_);
}

// The surface repaint is merely queued, while the captions and buttons are set at once.
void TMainForm::ShowSurfaceAnew() {
    PlannerSurface->update();
    ShowPlannerState();
}

void TMainForm::ShowDayDialog() {
    if (!maTerminForm()) return;
    {
        // The inner block ties the marker object to the dialog: it exists before ShowModal starts
        // and ends as soon as that returns, even by an exception.
        const ModalDialogShown shown;
        ShowModal(*maTerminForm());
    }
}
// The two overviews do nothing when their form does not exist, and they open without the
// ModalDialogShown object that the day dialog uses.
void TMainForm::ShowMonthOverview() {
    if (monatDruckForm()) ShowModal(*monatDruckForm());
}
void TMainForm::ShowWeekOverview() {
    if (maWocheForm()) ShowModal(*maWocheForm());
}
// Screen coordinates, as in SetCursorPosition, and not the client area coordinates the mouse
// handlers work with.
QPoint TMainForm::CursorPosition() {
    return QCursor::pos();
}
void TMainForm::SetCursorPosition(QPoint p) {
    QCursor::setPos(p);
}
void TMainForm::AskOverwriteQuestion() {
    // The form is set up as a question before ShowNotice is called, so it does not first appear
    // with its old buttons. Without a form the notice is still requested.
    if (TZeigeBotschaftForm* notice = zeigeBotschaftForm()) {
        notice->purpose = NoticePurpose::OverwriteQuestion;
        notice->OKBtn->setText(QStringLiteral("&Ja"));
        notice->AbbruchBtn->show();
    }
    ShowNotice(kOverwriteClipboardQuestion);
}
// The leading :: is needed here and in the five methods below. Inside the class the plain name
// finds the member, which takes no argument, and the call would not compile.
void TMainForm::PaintMiniCalendar() {
    ::PaintMiniCalendar(session_);
}
void TMainForm::UpdateDateCaptions() {
    ::UpdateDateCaptions(session_);
}
void TMainForm::PaintLegend() {
    ::PaintLegend(session_);
}
void TMainForm::BuildGradientBitmaps() {
    ::BuildGradientBitmaps(session_);
}
void TMainForm::BuildButtonBitmaps() {
    ::BuildButtonBitmaps(session_);
}
void TMainForm::BuildWeekHeaderBitmap() {
    ::BuildWeekHeaderBitmap(session_);
}

// Copies one way, from the session's view, status and hover state into the controls, and paints
// nothing on the canvas. Code that changes these values must have this called afterwards, or the
// controls keep showing the old ones.
void TMainForm::ShowPlannerState() {
    const PlannerState& s = session_.planner.view;
    if (auto* page = findChild<QLabel*>(QStringLiteral("SeiteSText"))) {
        // An empty page caption keeps the last text, whereas the date texts further down are
        // written even when empty.
        if (!s.pageCaption.isEmpty()) page->setText(s.pageCaption);
    }
    NextSBtn->setEnabled(session_.main.status.nextPageEnabled);
    EndeSBtn->setEnabled(session_.main.status.lastPageEnabled);
    if (QWidget* panel4 = findChild<QWidget*>(QStringLiteral("Panel4")))
        panel4->setVisible(s.weekStepsVisible);
    // The date texts of the navigation panel, where the layout has them.
    const std::pair<const char*, QString> dateTexts[] = {{"ZeigTagSText", s.dateCaption},
                                                         {"TagPlusMinusSText", s.dayCaption},
                                                         {"ZeigMonatSText", s.monthCaption},
                                                         {"ZeigJahrSText", s.yearCaption}};
    // ZeigTagSText gets its text too, although SetUpPlannerView hid it; setting a text does not
    // bring a hidden label back.
    for (const auto& [name, text] : dateTexts)
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name))) label->setText(text);
    if (FarbeDnDLabel) {
        const HoverState& h = session_.planner.hover;
        FarbeDnDLabel->setText(h.MarkerCaption);
        // QColor::name() yields "#rrggbb", so a marker of red 255, green 128, blue 0 with black
        // text gives "background-color: #ff8000; color: #000000".
        FarbeDnDLabel->setStyleSheet(
            QStringLiteral("background-color: %1; color: %2")
                .arg(ToQColor(h.MarkerColour).name(), ToQColor(h.MarkerFontColour).name()));
        // Set last, so that a marker coming into view already has its new text and colours.
        FarbeDnDLabel->setVisible(h.MarkerVisible);
    }
    if (QWidget* b1 = findChild<QWidget*>(QStringLiteral("B1Label"))) b1->setToolTip(s.previousMonthHint);
    if (QWidget* b2 = findChild<QWidget*>(QStringLiteral("B2Label"))) b2->setToolTip(s.nextMonthHint);
}

// A Refusal tests true when there is something to refuse, and then the form stays closed.
// Otherwise the overview opens read-only, provided the form exists.
void TMainForm::AbtFarbenSBtnClick() {
    if (const Refusal refused = OfferDepartmentColours(session_))
        ShowRefusal(refused);
    else if (abtFarbenForm())
        abtFarbenForm()->ShowFor(ColourOverview::ReadOnly);
}
// The flag gives the direction, true for the next and false for the previous one. The result goes
// to ShowRefusal untested, so that function also receives the empty refusal of a step that
// succeeded. The filter buttons work the same way.
void TMainForm::AbtPlusSBtnClick() {
    ShowRefusal(StepDepartment(session_, true));
}
void TMainForm::AbtMinusSBtnClick() {
    ShowRefusal(StepDepartment(session_, false));
}
void TMainForm::FilterPlusSBtnClick() {
    ShowRefusal(StepFilter(session_, true));
}
void TMainForm::FilterMinusSBtnClick() {
    ShowRefusal(StepFilter(session_, false));
}
// The session decides first whether a choice can be offered, and only then does the form open. It
// is given this window's outer rectangle in screen coordinates, title bar included.
void TMainForm::SAbteilungSBtnClick() {
    if (const Refusal refused = OfferQuickChoice(session_, QuickChoiceKind::Departments))
        ShowRefusal(refused);
    else if (filterWahlForm())
        filterWahlForm()->ShowFor(QuickChoiceKind::Departments, frameGeometry());
}
// Shares the form with the department choice; the kind passed to ShowFor must match the one just
// offered.
void TMainForm::SFilterSBtnClick() {
    if (const Refusal refused = OfferQuickChoice(session_, QuickChoiceKind::NamedFilters))
        ShowRefusal(refused);
    else if (filterWahlForm())
        filterWahlForm()->ShowFor(QuickChoiceKind::NamedFilters, frameGeometry());
}

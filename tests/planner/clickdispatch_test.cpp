/*
 * Sends mouse presses at pixel positions of the real main window and checks what the click
 * dispatch makes of them. The fixture opens the window on a prepared data folder, then connects
 * DispatchLog in place of the receivers for actions, overview windows and the contact card, so
 * most calls end as one text line in log. A test shows a view, hovers where the dispatch needs hit
 * data, presses, and compares log, messages and session state. The session is shared by the
 * window, the dispatch and the log, so the log has to be connected after the window's own upward
 * calls.
 */
#include "planner/clickdispatch.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <tuple>

#include "app/mainform.h"
#include "app/wiring.h"
#include "appointments/appointmentclipboard.h"
#include "appointments/dayeditgates.h"
#include "appointments/daystore.h"
#include "appointments/monthfile.h"
#include "core/datafolderchoice.h"
#include "core/eventlogswitches.h"
#include "core/filestore.h"
#include "core/forms/messagewindow.h"
#include "core/forms/modal.h"
#include "core/forms/noticewindowform.h"
#include "core/forms/storetelling.h"
#include "core/mainlayout.h"
#include "core/noticewindow.h"
#include "core/viewdate.h"
#include "core/workstationstate.h"
#include "planner/daybar.h"
#include "planner/forms/plannersurface.h"
#include "planner/hover.h"
#include "planner/navigation.h"
#include "plannerfixture.h"
#include "platform/registry.h"
#include "session/session.h"
#include "support/testtime.h"
#include "support/upwardfakes.h"
#include "vacation/vacationaccounts.h"

namespace {

// The fake cut returns this text and the tests look for the same text among the messages, which
// shows that a refusal passes through the dispatch unchanged.
const QString kCutRefused = QStringLiteral("Dieser Termin kann nicht ausgeschnitten werden");

// Declared ahead because DispatchLog keeps a reference to the fixture. The methods that use its
// members are defined below the fixture, where the type is complete.
class ClickDispatch;

// The actions and windows the dispatch calls, as entries in the fixture's log;
// the overwrite question still readies the main window's notice.
class DispatchLog : public ClickActions, public ClickWindows, public ContactCardWindow {
  public:
    explicit DispatchLog(ClickDispatch& test) : test_(test) {}
    ~DispatchLog() override { Release(); }
    // Keeps the session as well as connecting, because the window calls such as ShowDayDialog()
    // get no session argument and read it through session_.
    void ConnectTo(PlannerLayer& session) {
        session_ = &session;
        session.planner.clickActions.Connect(*this);
        session.planner.clickWindows.Connect(*this);
        session.planner.contactCard.Connect(*this);
    }
    void Release() {
        // Without a ConnectTo() there is nothing to release, as when an assertion ends SetUp()
        // early. The pointer stays set afterwards, so after TearDown() the destructor runs the
        // three releases once more.
        if (!session_) return;
        session_->planner.clickActions.Release(*this);
        session_->planner.clickWindows.Release(*this);
        session_->planner.contactCard.Release(*this);
    }

    std::vector<Refusal> QuickFullDayEntry(PlannerLayer&) override;
    std::vector<Refusal> ToggleSickDay(PlannerLayer&) override;
    std::vector<Refusal> PasteClipboardAppointment(PlannerLayer&, PasteMode mode) override;
    Refusal CutSelectedAppointment(PlannerLayer&) override;
    void ShowDayDialog() override;
    void ShowMonthOverview() override;
    void ShowWeekOverview() override;
    // A fixed position that the neighbour month test finds again as "zeiger 7,9", proof that the
    // dispatch read the pointer before the action and put it back afterwards.
    QPoint CursorPosition() override { return QPoint(7, 9); }
    void SetCursorPosition(QPoint p) override;
    void AskOverwriteQuestion() override;
    void ShowContactCard(const ContactCard& card) override;

  private:
    ClickDispatch& test_;
    // Null until ConnectTo(). The window methods use it unchecked, which holds because they are
    // reached only through the connections made there.
    PlannerLayer* session_ = nullptr;
};

// The fixture's main window, opened on its data folder; every press goes
// through the window's client area. The actions and windows the dispatch
// calls are replaced by entries in a log.
class ClickDispatch : public PlannerTest {
  protected:
    std::unique_ptr<TMainForm> mainWindow;
    // Gets the fixture while that is still being built, so its constructor may only store the
    // reference. It is declared after mainWindow and is therefore destroyed before it.
    DispatchLog dispatchLog{*this};
    void SetUp() override {
        PlannerTest::SetUp();
        ASSERT_EQ(CreateDefaultFiles(session(), dataFolder), 1);
        LoadFixture();
        StringList config = KindSettings();
        config.Add(QStringLiteral("dbversion=13081"));
        WriteDataFile("dvconfig.vld", config.Lines());
        Registry(Registry::Key::Velorin).WriteString("directory", dataFolder.chopped(1));
        // Starts from default settings with the days of neighbour months switched off in the month
        // and week views. NeighbourMonthDays turns them on through the view's own fields.
        session().workstation = WorkstationSettings{};
        session().workstation.monthShowsPreviousMonthDays = session().workstation.monthShowsNextMonthDays =
            session().workstation.weekShowsPreviousMonthDays = session().workstation.weekShowsNextMonthDays =
                false;
        mainWindow = std::make_unique<TMainForm>(session());
        // Has to run before dispatchLog.ConnectTo(), otherwise the log would not be the last to
        // connect and the window's own receivers could answer the presses.
        ConnectUpwardCalls(session(), *mainWindow);
        // The rows are the fixture's: the employee units' poll steps stay out.
        session().pollCalls.staffSteps.Disconnect();
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get(), TestWait(5000)));
        // A strip height above zero makes the ticker visible, and the empty ticker and hover
        // records make sure that hit data comes from the test's own hover.
        session().windowLayout.tickerHeight = 76;
        session().planner.ticker = TickerState{};
        session().planner.hover = HoverState{};
        session().workstation.workstationEmployee = QStringLiteral("BRAUN");

        dispatchLog.ConnectTo(session());
    }
    // The window goes first, while the session it was built on still exists. The settings that
    // single tests change, cloud mode and strip height, are put back afterwards.
    void TearDown() override {
        mainWindow.reset();
        dispatchLog.Release();
        session().folderSettings.cloudMode = false;
        session().windowLayout.tickerHeight = 0;
        messages.Clear();
        PlannerTest::TearDown();
    }

    // Reads the session at the moment of the call, so the line shows the day, employee and row the
    // action would work on. "voll 20240305MAYER 25 0" is the action, the day key, the clicked row
    // offset 25 and the edge day context 0.
    void Log(const char* what) {
        log << QStringLiteral("%1 %2 %3 %4")
                   .arg(QLatin1String(what),
                        DayKey(session().view.shownYear, session().view.shownMonth, session().view.shownDay,
                               session().view.currentEmployeeKey))
                   .arg(session().planner.view.ClickedRowOffset)
                   .arg(session().planner.view.EdgeDayContext);
    }

    // The numbers 0, 1 and 2 for day, month and week equal the values of viewMode, which the tests
    // compare directly. The month is always March 2024, and pending events are handled before a
    // press so that the view is laid out.
    void Show(int view, int day) {
        ShowMonth(2024, 3, day);
        if (view == 0) ShowDayViewMode(session());
        if (view == 1) ShowMonthViewMode(session());
        if (view == 2) ShowWeekViewMode(session());
        QCoreApplication::processEvents();
    }

    // A press at p of the client area; "L", "R", "M", "S" (Shift) and "C" (Ctrl) in flags.
    void Press(QPoint p, const QString& flags) {
        Qt::MouseButtons buttons;
        if (flags.contains(u'L')) buttons |= Qt::LeftButton;
        if (flags.contains(u'R')) buttons |= Qt::RightButton;
        if (flags.contains(u'M')) buttons |= Qt::MiddleButton;
        Qt::KeyboardModifiers modifiers;
        if (flags.contains(u'S')) modifiers |= Qt::ShiftModifier;
        if (flags.contains(u'C')) modifiers |= Qt::ControlModifier;
        QWidget* area = mainWindow->centralWidget();
        // mouseClick() sends a press and a release of a single button. A combination such as "LR"
        // cannot be sent that way, so the event is built by hand with right as the pressed button
        // and both in the button state. Flags without a button letter would also end up there, as
        // a right press with no button held.
        if (buttons == Qt::LeftButton || buttons == Qt::RightButton || buttons == Qt::MiddleButton) {
            QTest::mouseClick(area, Qt::MouseButton(int(buttons)), modifiers, p);
        } else {  // the right button pressed while the left one is held
            QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), QPointF(area->mapToGlobal(p)),
                          Qt::RightButton, buttons, modifiers);
            QApplication::sendEvent(area, &e);
        }
    }
    // Hovers p first, as the pointer does on its way to a press.
    void HoverAndPress(QPoint p, const QString& flags) {
        // The hover fills the ticker's record and hit data, from which a copy or cut learns which
        // appointment lies under the pointer.
        TrackMouseOverView(session(), p.x(), p.y(), false, false, 0xFFFFFF);
        Press(p, flags);
    }

    QStringList Lines(const QString& name) {
        StringList list;
        LoadDataFile(session(), DataPath(name), list);
        return list.Lines();
    }
    int x0() { return DayAreaLeft(session()); }
    // Rows count from 0, and in the fixture row 0 is Mayer, row 1 Braun and row 2 Koch.
    int Yr(int r) { return RowBaseLine(session(), r); }
    // Positions count from 1, so position 1 starts at x0(). With the 1st at position 5, as in
    // March 2024, the 5th is at position 9, eight cell widths to the right.
    int MonthColumnLeft(int position) {
        return x0() + (position - 1) * session().planner.geometry.MonthCellWidth;
    }

    QStringList log;
    // Decides whether the fake cut succeeds. Tests that set it to false expect kCutRefused as a
    // message.
    bool cutResult = true;
    friend class DispatchLog;
};

// The empty list tells the dispatch that nothing was refused, so an action logged this way leaves
// no message.
std::vector<Refusal> DispatchLog::QuickFullDayEntry(PlannerLayer&) {
    test_.Log("voll");
    return {};
}
std::vector<Refusal> DispatchLog::ToggleSickDay(PlannerLayer&) {
    test_.Log("krank");
    return {};
}
std::vector<Refusal> DispatchLog::PasteClipboardAppointment(PlannerLayer&, PasteMode mode) {
    // Insert is logged as "einf" and every other mode as "entf". The second one appears after a
    // successful cut with Shift and the left button.
    test_.Log(mode == PasteMode::Insert ? "einf" : "entf");
    return {};
}
// Logs the description keys and the day entry key that the dispatch has set up by then, so the
// line shows which item on which employee-day was chosen. The entry is written before the result
// is decided, so a refused cut is logged too.
Refusal DispatchLog::CutSelectedAppointment(PlannerLayer& session) {
    test_.log << "kopie " + session.appointments.dayEditGates.DayDescriptionKeys.Lines().join(u'|') + u' ' +
                     session.appointments.dayStore.dayEntryKey;
    if (test_.cutResult) return {};
    return Refusal::Stated(kCutRefused);
}
void DispatchLog::ShowDayDialog() {
    // NoModalDialogOpen() is printed as a number. The expected "modal=0" therefore means that a
    // modal dialog already counts as open while the day dialog is being shown.
    test_.log << QStringLiteral("dialog %1 %2 modal=%3 ctx=%4")
                     .arg(session_->appointments.dayEditGates.shownDayCaption,
                          session_->view.currentEmployeeKey)
                     .arg(NoModalDialogOpen())
                     .arg(session_->planner.view.EdgeDayContext);
}
void DispatchLog::ShowMonthOverview() {
    test_.log << "monat " + session_->view.currentEmployeeKey;
}
void DispatchLog::ShowWeekOverview() {
    // Takes the employee from the week overview's own record, not from the view as the month
    // overview does, so it also checks that the dispatch filled that record before the call.
    test_.log << "woche " + session_->planner.weekOverview.EmployeeKey;
}
void DispatchLog::SetCursorPosition(QPoint p) {
    test_.log << QStringLiteral("zeiger %1,%2").arg(p.x()).arg(p.y());
}
void DispatchLog::AskOverwriteQuestion() {
    // The one call that is passed on to the real window, because the question test reads the text
    // and presses the buttons of the real notice form.
    test_.mainWindow->AskOverwriteQuestion();
}
void DispatchLog::ShowContactCard(const ContactCard& card) {
    test_.log << "karte " + card.employeeKey;
}

// The line CutSelectedAppointment() logs for Mayer's appointment from 09:00 to 11:00 on 5 March:
// the item, a space and the day entry key.
const QString kCut = QStringLiteral("kopie 09001100TEKundentermin 20240305MAYER");

}  // namespace

// Every gesture on Mayer's 5 March, over the customer appointment, in the
// three views: the five tests run one after the other.
TEST_F(ClickDispatch, GesturesOnADayCell) {
    struct Gesture {
        const char* flags;
        QStringList expected;  // "dialog" stands for the view's dialog line
        bool overwriteAllowed;
    };
    const QString full = QStringLiteral("voll 20240305MAYER 25 0");
    // Each row gives the buttons, the expected log and the state of clipboardOverwriteAllowed
    // afterwards. Shift with left copies first and removes second. Shift with right, or Shift and
    // Ctrl with left, copies only. The three gestures that copy leave the flag false, so a later
    // copy would have to ask. Right pressed with left held runs both buttons' actions, left first.
    const Gesture gestures[] = {
        {"L", {"dialog"}, true},
        {"R", {full}, true},
        {"M", {"krank 20240305MAYER 25 0"}, true},
        {"CL", {"einf 20240305MAYER 25 0"}, true},
        {"SL", {kCut, "entf 20240305MAYER 25 0"}, false},
        {"SR", {kCut}, false},
        {"SCL", {kCut}, false},
        {"LR", {"dialog", full}, true},
    };
    for (int view : {0, 1, 2}) {
        Show(view, 5);
        QPoint at;
        if (view == 1) {
            // The morning half of the lowest band.
            at = QPoint(MonthColumnLeft(session().planner.geometry.MonthFirstDayPosition + 4) + 2,
                        Yr(0) - 4 + 17);
        } else {
            // The span is used as an x of the client area in the day view, but counts from the
            // column's left edge in the week view, hence the different offsets.
            const int cellLeft =
                view == 0 ? 0 : x0() + session().planner.geometry.WeekDayColumnWidth - 1;  // Tuesday
            TrackMouseOverView(session(), x0() + session().planner.geometry.WeekDayColumnWidth + 20,
                               Yr(0) + 5, false, false, 0xFFFFFF);
            // Valid only after the hover above. The first span belongs to the customer
            // appointment, and its middle keeps the press clear of both ends.
            const auto span = session().planner.tickerHits.ItemSpans[0];
            at = QPoint(cellLeft + (span.first + span.second) / 2, Yr(0) + 5);
        }
        // The same caption from every view.
        const QString dialog = QStringLiteral("dialog Dienstag, 05.03.2024 MAYER modal=0 ctx=0");
        for (const Gesture& g : gestures) {
            SCOPED_TRACE(std::to_string(view) + " " + g.flags);
            log.clear();
            // Set before each gesture, so no overwrite question interrupts the press and a false
            // value afterwards can only come from that gesture.
            session().appointments.clipboardOverwriteAllowed = true;
            HoverAndPress(at, QString::fromLatin1(g.flags));
            QStringList expected = g.expected;
            // The pattern is anchored at both ends, so only the bare word "dialog" is replaced and
            // the other expected lines stay as written.
            expected.replaceInStrings(QRegularExpression("^dialog$"), dialog);
            EXPECT_EQ(log, expected);
            EXPECT_EQ(session().appointments.clipboardOverwriteAllowed, g.overwriteAllowed);
            EXPECT_EQ(session().view.shownDay, 5);
            EXPECT_EQ(int(session().view.viewMode), view);
        }
    }
    // Covers all 24 presses, eight gestures in three views: none of them may have told the user
    // anything.
    EXPECT_EQ(messages.Texts(), QStringList());
}

// A month cell of 20 pixels: five bands of 4, the right half from half - 1 on.
TEST_F(ClickDispatch, MonthCellSlotsAndGapsKeepTheDay) {
    Show(1, 5);
    const int left = MonthColumnLeft(session().planner.geometry.MonthFirstDayPosition + 4),
              half = session().planner.geometry.MonthCellWidth / 2;
    TrackMouseOverView(session(), left + 2, Yr(0) + 5, false, false, 0xFFFFFF);
    // Written after the hover, which fills the hits. Index 2 is the third band, hit 9 pixels down
    // since 9 / 4 = 2, with item 0 in its left half and item 1 in its right half.
    session().planner.tickerHits.HalfDayItems[2] = {0, 1};
    for (const auto& [dx, item] :
         {std::pair{half - 1, "13001600TI~Arzt"}, std::pair{half - 2, "09001100TEKundentermin"}}) {
        log.clear();
        // A successful copy sets this to false, so without the reset the second press would bring
        // up the overwrite question.
        session().appointments.clipboardOverwriteAllowed = true;
        Press(QPoint(left + dx, Yr(0) - 4 + 9), "SR");
        EXPECT_EQ(log, QStringList{QStringLiteral("kopie %1 20240305MAYER").arg(QLatin1String(item))});
    }
    // A slot without an item.
    log.clear();
    // One pixel down is the first band, whose left half holds no item. The dispatch answers with a
    // message and does not call the cut at all.
    Press(QPoint(left + 2, Yr(0) - 4 + 1), "SR");
    EXPECT_EQ(log, QStringList());
    EXPECT_EQ(messages.Texts(), QStringList{kNoAppointmentHere});
    messages.Clear();

    // The pixel left of the 1st and the gap at a week column's end keep the day shown before.
    Show(1, 12);
    log.clear();
    // No day lies under this pixel, so 12 March stays, but the row still counts: the dialog opens
    // for Braun, whose row was pressed.
    Press(QPoint(MonthColumnLeft(session().planner.geometry.MonthFirstDayPosition) - 1, Yr(1) + 5), "L");
    EXPECT_EQ(log, QStringList{"dialog Dienstag, 12.03.2024 BRAUN modal=0 ctx=0"});
    Show(2, 7);
    log.clear();
    // Two column widths less 3 pixels is the end of Tuesday's column. The dialog still names
    // Thursday the 7th, the day shown before, and not Tuesday.
    Press(QPoint(x0() + 2 * session().planner.geometry.WeekDayColumnWidth - 3, Yr(1) + 5), "L");
    EXPECT_EQ(log, QStringList{"dialog Donnerstag, 07.03.2024 BRAUN modal=0 ctx=0"});
}

// With the strip hidden the ticker's record still names the employee-day it
// was made for; a copy elsewhere finds nothing.
TEST_F(ClickDispatch, CopyWithHiddenStripUsesOnlyTheRecordOfTheClickedDay) {
    Show(1, 5);
    // With the 1st at the first day position, 4 further on is the 5th, and 6 further on, used for
    // Koch below, is the 7th.
    const QPoint mayer(MonthColumnLeft(session().planner.geometry.MonthFirstDayPosition + 4) + 2,
                       Yr(0) - 4 + 17);
    TrackMouseOverView(session(), mayer.x(), mayer.y(), false, false, 0xFFFFFF);
    session().windowLayout.tickerHeight = 0;
    // Koch's 7 March, hovered without a strip: the record stays Mayer's 5 March.
    const QPoint koch(MonthColumnLeft(session().planner.geometry.MonthFirstDayPosition + 6) + 2,
                      Yr(2) - 4 + 17);
    HoverAndPress(koch, "SR");
    EXPECT_EQ(log, QStringList());
    EXPECT_EQ(messages.Texts(), QStringList{kNoAppointmentHere});
    messages.Clear();
    // The record was not replaced by the hover over Koch, so it fits the clicked day again and the
    // copy finds its appointment.
    HoverAndPress(mayer, "SR");
    EXPECT_EQ(log, QStringList{kCut});
}

// The overwrite question in the notice window; a refused copy keeps the clipboard's state.
TEST_F(ClickDispatch, OverwriteQuestionAndRefusedCopy) {
    // The connections from SetUp() are repeated in the same order once the owned forms exist, with
    // the log last so that it receives the calls again.
    mainWindow->CreateOwnedForms();
    ConnectUpwardCalls(session(), *mainWindow);
    // The rows are the fixture's: the employee units' poll steps stay out.
    session().pollCalls.staffSteps.Disconnect();
    dispatchLog.ConnectTo(session());
    ScriptedMessageWindow window;
    // Puts each notice into the real form, so that the hook below can read the question from its
    // label.
    window.onNotice = [this](const QString& text) { mainWindow->zeigeBotschaftForm()->ShowText(text); };
    // A filled clipboard together with clipboardOverwriteAllowed set to false is what makes the
    // dispatch ask.
    session().appointments.clipboard.AppointmentClipboardEntry =
        QStringLiteral("S10001100Vorher");  // not yet pasted
    Show(0, 5);
    TrackMouseOverView(session(), x0() + 20, Yr(0) + 5, false, false, 0xFFFFFF);
    const auto span = session().planner.tickerHits.ItemSpans[0];
    const QPoint at((span.first + span.second) / 2, Yr(0) + 5);
    struct Case {
        const char* answer;
        bool cutResult;
        QStringList expected;
        bool overwriteAllowed;
    };
    // The answer no leaves the log empty. Yes copies and then removes. Yes with a refused copy
    // stops before the removal, so the appointment stays where it is.
    const Case cases[] = {{"nein", true, {}, false},
                          {"ja", true, {kCut, "entf 20240305MAYER 25 0"}, false},
                          {"ja", false, {kCut}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        log.clear();
        cutResult = c.cutResult;
        session().appointments.clipboardOverwriteAllowed = false;
        messages.Clear();
        QString asked;
        // Runs while the question is open: it notes the text, then clicks yes or no to close the
        // dialog, without which the press would not return. It is made anew for each case because
        // it refers to that case's variables.
        ScopedModalHook hook([&](QDialog&) {
            asked = mainWindow->zeigeBotschaftForm()->BotschaftLabel->text();
            EXPECT_EQ(mainWindow->zeigeBotschaftForm()->OKBtn->text(), QStringLiteral("&Ja"));
            (std::string(c.answer) == "ja" ? mainWindow->zeigeBotschaftForm()->OKBtn
                                           : mainWindow->zeigeBotschaftForm()->AbbruchBtn)
                ->click();
        });
        Press(at, "SL");
        // The variable stays empty if no dialog came up, so this also proves that the question was
        // asked.
        EXPECT_EQ(asked, kOverwriteClipboardQuestion);
        // A refused cut is told after the press.
        EXPECT_EQ(messages.Texts(), c.cutResult ? QStringList() : QStringList{kCutRefused});
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(session().appointments.clipboardOverwriteAllowed, c.overwriteAllowed);
    }
    // No question with the safety switch; a refused copy into an empty clipboard leaves it marked empty.
    session().workstation.noCopyCutQuestion = true;
    session().appointments.clipboardOverwriteAllowed = false;
    log.clear();
    Press(at, "SR");
    EXPECT_EQ(log, QStringList{kCut});
    cutResult = false;
    session().appointments.clipboardOverwriteAllowed = true;
    messages.Clear();
    Press(at, "SR");
    EXPECT_TRUE(session().appointments.clipboardOverwriteAllowed);
    EXPECT_EQ(messages.Texts(), QStringList{kCutRefused});
}

// Mini calendar, legend and the name field's parts.
TEST_F(ClickDispatch, MiniCalendarLegendAndNameField) {
    // The week number of row 5 only where the month has a sixth row; a February of four rows has no fifth.
    struct Week {
        int year, month, row;
        int day, view;  // afterwards
    };
    // March 2024 starts on a Friday and fills five rows, so row 5, counted from 0, changes
    // nothing. September 2024 starts on a Sunday and its sixth row begins with Monday the 30th.
    // February 2021 fills exactly four rows, so row 4 is empty. Row 2 of March begins with Monday
    // the 11th.
    for (const Week& w : {Week{2024, 3, 5, 12, 1}, Week{2024, 9, 5, 30, 2}, Week{2021, 2, 4, 12, 1},
                          Week{2024, 3, 2, 11, 2}}) {
        SCOPED_TRACE(w.month);
        Show(1, 12);
        session().view.shownYear = w.year;
        session().view.shownMonth = w.month;
        // Year and month were written directly into the view, so the layout has to be computed
        // again before the press is matched against the calendar's rows.
        ComputeMonthLayout(session(), DateCaptions::Keep);
        Press(QPoint(session().windowLayout.miniCalendarLeft - 20,
                     session().windowLayout.miniCalendarTop + w.row * MiniCalendarCellHeight + 10),
              "L");
        EXPECT_EQ(session().view.shownDay, w.day);
        EXPECT_EQ(int(session().view.viewMode), w.view);
    }
    Show(1, 12);
    // Row 2 runs from Monday the 11th, and column 3, counted from 0, makes it Thursday the 14th.
    Press(QPoint(session().windowLayout.miniCalendarLeft + 3 * MiniCalendarCellWidth + 5,
                 session().windowLayout.miniCalendarTop + 2 * MiniCalendarCellHeight + 5),
          "R");
    EXPECT_EQ(session().view.viewMode, ViewMode::Day);
    EXPECT_EQ(session().view.shownDay, 14);  // the 1st is a Friday

    const QPoint q = LegendGroupOrigin(session(), 4);
    // Drawing goes to the recorder for this loop so that the marker's position can be read back.
    // BindViewCanvas() ends this before the name field is tested.
    session().planner.canvas.SetBackend(&recording);
    // The three marker positions lie 16 pixels apart, at 8, 24 and 40. A press 16 pixels down
    // still counts as the first entry and one 20 pixels down as the second.
    for (const auto& [dy, kind, offset] :
         {std::tuple{5, "G", 8}, std::tuple{16, "G", 8}, std::tuple{20, "U", 24}, std::tuple{40, "K", 40},
          std::tuple{50, "K", 40}}) {
        recording.ops.clear();
        Press(QPoint(q.x() + 60, q.y() + dy), "L");
        EXPECT_EQ(session().planner.view.QuickEntryKind, QLatin1String(kind)) << dy;
        EXPECT_EQ(session().planner.view.QuickKindMarkerOffset, offset);
        const QVector<DrawOp> ellipses = OpsOf(DrawKind::Ellipse);
        ASSERT_EQ(ellipses.size(), 1);
        // Both rectangles are made 4 by 4, so this compares the upper left corner only.
        EXPECT_EQ(QRect(ellipses[0].x1, ellipses[0].y1, 4, 4), QRect(q.x() + 28, q.y() + offset, 4, 4));
    }
    mainWindow->PlannerSurface->BindViewCanvas();

    struct Part {
        int dx;
        const char* flags;
        int row;
        QStringList expected;
    };
    // The distance from the grid's left edge selects the part and the button selects the action.
    // Ctrl at the name and a press at 160 do nothing.
    const Part parts[] = {
        {20, "L", 0, {"monat MAYER"}},
        {20, "SL", 0, {"monat MAYER"}},
        {20, "CL", 0, {}},
        {20, "R", 2, {"urlaub KOCH"}},
        {20, "LR", 2, {"monat KOCH", "urlaub KOCH"}},
        {80, "M", 1, {"woche BRAUN"}},
        {130, "SR", 1, {"karte BRAUN"}},
        {160, "L", 1, {}},
    };
    for (int view : {0, 1, 2}) {
        Show(view, 12);
        for (const Part& p : parts) {
            SCOPED_TRACE(std::to_string(view) + " " + p.flags + " " + std::to_string(p.dx));
            log.clear();
            messages.Clear();
            Press(QPoint(session().windowLayout.gridLeft + p.dx, Yr(p.row) + 5),
                  QString::fromLatin1(p.flags));
            // The vacation summary has no entry of its own in the log, so it is recognised by its
            // message. It is added after the press, which is why it always stands last in the
            // expected lists.
            for (const RecordedMessage& m : messages.Shown())  // the vacation account's summary
                if (m.kind == -1 && m.text.contains(QStringLiteral("Resturlaub")))
                    log << "urlaub " + session().vacation.accounts.VacationEmployeeKey;
            EXPECT_EQ(log, p.expected);
            EXPECT_EQ(int(session().view.viewMode), view);
        }
    }
    EXPECT_EQ(session().planner.weekOverview.MonthCaption.trimmed(), QStringLiteral("März 2024"));

    // Until the overview windows exist the user is told so.
    session().planner.clickWindows.Disconnect();
    messages.Clear();
    Press(QPoint(session().windowLayout.gridLeft + 20, Yr(0) + 5), QStringLiteral("L"));
    EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(kNotYetAvailable)});
}

// The windows installed at start-up still open after another folder was opened.
TEST_F(ClickDispatch, WindowsStayInstalledAcrossAFolderChange) {
    // The log is deliberately not connected again. The lines below can only appear if the
    // connections outlast the fresh session.
    StartFreshSession(session());
    Show(1, 12);
    Press(QPoint(session().windowLayout.gridLeft + 20, Yr(0) + 5), "L");
    Press(QPoint(session().windowLayout.gridLeft + 130, Yr(1) + 5), "SR");
    EXPECT_EQ(log, (QStringList{"monat MAYER", "karte BRAUN"}));
}

// The presence lamp writes dvanwe.vld under its lock; cloud mode and a held lock refuse.
TEST_F(ClickDispatch, PresenceLamp) {
    Show(1, 12);
    // The lamp lies left of the grid, 6 pixels before its edge, and row 2 is Koch's.
    const QPoint koch(session().windowLayout.gridLeft - 6, Yr(2) + 4);
    Press(koch, "L");
    EXPECT_EQ(Lines("dvanwe.vld"), (QStringList{"MAYER=in", "KOCH=in"}));
    EXPECT_EQ(mainWindow->PlannerSurface->Image().pixel(session().windowLayout.gridLeft - 6, Yr(2) + 5),
              qRgb(0, 0xFF, 0));
    // The right button takes Koch's line out again and leaves Mayer's. The lock file must be gone
    // afterwards, or the next write would be refused.
    Press(koch, "R");
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList{"MAYER=in"});
    EXPECT_FALSE(QFile::exists(DataPath("~dvanwe.vld")));

    // An existing lock file stands for a lock held elsewhere. The refused press leaves it in
    // place, so the test removes it itself.
    WriteDataFile("~dvanwe.vld", {});
    Press(koch, "L");
    EXPECT_EQ(messages.Texts(), QStringList{"Datei ist momentan gesperrt ! ( ~dvanwe.vld )"});
    QFile::remove(DataPath("~dvanwe.vld"));
    messages.Clear();

    session().folderSettings.cloudMode = true;
    Press(koch, "L");
    EXPECT_EQ(messages.Texts(), QStringList{NoSyncNotice().text});
    // Neither refused press may have changed the file, so it still holds what the right click
    // left.
    EXPECT_EQ(Lines("dvanwe.vld"), QStringList{"MAYER=in"});
}

// Days of the neighbour months: the header shows the day in the day view, a
// cell acts on that day and comes back with the same month, day and pointer.
TEST_F(ClickDispatch, NeighbourMonthDays) {
    // Set before Show(), because the month layout made there decides whether the February days get
    // columns.
    session().view.showPreviousMonthDays = 1;
    Show(1, 5);
    const int p =
        session().planner.geometry.MonthFirstDayPosition;  // 5: the 26th to 29 February stand before the 1st
    // Positions 1 to 4 hold 26 to 29 February, so position 2 is the 27th.
    const QPoint cell(MonthColumnLeft(2) + 3, Yr(0) + 5);
    struct Case {
        const char* flags;
        QStringList expected;
    };
    // The edge day context is 1 while the action runs on the February day and is checked to be 0
    // afterwards, when March, the 5th and the month view are back.
    for (const Case& c : {Case{"L", {"dialog Dienstag, 27.02.2024 MAYER modal=0 ctx=1", "zeiger 7,9"}},
                          Case{"R", {"voll 20240227MAYER 25 1", "zeiger 7,9"}}}) {
        log.clear();
        Press(cell, QString::fromLatin1(c.flags));
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(session().view.shownMonth, 3);
        EXPECT_EQ(session().view.shownDay, 5);
        EXPECT_EQ(session().view.viewMode, ViewMode::Month);
        EXPECT_EQ(session().planner.view.EdgeDayContext, 0);
    }
    // Position 4 is 29 February. Unlike a cell, the header moves the view there for good.
    Press(QPoint(MonthColumnLeft(p - 1) + 3, session().planner.geometry.MonthFrameTop + 5), "L");
    EXPECT_EQ(session().view.viewMode, ViewMode::Day);
    EXPECT_EQ(session().view.shownMonth, 2);
    EXPECT_EQ(session().view.shownDay, 29);

    // The week numbers under the month: a week of the month, and one that starts in April.
    session().view.showNextMonthDays = 1;
    // These columns count from 0. Column 7 is position 8, Monday 4 March, and column 35 is
    // position 36, one past 31 March and so Monday 1 April.
    for (const auto& [column, month, day] : {std::tuple{7, 3, 4}, std::tuple{35, 4, 1}}) {
        Show(1, 5);
        ASSERT_GT(session().planner.geometry.MonthColumnCount, column);
        Press(QPoint(x0() + column * session().planner.geometry.MonthCellWidth + 3,
                     session().planner.geometry.MonthFrameBottom + 5),
              "L");
        EXPECT_EQ(session().view.viewMode, ViewMode::Week);
        EXPECT_EQ(session().view.shownMonth * 100 + session().view.shownDay, month * 100 + day);
    }

    // The week of 1 March shows Monday 26 February before it.
    session().view.weekShowsPreviousMonth = 1;
    Show(2, 1);
    // Kept for comparison: acting on a February day may switch the month for a while, and the
    // week's row has to be the same again afterwards.
    const int weekRow = session().planner.geometry.WeekRow;
    log.clear();
    Press(QPoint(x0() + 20, Yr(1) + 5), "L");
    EXPECT_EQ(log, (QStringList{"dialog Montag, 26.02.2024 BRAUN modal=0 ctx=1", "zeiger 7,9"}));
    EXPECT_EQ(session().view.shownMonth, 3);
    EXPECT_EQ(session().view.shownDay, 1);
    EXPECT_EQ(session().planner.geometry.WeekRow, weekRow);
    EXPECT_EQ(session().view.viewMode, ViewMode::Week);
}

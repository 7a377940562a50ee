#pragma once
// Stand-ins for the windows that the units below call upwards: each records
// its calls under a short name, and a test may give a call something to do.
#include <QStringList>
#include <functional>
#include <utility>

#include "appointments/appointmentssession.h"
#include "core/busycursor.h"
#include "core/coresession.h"
#include "core/folderpicker.h"
#include "core/forms/messagewindow.h"
#include "core/refresh.h"
#include "core/viewwindows.h"
#include "office/preparedmail.h"
#include "recurring/recurringsession.h"
#include "staff/staffsession.h"
#include "website/sitewriters.h"

// The main window's planner views and the clipboard window: "day", "week",
// "month" (paints), "dayview", "status" and "clipboard".
class RecordingViews : public PlannerView, public AppointmentClipboardWindow {
  public:
    void ConnectTo(CoreSession& session) {
        session.views.plannerView.Connect(*this);
        session.views.clipboardWindow.Connect(*this);
    }
    int Count(const QString& name) const { return calls.count(name); }

    void PaintDayView() override { calls << QStringLiteral("day"); }
    void PaintWeekView() override { calls << QStringLiteral("week"); }
    void PaintMonthView() override {
        calls << QStringLiteral("month");
        if (onMonthPaint) onMonthPaint();
    }
    void ShowDayView() override { calls << QStringLiteral("dayview"); }
    void ShowMainStatus() override { calls << QStringLiteral("status"); }
    void EmptyAppointmentClipboard() override { calls << QStringLiteral("clipboard"); }

    QStringList calls;
    std::function<void()> onMonthPaint;
};

// The iCalendar window's export of one item: the direct flags and employee keys it was given.
class RecordingIcsExport : public IcsExportWindow {
  public:
    void ExportItemToIcs(const QString&, const QString&, bool direct, const QString& employeeKey) override {
        directs << direct;
        employeeKeys << employeeKey;
    }
    QList<bool> directs;
    QStringList employeeKeys;
};

// The mini calendar's captions: the holiday names written and the date
// captions' updates, each doing onDateCaptions.
class RecordingMiniCalendar : public MiniCalendarCaptions {
  public:
    void UpdateDateCaptions() override {
        ++dateCaptionUpdates;
        if (onDateCaptions) onDateCaptions();
    }
    void WriteHolidayName(const QString& caption) override { holidayNames << caption; }
    int dateCaptionUpdates = 0;
    std::function<void()> onDateCaptions;
    QStringList holidayNames;
};

// The program's end: how often it was brought about.
class CountingProgramEnd : public ProgramEnding {
  public:
    void EndProgram() override { ++ends; }
    int ends = 0;
};

// The poll's loads of the neighbour months: "vorher" and "nachher".
class RecordingNeighbourMonths : public PolledNeighbourMonths {
  public:
    void LoadPreviousMonth() override { loads << QStringLiteral("vorher"); }
    void LoadNextMonth() override { loads << QStringLiteral("nachher"); }
    QStringList loads;
};

// The employee units' poll steps: the reloads as "Kontakte", "Abteilungen",
// "Filter", "Passworte", the restores as "Abteilung n" and "Filter n"; the
// selection is what the test puts in selection.
class RecordingStaffPoll : public StaffPollSteps {
  public:
    QStringList EmployeeSelection() override { return selection; }
    void ReloadContacts() override { steps << QStringLiteral("Kontakte"); }
    void ReloadDepartments() override { steps << QStringLiteral("Abteilungen"); }
    void ReloadNamedFilters() override { steps << QStringLiteral("Filter"); }
    void ReloadPasswords() override { steps << QStringLiteral("Passworte"); }
    void RestoreDepartment(int index) override { steps << QStringLiteral("Abteilung %1").arg(index); }
    void RestoreFilter(int index) override { steps << QStringLiteral("Filter %1").arg(index); }
    QStringList selection, steps;
};

// The main window's reopening of the folder: does onReopen.
class ScriptedReopening : public DataFolderReopening {
  public:
    void ReopenDataFolder() override {
        if (onReopen) onReopen();
    }
    std::function<void()> onReopen;
};

// The event log: the events written.
class RecordingEventLog : public EventLogLines {
  public:
    void WriteEventLog(const QString& event) override { events << event; }
    QStringList events;
};

// The site's pictures as a test draws them; without a step of the test's own
// a picture counts as written.
class SitePicturesByTest : public SitePictureWriter {
  public:
    bool RenderOverviewImages(const SiteContext& site, int page) override {
        return !overview || overview(site, page);
    }
    bool RenderEmployeeMonthImages(const SiteContext& site, const QString& employeeKey, int group) override {
        return !employeeMonth || employeeMonth(site, employeeKey, group);
    }
    std::function<bool(const SiteContext& site, int page)> overview;
    std::function<bool(const SiteContext& site, const QString& employeeKey, int group)> employeeMonth;
};

// The password prompt as a test answers it: each showing runs the answer.
// It lets go of its slot when it goes away.
class ScriptedPasswordPrompt : public PasswordPromptWindow {
  public:
    ~ScriptedPasswordPrompt() override {
        if (session_) session_->staff.passwordPrompt.Release(*this);
    }
    void Answer(StaffLayer& session, std::function<void()> answer) {
        session_ = &session;
        answer_ = std::move(answer);
        session.staff.passwordPrompt.Connect(*this);
    }
    void ShowPasswordPrompt() override {
        if (answer_) answer_();
    }

  private:
    StaffLayer* session_ = nullptr;
    std::function<void()> answer_;
};

// An appointment editor as a test opens it: each showing counts and runs the
// step. It lets go of its slot when it goes away.
class ScriptedEditor : public AppointmentEditorWindow {
  public:
    ~ScriptedEditor() override {
        if (slot_) slot_->Release(*this);
    }
    void Answer(AppointmentEditorSlot& slot, std::function<void()> step = nullptr) {
        slot_ = &slot;
        step_ = std::move(step);
        slot.Connect(*this);
    }
    void ShowEditor() override {
        ++shown;
        if (step_) step_();
    }
    int shown = 0;

  private:
    AppointmentEditorSlot* slot_ = nullptr;
    std::function<void()> step_;
};

// The employee chooser of the one-time editor: each showing runs the step.
class ScriptedEmployeeChooser : public EnteringPersonChooser {
  public:
    ~ScriptedEmployeeChooser() override {
        if (session_) session_->appointments.windows.employeeChooser.Release(*this);
    }
    void Answer(AppointmentsLayer& session, std::function<void()> step) {
        session_ = &session;
        step_ = std::move(step);
        session.appointments.windows.employeeChooser.Connect(*this);
    }
    void ShowEmployeeChooser() override {
        if (step_) step_();
    }

  private:
    AppointmentsLayer* session_ = nullptr;
    std::function<void()> step_;
};

// The time picker beside the clipboard caption: each showing answers with the step.
class ScriptedCaptionTimePicker : public CaptionTimePickerWindow {
  public:
    ~ScriptedCaptionTimePicker() override {
        if (session_) session_->appointments.windows.captionTimePicker.Release(*this);
    }
    void Answer(AppointmentsLayer& session, std::function<bool()> step) {
        session_ = &session;
        step_ = std::move(step);
        session.appointments.windows.captionTimePicker.Connect(*this);
    }
    bool ShowCaptionTimePicker() override { return step_ && step_(); }

  private:
    AppointmentsLayer* session_ = nullptr;
    std::function<bool()> step_;
};

// The day dialog: its repaints counted, the mails it was given kept and answered
// with outcome.
class RecordingDayDialog : public DayDialogWindow {
  public:
    ~RecordingDayDialog() override {
        if (session_) session_->recurring.dayDialogWindow.Release(*this);
    }
    void ConnectTo(RecurringLayer& session) {
        session_ = &session;
        session.recurring.dayDialogWindow.Connect(*this);
    }
    void RepaintDayDialog() override { ++repaints; }
    MailDialogOutcome ShowChangeNoticeMail(const PreparedMail& mail) override {
        mails << mail;
        return outcome;
    }
    int repaints = 0;
    QList<PreparedMail> mails;
    MailDialogOutcome outcome;

  private:
    RecurringLayer* session_ = nullptr;
};

// The desktop's message window in front of the test's recorder while it
// lives: a message runs onAsk, a notice onNotice; without the step the call
// goes on to the window behind, which is connected again when this one goes.
class ScriptedMessageWindow : public MessageWindow {
  public:
    ScriptedMessageWindow()
        : behind_(*Dialogs().messageWindow), behindConnected_(Dialogs().messageWindow.HasOwner()) {
        Dialogs().messageWindow.Connect(*this);
    }
    ~ScriptedMessageWindow() override {
        // A window connected since stays.
        if (&*Dialogs().messageWindow != this) return;
        if (behindConnected_)
            Dialogs().messageWindow.Connect(behind_);
        else
            Dialogs().messageWindow.Disconnect();
    }
    ScriptedMessageWindow(const ScriptedMessageWindow&) = delete;
    ScriptedMessageWindow& operator=(const ScriptedMessageWindow&) = delete;
    int Ask(const QString& text, int kind) override {
        return onAsk ? onAsk(text, kind) : behind_.Ask(text, kind);
    }
    void ShowNotice(const QString& text) override {
        if (onNotice)
            onNotice(text);
        else
            behind_.ShowNotice(text);
    }
    std::function<int(const QString& text, int kind)> onAsk;
    std::function<void(const QString& text)> onNotice;

  private:
    MessageWindow& behind_;  // the window connected before, or the idle one
    bool behindConnected_;
};

// The hourglass, connected while it lives: every switch, true for on.
class RecordingBusyCursor : public BusyCursor {
  public:
    RecordingBusyCursor() { DesktopCursor().Connect(*this); }
    ~RecordingBusyCursor() override { DesktopCursor().Release(*this); }
    RecordingBusyCursor(const RecordingBusyCursor&) = delete;
    RecordingBusyCursor& operator=(const RecordingBusyCursor&) = delete;
    void ShowBusy(bool busy) override { switches << busy; }
    QList<bool> switches;
};

// The folder picker as a test answers it, connected to one session while it
// lives: each showing runs the answer with title, root and start folder.
class ScriptedFolderPicker : public FolderPickerWindow {
  public:
    using Answer = std::function<std::optional<QString>(const QString& title, const QString& root,
                                                        const QString& start)>;
    ScriptedFolderPicker(CoreSession& session, Answer answer)
        : session_(session), answer_(std::move(answer)) {
        session.folderPicker.Connect(*this);
    }
    ~ScriptedFolderPicker() override { session_.folderPicker.Release(*this); }
    ScriptedFolderPicker(const ScriptedFolderPicker&) = delete;
    ScriptedFolderPicker& operator=(const ScriptedFolderPicker&) = delete;
    std::optional<QString> PickFolder(const QString& title, const QString& root,
                                      const QString& start) override {
        return answer_(title, root, start);
    }

  private:
    CoreSession& session_;
    Answer answer_;
};

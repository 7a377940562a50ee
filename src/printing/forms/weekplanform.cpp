/*
 * Lets the user pick an employee, choose one of four radio buttons for each weekday and store the
 * choice as a week plan. Opening and resetting both run through FillEditor, which loads the plans
 * into the session and leaves no employee shown. Selecting a name first stores the plan on screen
 * through StoreShownPlan and then loads the new one, so WeekPlanEmployee and WeekPlanLoaded must
 * describe the plan the buttons belong to. Saving stores the shown plan, then the three day flags,
 * and closes the dialog.
 */
#include "printing/forms/weekplanform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "core/filestore.h"
#include "core/forms/messagebox.h"
#include "core/forms/refusalview.h"
#include "core/listedit.h"
#include "core/systemsettings.h"
#include "core/viewwindows.h"
#include "printing/weekplaneditor.h"
#include "session/session.h"
#include "staff/employees.h"
#include "staff/forms/staffwidgets.h"
#include "staff/weekplans.h"

namespace {
// Index 0 is Monday; groups_, DayButtons and the button array passed to WeekPlanDigits use the
// same day index.
const char* const kDayPrefixes[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
const char* const kDayNames[7] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                  "Freitag", "Samstag",  "Sonntag"};
// What the four columns stand for (the picture above them).
const char* const kColumnCaptions[4] = {"ganzer Arbeitstag", "vormittags Arbeit", "nachmittags Arbeit",
                                        "kein Arbeitstag"};
}  // namespace

TMaWochPlanForm::TMaWochPlanForm(Session& session, QWidget* parent)
    : LockedDialog(session, parent), session_(session) {
    setObjectName(QStringLiteral("MaWochPlanForm"));
    setWindowTitle(QStringLiteral("  Mitarbeiter-Wochenplan ändern"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* root = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("alphabetische Mitarbeiter - Liste"), this));
    MaWochLBox = new QListWidget(this);
    MaWochLBox->setObjectName(QStringLiteral("MaWochLBox"));
    MaWochLBox->setSortingEnabled(true);
    left->addWidget(MaWochLBox);
    root->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* who = new QHBoxLayout;
    MaWochSText = new QLabel(this);
    MaWochSText->setObjectName(QStringLiteral("MaWochSText"));
    StaticText9 = new QLabel(this);
    StaticText9->setObjectName(QStringLiteral("StaticText9"));
    for (QLabel* l : {MaWochSText, StaticText9}) {
        l->setFrameShape(QFrame::Box);
        l->setMinimumWidth(140);
        who->addWidget(l);
    }
    HilfeImage = HelpImage(session_, 95, this);
    who->addWidget(HilfeImage);
    right->addLayout(who);

    auto* plans = new QGroupBox(QStringLiteral("Arbeitszeit"), this);
    auto* grid = new QGridLayout(plans);
    for (int c = 0; c < 4; ++c) {
        auto* caption = new QLabel(QString::fromUtf8(kColumnCaptions[c]), plans);
        caption->setAlignment(Qt::AlignCenter);
        grid->addWidget(caption, 0, c + 1);
    }
    for (int d = 0; d < 7; ++d) {
        grid->addWidget(new QLabel(QString::fromLatin1(kDayNames[d]), plans), d + 1, 0);
        // Radio buttons with the same parent exclude each other in Qt, so without a group per day
        // the whole grid could hold just one checked button.
        groups_[d] = new QButtonGroup(this);
        for (int n = 0; n < 4; ++n) {
            auto* b = new QRadioButton(plans);
            b->setObjectName(QStringLiteral("%1RBtn%2").arg(QLatin1String(kDayPrefixes[d])).arg(n + 1));
            // The ids run from 1 to 4 because StoreShownPlan reads checkedId as the day's choice.
            groups_[d]->addButton(b, n + 1);
            grid->addWidget(b, d + 1, n + 1, Qt::AlignCenter);
            DayButtons[d][n] = b;
        }
    }
    right->addWidget(plans);

    auto* flags = new QGroupBox(QStringLiteral("Wochenplan auch anzeigen an"), this);
    auto* flagBox = new QVBoxLayout(flags);
    WPSamsCBox = new QCheckBox(QStringLiteral(" Sa&mstagen"), flags);
    WPSamsCBox->setObjectName(QStringLiteral("WPSamsCBox"));
    WPSonnCBox = new QCheckBox(QStringLiteral(" S&onntagen"), flags);
    WPSonnCBox->setObjectName(QStringLiteral("WPSonnCBox"));
    WPFeieCBox = new QCheckBox(QStringLiteral(" &Feiertagen"), flags);
    WPFeieCBox->setObjectName(QStringLiteral("WPFeieCBox"));
    for (QCheckBox* c : {WPSamsCBox, WPSonnCBox, WPFeieCBox}) flagBox->addWidget(c);
    flagBox->addWidget(new QLabel(QStringLiteral("Gültig für alle Mitarbeiter"), flags));
    right->addWidget(flags);

    auto* buttons = new QHBoxLayout;
    SaveBtn = new QPushButton(QStringLiteral("&Speichern"), this);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    ResetBtn = new QPushButton(QStringLiteral("&Zurücksetzen"), this);
    ResetBtn->setObjectName(QStringLiteral("ResetBtn"));
    CancelBtn = new QPushButton(QStringLiteral("&Abbrechen"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton* b : {SaveBtn, ResetBtn, CancelBtn}) {
        // Without this, Enter could press whichever of these buttons Qt had made the dialog's
        // default.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    right->addLayout(buttons);
    root->addLayout(right);

    // The selection signal also covers moves by keyboard. It can fire while code changes the list,
    // which is why the other methods block the list's signals around such changes.
    connect(MaWochLBox, &QListWidget::itemSelectionChanged, this, &TMaWochPlanForm::MaWochLBoxClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TMaWochPlanForm::SaveBtnClick);
    connect(ResetBtn, &QPushButton::clicked, this, &TMaWochPlanForm::ResetBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QString TMaWochPlanForm::LockName() const {
    return session_.catalogue.WeekPlanLockName;
}

// Opening takes the same path as a successful reset, so both start with no employee shown.
bool TMaWochPlanForm::Prepare() {
    return FillEditor();
}

// Forgets the shown employee before anything is read. A failed read of the employees or the plans
// returns false before the session's plan list is replaced.
bool TMaWochPlanForm::FillEditor() {
    WeekPlanShownCount = 0;
    WeekPlanEmployee.clear();
    WeekPlanLoaded.clear();
    StringList keys;
    const EmployeeFileRead employees = ReadEmployees(session_, keys);
    ShowRefusal(employees.refusal);
    if (employees.read == ListLoad::Failed) return false;
    const QString path = session_.catalogue.WeekPlanFilePath;
    // The result can be ignored because the LoadList below decides: a file that is still absent is
    // reported as Missing, which shows a message but does not stop the editor.
    if (!QFileInfo::exists(path)) (void)TryCreateDataFile(path, StringList{});
    StringList plans;
    const Outcome<ListLoad> read = LoadList(session_, path, plans);
    ShowRefusal(read.refusal);
    // A list that could not be read is never the one written back.
    if (read.value == ListLoad::Failed) return false;
    if (read.value == ListLoad::Missing)
        ShowMessageDialog(QStringLiteral("Keine Wochenplan-Datei gefunden !"));
    session_.staff.weekPlans.WeekPlanList = plans;
    {
        // Clearing the list would otherwise run MaWochLBoxClick in the middle of the refill.
        const QSignalBlocker block(MaWochLBox);
        MaWochLBox->clear();
        for (const QString& key : keys.Lines()) MaWochLBox->addItem(key);
    }
    MaWochSText->clear();
    StaticText9->clear();
    for (QButtonGroup* g : groups_) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while the day is emptied.
        g->setExclusive(false);
        for (QAbstractButton* b : g->buttons()) b->setChecked(false);
        g->setExclusive(true);
    }
    const QString& flags = session_.systemSettings.weekPlanFlags;
    // A missing character counts as ticked: with "10" Saturdays are on, Sundays off and holidays
    // on.
    WPSamsCBox->setChecked((flags.size() <= 0 || flags[0] != u'0'));
    WPSonnCBox->setChecked((flags.size() <= 1 || flags[1] != u'0'));
    WPFeieCBox->setChecked((flags.size() <= 2 || flags[2] != u'0'));
    MaWochLBox->setFocus();
    return true;
}

void TMaWochPlanForm::ShowPlan(const QString& plan) {
    const std::array<int, 7> buttons = WeekPlanButtons(plan);
    // The choices count from 1 and the array from 0, so a 3 for Tuesday checks DayButtons[1][2];
    // the exclusive group then unchecks that day's former button.
    for (int d = 0; d < 7; ++d) DayButtons[d][buttons[d] - 1]->setChecked(true);
}

// Moves from one employee to the next. The old plan is stored before any of the shown state
// changes, since StoreShownPlan still needs the old name and loaded plan.
void TMaWochPlanForm::MaWochLBoxClick() {
    QListWidgetItem* item = MaWochLBox->currentItem();
    // An item can be current without being selected; such an item must not replace the shown plan.
    if (!item || !item->isSelected()) return;
    if (WeekPlanShownCount > 0 && item->text() != WeekPlanEmployee && !StoreShownPlan()) {
        // The shown plan stays on screen until it can be saved.
        const QSignalBlocker block(MaWochLBox);
        // Puts the selection back on the employee whose plan is still on the buttons. The blocked
        // signals keep this from starting the handler again.
        const auto found = MaWochLBox->findItems(WeekPlanEmployee, Qt::MatchExactly);
        if (!found.isEmpty()) MaWochLBox->setCurrentItem(found.first());
        return;
    }
    WeekPlanEmployee = item->text();
    MaWochSText->setText(WeekPlanEmployee);
    StaticText9->setText(session_.employeeLists.longNames.Value(WeekPlanEmployee, kEmployeeLineMatch));
    WeekPlanLoaded = LoadedWeekPlan(session_.staff.weekPlans.WeekPlanList, WeekPlanEmployee);
    ShowPlan(WeekPlanLoaded);
    ++WeekPlanShownCount;
}

// Turns the buttons back into plan digits and hands them over with the plan as loaded. With no
// employee shown there is nothing to store, which counts as success.
bool TMaWochPlanForm::StoreShownPlan() {
    if (WeekPlanEmployee.isEmpty()) return true;
    std::array<int, 7> buttons{};
    // checkedId is -1 for a day without a checked button; such a day is stored as choice 1.
    for (int d = 0; d < 7; ++d) buttons[d] = std::max(1, groups_[d]->checkedId());
    const Outcome<WeekPlanStore> stored =
        StoreWeekPlan(session_.staff.weekPlans.WeekPlanList, session_.catalogue.WeekPlanFilePath,
                      WeekPlanEmployee, WeekPlanLoaded, WeekPlanDigits(buttons));
    ShowRefusal(stored.refusal);
    return !stored.Refused();
}

void TMaWochPlanForm::SaveBtnClick() {
    // The plan goes first: if it is refused, the flags stay unwritten and the dialog remains open
    // with the entries intact.
    if (MaWochLBox->currentItem() && MaWochLBox->currentItem()->isSelected() && !StoreShownPlan()) return;
    ShowRefusals(SaveWeekPlanFlags(session_, WeekPlanFlagsOf(WPSamsCBox->isChecked(), WPSonnCBox->isChecked(),
                                                             WPFeieCBox->isChecked())));
    accept();
}

void TMaWochPlanForm::ResetBtnClick() {
    // Only the answer 1 goes on; any other result leaves the plans untouched.
    if (AskUser(kWeekPlanResetQuestion, 10) != 1) return;
    const MarkedSave reset =
        ResetWeekPlans(session_, session_.staff.weekPlans.WeekPlanList, session_.catalogue.WeekPlanFilePath);
    ShowRefusal(reset.refusal);
    // Refilling also clears WeekPlanEmployee, so the plan shown before the reset cannot be stored
    // back over the reset list by the next selection.
    if (reset.saved) (void)FillEditor();
}

// Both accept and reject end here, so the view is repainted after a cancel too; plans may already
// have been stored while switching between employees.
void TMaWochPlanForm::done(int result) {
    LockedDialog::done(result);
    RepaintByViewMode(session_);
}

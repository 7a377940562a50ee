/*
 * Checks whether the current user can create, write, read and delete files in the data folder, and
 * does a similar test on the workstation settings. Each test runs as a whole and returns a
 * RightsPanelResult; ShowPanel then plays its four steps into the labels one after another. The
 * error code of an insufficient result is kept in the form, where the panel's "?" button uses it
 * for its explanation.
 */
#include "staff/forms/rightstestform.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/catalogue.h"
#include "core/forms/messagebox.h"
#include "core/forms/style.h"
#include "platform/clock.h"
#include "platform/identity.h"
#include "platform/registry.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

namespace {

const QColor kDarkRed(185, 0, 0);
const QColor kGreen(0, 128, 0);

// Makes a sunken, fixed-height field for a value; the parent owns it, so callers need not delete
// it.
QLabel* Value(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setFixedHeight(22);
    return label;
}

// One panel: a caption, its path, four steps with their status, a result line and "?".
QGroupBox* Panel(QWidget* parent, const QString& caption, QLabel*& path, const char* const steps[4],
                 std::array<QLabel*, 4>& status, QLabel*& result, QPushButton*& why) {
    // The path, status, result and "?" widgets go back through the reference parameters, which are
    // the form's own members. The box owns them all.
    auto* box = new QGroupBox(caption, parent);
    auto* grid = new QGridLayout(box);
    path = Value(box);
    grid->addWidget(path, 0, 0, 1, 3);
    // Row 0 holds the path, so step i sits in row i + 1: steps 0 to 3 fill rows 1 to 4, and the
    // result goes into row 5.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(steps[i]), box), i + 1, 0);
        status[i] = new QLabel(box);
        status[i]->setMinimumWidth(140);
        grid->addWidget(status[i], i + 1, 1);
    }
    result = new QLabel(box);
    why = new QPushButton(QStringLiteral("?"), box);
    why->setFixedWidth(28);
    grid->addWidget(result, 5, 0, 1, 2);
    grid->addWidget(why, 5, 2);
    return box;
}

}  // namespace

TRechteForm::TRechteForm(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("RechteForm"));
    setWindowTitle(QStringLiteral("  Benutzer - Rechte prüfen"));
    resize(620, 560);

    auto* header = new QGridLayout;
    BenutzerLabel = Value(this);
    DeviceLabel = Value(this);
    KontotypLabel = Value(this);
    header->addWidget(new QLabel(QStringLiteral("für Benutzername"), this), 0, 0);
    header->addWidget(BenutzerLabel, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("angemeldet an Device ( PC, Notebook, Server, ... )"), this),
                      1, 0);
    header->addWidget(DeviceLabel, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("Benutzer - Kontotyp"), this), 2, 0);
    header->addWidget(KontotypLabel, 2, 1);

    // The order matters: ShowPanel writes r.steps[i] beside caption i, so these texts must follow
    // the order in which the test reports its steps. The same holds for the settings captions.
    static const char* const kFileSteps[4] = {"Datei neu anlegen", "In vorhandene Datei schreiben",
                                              "Datei - Inhalt lesen", "Datei löschen"};
    static const char* const kSettingsSteps[4] = {
        "Einstellungsdatei anlegen und öffnen", "Datenwert schreiben", "Datenwert lesen", "Datenwert ändern"};
    auto* files = Panel(this, QStringLiteral(" Rechte prüfen im aktuellen VELORIN - Ordner"), OrdnerLabel,
                        kFileSteps, FileStatus, FileResultLabel, RechteFrage1Btn);
    auto* settings =
        Panel(this, QStringLiteral(" Rechte prüfen in den Arbeitsplatz-Einstellungen im Ordner"),
              EinstellungenLabel, kSettingsSteps, SettingsStatus, SettingsResultLabel, RechteFrage2Btn);

    StartBtn = new QPushButton(QStringLiteral("&Prüfung starten"), this);
    CloseBtn = new QPushButton(QStringLiteral("&Schließen"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpImage(session_, 95, this));
    buttons->addWidget(StartBtn);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    auto* all = new QVBoxLayout(this);
    all->addLayout(header);
    all->addWidget(files);
    all->addWidget(settings);
    all->addLayout(buttons);

    connect(StartBtn, &QPushButton::clicked, this, &TRechteForm::StartBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(RechteFrage1Btn, &QPushButton::clicked, this, &TRechteForm::RechteFrage1BtnClick);
    connect(RechteFrage2Btn, &QPushButton::clicked, this, &TRechteForm::RechteFrage2BtnClick);
}

// User, computer and paths are read again at each showing, and the results of an earlier test are
// wiped. The leading blank only keeps the text off the frame.
void TRechteForm::showEvent(QShowEvent* event) {
    BenutzerLabel->setText(u' ' + Identity::UserName());
    DeviceLabel->setText(u' ' + Identity::ComputerName());
    KontotypLabel->setText(AccountTypeText(Identity::UserPrivilege()));
    OrdnerLabel->setText(u' ' + session_.dataFolder.path);
    // Put together for display only; StartBtnClick does not pass this path to RunRegistryTest.
    EinstellungenLabel->setText(u' ' + Registry::ConfigFolder() + QStringLiteral("/orvu"));
    ResetDisplay();
    QDialog::showEvent(event);
}

void TRechteForm::ResetDisplay() {
    // Loops over pointers to the two arrays, so both panels are reset by the same code without
    // copying them.
    for (auto* status : {&FileStatus, &SettingsStatus})
        for (QLabel* label : *status) {
            label->setText(QStringLiteral("  ..."));
            SetColours(label, palette().color(QPalette::Window), Qt::black);
        }
    FileResultLabel->clear();
    SettingsResultLabel->clear();
    // The "?" buttons stay hidden until ShowPanel finds a result that is not sufficient.
    RechteFrage1Btn->hide();
    RechteFrage2Btn->hide();
}

void TRechteForm::ShowPanel(const RightsPanelResult& r, const std::array<QLabel*, 4>& status, QLabel* result,
                            QPushButton* why) {
    // The results are already known here; the pause only lets the user follow the steps in turn.
    for (int i = 0; i < 4; ++i) {
        status[i]->setText(QStringLiteral(" >.."));
        SetColours(status[i], palette().color(QPalette::Window), Qt::black);
        // Lets the marker be painted before the wait; otherwise the label would appear to jump
        // straight to its result.
        QCoreApplication::processEvents();
        Clock::Wait(300);
        status[i]->setText(StepStatusText(r.steps[i]));
        // 0 is shown grey, 1 green and any other value dark red. Steps of 1, 1, 2, 0 would thus
        // appear green, green, dark red, grey.
        const QColor colour = r.steps[i] == 0 ? QColor(Qt::gray) : r.steps[i] == 1 ? kGreen : kDarkRed;
        SetColours(status[i], palette().color(QPalette::Window), colour);
    }
    result->setText(RightsResultText(r));
    SetColours(result, palette().color(QPalette::Window), r.sufficient() ? kGreen : kDarkRed);
    why->setVisible(!r.sufficient());
}

void TRechteForm::StartBtnClick() {
    // The length tells a finished run from a fresh display: the "  ..." set by ResetDisplay has 5
    // characters and needs no reset, while a status longer than 6 is left over from an earlier
    // run. The check has to come before the labels are cleared, as it reads the first of them.
    if (FileStatus[0]->text().size() > 6) ResetDisplay();
    for (QLabel* label : FileStatus) label->clear();
    const RightsPanelResult files = RunFileTest(session_.dataFolder.path, readBack);
    // Kept only for an insufficient result. After a sufficient one an older code may remain, but
    // its "?" button is then hidden.
    if (!files.sufficient()) fileCode_ = files.errorCode;
    ShowPanel(files, FileStatus, FileResultLabel, RechteFrage1Btn);
    // Cleared only now, so the lower panel keeps its waiting dots until the file panel has been
    // played through.
    for (QLabel* label : SettingsStatus) label->clear();
    const RightsPanelResult settings =
        RunRegistryTest(Identity::UserName(), Identity::ComputerName(), readBack);
    if (!settings.sufficient()) settingsCode_ = settings.errorCode;
    ShowPanel(settings, SettingsStatus, SettingsResultLabel, RechteFrage2Btn);
}

// Relies on the fileCode_ of the last insufficient file test, which StartBtnClick stores before
// ShowPanel can make this button visible.
void TRechteForm::RechteFrage1BtnClick() {
    ShowMessageDialog(FileRightsExplanation(Identity::UserName(), fileCode_));
}

void TRechteForm::RechteFrage2BtnClick() {
    ShowMessageDialog(SettingsRightsExplanation(Identity::UserName(), settingsCode_));
}

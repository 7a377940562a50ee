/*
 * Runs the dialog on the shared event log. ShowList reads one of the two lists into view_ and
 * notes its kind in kind_; saving, emptying and refreshing work from these two, so a saved file
 * holds what was last read for the screen. The check boxes write to the session at each toggle,
 * while showEvent keeps the values found on opening in before_, so that done can hand old and new
 * states to StoreEventLogSwitches.
 */
#include "appointments/forms/eventlogform.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "appointments/eventlog.h"
#include "core/eventlogswitches.h"
#include "core/filestore.h"
#include "core/forms/messagebox.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/storetelling.h"
#include "platform/clock.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

TTermProtoForm::TTermProtoForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      Label1(new QLabel(this)),
      TermProtoLBox(new QListWidget(this)),
      CountListeSText(new QLabel(QStringLiteral("0  Ereignisse"), this)),
      EreignisListeSBtn(PlainButton(QStringLiteral("Ereignisse anzeigen"), this)),
      CompListeSBtn(PlainButton(QStringLiteral("Computer anzeigen"), this)),
      SBtnListeAkt(PlainButton(QStringLiteral("Listen aktualisieren"), this)),
      SBtnSpeichern(PlainButton(QStringLiteral("Liste in Datei speichern"), this)),
      SBtnListeLoe(PlainButton(QStringLiteral("Listen löschen"), this)),
      SBtnOSVersion(PlainButton(QStringLiteral("OS-Version"), this)),
      CBoxTermProto(new QCheckBox(QStringLiteral("   Ereignisse prokollieren"), this)),
      CBoxVersControl(new QCheckBox(QStringLiteral("   Versionskontrolle aktivieren"), this)),
      CloseBtn(PlainButton(QStringLiteral("&Schließen"), this)) {
    setObjectName(QStringLiteral("TermProtoForm"));
    setWindowTitle(QStringLiteral("  VELORIN - Ereignisanzeige"));
    resize(900, 560);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    TermProtoLBox->setObjectName(QStringLiteral("TermProtoLBox"));
    QFont mono = TermProtoLBox->font();
    mono.setFamily(QStringLiteral("Monospace"));
    // The style hint lets Qt fall back on another typewriter font where no family of this name is
    // installed.
    mono.setStyleHint(QFont::TypeWriter);
    TermProtoLBox->setFont(mono);
    CountListeSText->setObjectName(QStringLiteral("CountListeSText"));
    SBtnOSVersion->setObjectName(QStringLiteral("SBtnOSVersion"));
    SBtnOSVersion->setVisible(false);
    CBoxTermProto->setObjectName(QStringLiteral("CBoxTermProto"));
    CBoxVersControl->setObjectName(QStringLiteral("CBoxVersControl"));

    auto* head = new QHBoxLayout;
    head->addWidget(Label1);
    head->addStretch();
    head->addWidget(new QLabel(QStringLiteral("Sortierung : Datum absteigend"), this));
    auto* listButtons = new QHBoxLayout;
    for (QPushButton* b :
         {EreignisListeSBtn, CompListeSBtn, SBtnListeAkt, SBtnSpeichern, SBtnListeLoe, SBtnOSVersion})
        listButtons->addWidget(b);
    listButtons->addStretch();
    listButtons->addWidget(CountListeSText);
    auto* switches = new QVBoxLayout;
    switches->addWidget(CBoxTermProto);
    switches->addWidget(CBoxVersControl);
    auto* note = new QLabel(
        QStringLiteral(
            "Hinweis : Die Protokollierung der Ereignisse benötigt zusätzliche Dateizugriffe, die \n"
            "Auswirkungen auf die Geschwindigkeit des Terminplaners haben. Daher sollte diese \n"
            "Option nur eingeschaltet werden, um Probleme beim Dateizugriff zu analysieren."),
        this);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(switches);
    bottom->addSpacing(20);
    bottom->addWidget(note, 1);
    bottom->addWidget(CloseBtn, 0, Qt::AlignBottom);
    bottom->addWidget(HelpImage(session_, 951, this), 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    // The stretch of 1 gives the list all the extra height when the window grows.
    layout->addWidget(TermProtoLBox, 1);
    layout->addLayout(listButtons);
    layout->addLayout(bottom);

    connect(EreignisListeSBtn, &QPushButton::clicked, this, [this] { ShowList(EventListKind::Events); });
    connect(CompListeSBtn, &QPushButton::clicked, this, [this] { ShowList(EventListKind::Computers); });
    // Refreshing reads again the kind last shown, not always the events.
    connect(SBtnListeAkt, &QPushButton::clicked, this, [this] { ShowList(kind_); });
    connect(SBtnSpeichern, &QPushButton::clicked, this, &TTermProtoForm::Save);
    connect(SBtnListeLoe, &QPushButton::clicked, this, &TTermProtoForm::Empty);
    connect(SBtnOSVersion, &QPushButton::clicked, this, [this] {
        GetWindowsVersionName(session_);
        ShowMessageDialog(session_.appointments.operatingSystem.versionText);
    });
    // The switches act at once for this workstation; others read them at their next opening.
    connect(CBoxTermProto, &QCheckBox::toggled, this,
            [this](bool on) { session_.eventLogSwitches.CBoxTermProto = on; });
    connect(CBoxVersControl, &QCheckBox::toggled, this,
            [this](bool on) { session_.eventLogSwitches.CBoxVersControl = on; });
    // Accepting ends in done, as do Escape and the title bar's close, so the switches are stored
    // on each of these ways out.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TTermProtoForm::showEvent(QShowEvent* event) {
    const EventLogSwitchesState& s = session_.eventLogSwitches;
    // Copied before the boxes are set. A setChecked that changes a box fires toggled, which writes
    // the same value back to the session and so does no harm.
    before_ = {s.CBoxTermProto, s.CBoxVersControl};
    CBoxTermProto->setChecked(s.CBoxTermProto);
    CBoxVersControl->setChecked(s.CBoxVersControl);
    ShowList(EventListKind::Events);
    QDialog::showEvent(event);
}

void TTermProtoForm::ShowList(EventListKind kind) {
    // Noted first because Save, Empty and the refresh button all act on the kind shown last.
    kind_ = kind;
    Label1->setText(EventListCaption(kind));
    view_ = ReadEventList(session_, kind);
    // A read refusal is shown, but the list and the count are still filled from view_ afterwards.
    ShowRefusal(view_.unread);
    // addItems appends, so without clearing each refresh would add the lines a second time.
    TermProtoLBox->clear();
    TermProtoLBox->addItems(view_.shown);
    CountListeSText->setText(EventListCountText(kind, view_.count));
}

void TTermProtoForm::Save() {
    // A non-empty text is the reason to stop and is shown in place of the file dialog. The last
    // argument is false here and true in Empty.
    if (const QString empty = EventListEmptyText(kind_, view_, false); !empty.isEmpty()) {
        ShowMessageDialog(empty);
        return;
    }
    QFileDialog dialog(this, QStringLiteral("Speichern als"));
    // In save mode Qt's dialog itself asks before an existing file is chosen, so no such question
    // follows here.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(EventListFileName(kind_, Clock::Now()));
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    // The lines come from view_ without reading the log again, so events added since the last
    // refresh are not in the file. Only a result of 1 counts as saved.
    if (SaveListToFile(path, StringList(EventListFileLines(kind_, view_))) != 1)
        return;  // the store told why
    ShowMessageDialog(
        QStringLiteral("Daten sind in Datei\n\n%1\n\ngespeichert.").arg(QDir::toNativeSeparators(path)));
}

void TTermProtoForm::Empty() {
    if (const QString empty = EventListEmptyText(kind_, view_, true); !empty.isEmpty()) {
        ShowMessageDialog(empty);
        return;
    }
    // Any answer other than 1 leaves the log as it is.
    if (AskUser(EmptyEventLogQuestion(), 10) != 1) return;
    ShowRefusal(EmptyEventLog(session_));
    // The list is read again after a refusal too, so the window shows what the log really holds.
    ShowList(kind_);
}

void TTermProtoForm::done(int result) {
    // A refusal is shown but does not keep the window open, since QDialog::done follows in either
    // case.
    ShowRefusal(
        StoreEventLogSwitches(session_, before_, {CBoxTermProto->isChecked(), CBoxVersControl->isChecked()})
            .refusal);
    QDialog::done(result);
}

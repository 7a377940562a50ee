/*
 * Builds the administration menu for time recording and opens its dialogs. The constructor creates
 * the six dialogs once as children of the menu, so they live as long as it does and a click only
 * shows an object that already exists. The target, external-kind and break dialogs open through
 * ShowModalLocked; corrections, limits and evaluation open through the plain ShowModal. The
 * pickers, the month graphic and the text window are only passed on to the dialogs that take them.
 */
#include "timerec/forms/timerecordingmenuform.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/forms/modal.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "timerec/forms/bookingcorrectionsform.h"
#include "timerec/forms/bookinglimitsform.h"
#include "timerec/forms/breakwindowsform.h"
#include "timerec/forms/externalkindsform.h"
#include "timerec/forms/monthevaluationform.h"
#include "timerec/forms/targeteditorform.h"
#include "timerec/forms/timerecwidgets.h"

QRect EvaluationWindowGeometry(int screenWidth, int screenHeight) {
    // Half of the width left over goes to each side: a 1920 x 1080 area gives x = (1920 - 904) / 2
    // = 508 and a height of 1020.
    return {(screenWidth - 904) / 2, 8, 904, screenHeight - 60};
}

// The dialogs are created in the order the header declares them, after the QDialog base, so "this"
// can already serve as their parent.
TZeitVerwForm::TZeitVerwForm(Session& session, HourPickerWindow* hourPicker,
                             TimeRangePickerWindow* timePicker, TMonatGrafikZeForm* graphic,
                             TLBoxMessageForm* textWindow, QWidget* parent)
    : QDialog(parent),
      ExternalKinds(new TZeitVorgabeForm(session, this)),
      BreakWindows(new TZeitPauseForm(session, hourPicker, this)),
      BookingLimits(new TZeitGrenzenForm(session, timePicker, this)),
      Targets(new TZeitSollForm(session, this)),
      Corrections(new TZeitKorrForm(session, timePicker, graphic, textWindow, this)),
      Evaluation(new TZeitMonatForm(session, this)) {
    setObjectName(QStringLiteral("ZeitVerwForm"));
    setWindowTitle(QStringLiteral("  Zeiterfassung"));
    auto* box = new QVBoxLayout(this);
    auto* heading = TitleLabel(QStringLiteral("Verwaltung Zeiterfassung"), this);
    QFont larger = heading->font();
    larger.setPointSize(larger.pointSize() + 2);
    heading->setFont(larger);
    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(HelpImage(session, 340, this));
    box->addLayout(top);
    // Each call appends to the layout, so the order of the calls below is the order on screen.
    // Captions are read as UTF-8 because they hold umlauts; an ampersand marks the keyboard
    // shortcut.
    auto button = [this, box](const char* name, const char* caption) {
        QPushButton* b = PlainButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumWidth(300);
        box->addWidget(b);
        return b;
    };
    auto group = [this, box](const char* name, const char* caption) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        box->addWidget(line);
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        box->addWidget(l);
    };
    group("Label1", "Vorgaben");
    ChgMonSollZBtn = button("ChgMonSollZBtn", "Monat - &Sollzeiten / Korrektur-Std.");
    ChgExtZeitenBtn = button("ChgExtZeitenBtn", "&Externe Zeiten festlegen");
    ChgMPauseBtn = button("ChgMPauseBtn", "&Pausen festlegen");
    ChgBZeitGrenzBtn = button("ChgBZeitGrenzBtn", "Buchungszeit - Grenzen festlegen");
    group("Label3", "Korrekturen");
    ChgZeitKorrBtn = button("ChgZeitKorrBtn", "&Buchungen ändern");
    group("Label4", "Auswertung");
    ChgMonAuswBtn = button("ChgMonAuswBtn", "&Monatsauswertung");
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    box->addWidget(line);
    CloseBtn = PlainButton(QStringLiteral("&Schließen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    box->addWidget(CloseBtn, 0, Qt::AlignRight);
    // The result is dropped because the menu has nothing left to do, whether or not the dialog
    // opened.
    connect(ChgMonSollZBtn, &QPushButton::clicked, this, [this] { (void)Targets->ShowModalLocked(); });
    connect(ChgZeitKorrBtn, &QPushButton::clicked, this, [this] { ShowModal(*Corrections); });
    // The geometry is worked out on every click, so a changed resolution takes effect without
    // rebuilding the menu. Without a primary screen the window keeps the geometry it has.
    connect(ChgMonAuswBtn, &QPushButton::clicked, this, [this] {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            Evaluation->setGeometry(EvaluationWindowGeometry(screen->availableGeometry().width(),
                                                             screen->availableGeometry().height()));
        ShowModal(*Evaluation);
    });
    connect(ChgExtZeitenBtn, &QPushButton::clicked, this, [this] { (void)ExternalKinds->ShowModalLocked(); });
    connect(ChgMPauseBtn, &QPushButton::clicked, this, [this] { (void)BreakWindows->ShowModalLocked(); });
    connect(ChgBZeitGrenzBtn, &QPushButton::clicked, this, [this] { ShowModal(*BookingLimits); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

/*
 * Lets the user put together the repeat rule of one editor row from combo boxes and date fields.
 * FillRuleDialog must run before the dialog is shown: it remembers the row and turns its stored
 * rule into box positions and dates. Changing the rhythm resets the boxes that depend on it and
 * opens only those it uses. On saving, Choices gathers the fields, the rule is checked, and only a
 * rule without an error is written to the remembered row.
 */
#include "recurring/forms/ruledialogform.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "appointments/forms/appointmentwidgets.h"
#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/forms/style.h"
#include "platform/clock.h"
#include "recurring/recurringeditor.h"
#include "recurring/ruledialog.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"

namespace {

const QColor kLightGreyColour = ToQColor(0xD8D8D8);

QComboBox* ListBox(const QString& name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    // Adding items to an empty combo box makes the first one current. Setting -1 shows the box as
    // not chosen, so a missing choice is not mistaken for the first entry.
    box->setCurrentIndex(-1);
    return box;
}

QGroupBox* Group(const QString& title, const QRect& place, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    group->setGeometry(place);
    return group;
}

QLineEdit* DateField(const QString& name, const QRect& place, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(place);
    // Read-only stops typing but not setText, so the fields are filled by the date picker or by
    // FillRuleDialog.
    edit->setReadOnly(true);
    edit->setMaxLength(21);
    edit->setCursor(Qt::PointingHandCursor);
    return edit;
}

// An open box is white, a closed one silver.
void SetBoxOpen(QComboBox* box, bool open) {
    // Closing a box does not clear it: its index stays and is still read by Choices. Whoever
    // closes a box therefore also has to set a fitting index.
    box->setEnabled(open);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, open ? QColor(Qt::white) : ToQColor(Colour::Silver));
    box->setPalette(p);
}

}  // namespace

TExtWdhTerminForm::TExtWdhTerminForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      DatePickerFields(session.views.datePicker),
      Wdh_SText(new QLabel(this)),
      Wdh_Shape(new QFrame(this)),
      Rhyth_SText(new QLabel(this)),
      ErrLabel(new QLabel(this)),
      SaveBtn(PlainButton(QStringLiteral("&Übernehmen"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)) {
    MakeSilverDialog(this, QStringLiteral("ExtWdhTerminForm"), QStringLiteral("  Termin-Rhythmus ändern"),
                     560, 392);
    Wdh_Shape->setObjectName(QStringLiteral("Wdh_Shape"));
    Wdh_Shape->setGeometry(16, 14, 12, 20);
    Wdh_Shape->setAutoFillBackground(true);
    Wdh_SText->setObjectName(QStringLiteral("Wdh_SText"));
    Wdh_SText->setGeometry(34, 14, 510, 20);
    Rhyth_SText->setObjectName(QStringLiteral("Rhyth_SText"));
    Rhyth_SText->setGeometry(16, 42, 528, 20);
    Rhyth_SText->setAutoFillBackground(true);

    auto* rhythm = Group(QStringLiteral(" Rhythmus "), QRect(16, 72, 260, 56), this);
    // The position in this list is cast directly to Rhythm and back, so the entries must keep the
    // order of that enum. The other three lists are likewise read and set by position, so a
    // reordering would change the meaning of a choice.
    Rhyth_CBox = ListBox(QStringLiteral("Rhyth_CBox"),
                         {QStringLiteral(" täglich"), QStringLiteral(" wöchentlich"),
                          QStringLiteral(" monatlich"), QStringLiteral(" jährlich"),
                          QStringLiteral(" 14-tägig gerade KW"), QStringLiteral(" 14-tägig ungerade KW")},
                         rhythm);
    Rhyth_CBox->setGeometry(10, 22, 240, 24);
    auto* weekend = Group(QStringLiteral(" Samstag/Sonntag "), QRect(284, 72, 260, 56), this);
    SaSo_CBox = ListBox(QStringLiteral("SaSo_CBox"),
                        {QStringLiteral("außer Sa+So"), QStringLiteral("auch Sa+So"),
                         QStringLiteral("außer So "), QStringLiteral("außer Sa")},
                        weekend);
    SaSo_CBox->setGeometry(10, 22, 240, 24);
    auto* weekday = Group(QStringLiteral(" Wochentag "), QRect(16, 134, 260, 56), this);
    Woche_CBox = ListBox(QStringLiteral("Woche_CBox"),
                         {QStringLiteral(" Montag"), QStringLiteral(" Dienstag"), QStringLiteral(" Mittwoch"),
                          QStringLiteral(" Donnerstag"), QStringLiteral(" Freitag"),
                          QStringLiteral(" Samstag"), QStringLiteral(" Sonntag")},
                         weekday);
    Woche_CBox->setGeometry(10, 22, 240, 24);
    auto* nth = Group(QStringLiteral(" Wochentag im Monat "), QRect(284, 134, 260, 56), this);
    Jeden_CBox =
        ListBox(QStringLiteral("Jeden_CBox"),
                {QStringLiteral(" jeden 1."), QStringLiteral(" jeden 2."), QStringLiteral(" jeden 3."),
                 QStringLiteral(" jeden 4."), QStringLiteral(" jeden letzten")},
                nth);
    Jeden_CBox->setGeometry(8, 22, 109, 24);
    auto* hint = new QLabel(QStringLiteral("z.B. am 2. Montag im Monat"), nth);
    QFont small = hint->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    hint->setFont(small);
    hint->setGeometry(118, 26, 140, 16);
    UseSmallFontsOnDenseScreens({hint});

    auto* period = Group(QStringLiteral(" im Zeitraum von-bis "), QRect(16, 196, 528, 56), this);
    Zeitraum1Edit = DateField(QStringLiteral("Zeitraum1Edit"), QRect(10, 22, 110, 24), period);
    (new QLabel(QStringLiteral("-"), period))->move(127, 26);
    Zeitraum2Edit = DateField(QStringLiteral("Zeitraum2Edit"), QRect(140, 22, 110, 24), period);
    auto* exceptions = new QLabel(QStringLiteral("Ausnahmetage"), this);
    exceptions->setGeometry(16, 262, 120, 18);
    // The six fields stand 88 apart, from 16 to 456, and the last one ends at 540. Their object
    // names count from 1, the array from 0.
    for (int i = 0; i < 6; ++i)
        ATagEdits[i] =
            DateField(QStringLiteral("ATag%1Edit").arg(i + 1), QRect(16 + i * 88, 282, 84, 24), this);

    // Each date field needs a letter of its own. The period takes a and b, and the six exception
    // days take c to h, as 'c' + 5 is 'h'.
    DatePickerFields.Register(u'a', Zeitraum1Edit);
    DatePickerFields.Register(u'b', Zeitraum2Edit);
    for (int i = 0; i < 6; ++i) DatePickerFields.Register(QChar(u'c' + i), ATagEdits[i]);

    ErrLabel->setObjectName(QStringLiteral("ErrLabel"));
    ErrLabel->setGeometry(16, 316, 528, 18);
    ErrLabel->setAlignment(Qt::AlignCenter);
    SetColours(ErrLabel, ToQColor(Colour::Silver), ToQColor(185));
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    SaveBtn->setGeometry(170, 346, 104, 27);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(284, 346, 104, 27);
    HelpImage(session_, 140, this)->move(516, 348);

    // activated comes only from a choice by the user, unlike currentIndexChanged. Setting the
    // index in code therefore does not clear the other boxes.
    connect(Rhyth_CBox, &QComboBox::activated, this, [this] { Rhyth_CBoxChange(); });
    connect(SaveBtn, &QPushButton::clicked, this, &TExtWdhTerminForm::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Opens or closes the three dependent boxes to suit the rhythm; the rhythm box itself is not
// touched. Their indexes are left alone, so both callers set them beforehand.
void TExtWdhTerminForm::ShowBoxes(int rhythm) {
    const RuleBoxes open = BoxesOfRhythm(static_cast<Rhythm>(rhythm));
    SetBoxOpen(SaSo_CBox, open.weekend);
    SetBoxOpen(Woche_CBox, open.weekday);
    SetBoxOpen(Jeden_CBox, open.nth);
}

void TExtWdhTerminForm::FillRuleDialog(int row) {
    // The row is kept for SaveBtnClick, which has no other way to know where the rule belongs.
    row_ = row;
    const RecurringEditorState& w = session_.recurring.editorRows;
    Wdh_SText->setText(RecurringRowSummary(session_, row));
    QPalette p = Wdh_Shape->palette();
    p.setColor(QPalette::Window, ToQColor(w.Rows[row].colour));
    Wdh_Shape->setPalette(p);
    // The dialog object is used again for other rows, so an error from an earlier use has to go.
    ErrLabel->clear();
    const QString& rule = w.RecurringEditorRules[row];
    // The stored rule and exceptions are split into box positions and field texts. The result is
    // the same structure Choices builds, so filling and saving mirror each other.
    const RuleChoices c = ChoicesOfRule(rule, w.RecurringEditorExceptions[row], Clock::Today());
    const QSignalBlocker block(Rhyth_CBox);
    Rhyth_CBox->setCurrentIndex(static_cast<int>(c.rhythm));
    SaSo_CBox->setCurrentIndex(c.weekend);
    Woche_CBox->setCurrentIndex(c.weekday);
    Jeden_CBox->setCurrentIndex(c.nth);
    ShowBoxes(static_cast<int>(c.rhythm));
    Zeitraum1Edit->setText(c.start);
    Zeitraum2Edit->setText(c.end);
    for (int i = 0; i < 6; ++i) ATagEdits[i]->setText(c.exceptionDays[i]);
    // The line describes the rule stored in the row. This class sets it only here, so it keeps
    // showing the old rule for comparison while the boxes change.
    Rhyth_SText->setText(RuleSummary(rule));
}

void TExtWdhTerminForm::showEvent(QShowEvent* event) {
    // The frame colour is read at each showing and not in the constructor, so a changed folder
    // setting appears the next time the dialog opens.
    SetColours(Rhyth_SText, kLightGreyColour, ToQColor(session_.folderSettings.frameColour));
    Rhyth_CBox->setFocus();
    QDialog::showEvent(event);
}

void TExtWdhTerminForm::Rhyth_CBoxChange() {
    const int rhythm = Rhyth_CBox->currentIndex();
    // Daily starts with the first entry, "außer Sa+So", so it has a valid choice at once. Any
    // other rhythm starts at -1. Changing from daily to weekly, for example, empties the weekend
    // box, and the weekday has to be chosen anew.
    SaSo_CBox->setCurrentIndex(static_cast<Rhythm>(rhythm) == Rhythm::Daily ? 0 : -1);
    Woche_CBox->setCurrentIndex(-1);
    Jeden_CBox->setCurrentIndex(-1);
    ShowBoxes(rhythm);
}

// Only collects what the fields hold and checks nothing. A box without a choice is passed on as -1
// and an empty date as an empty text, so ConfirmRuleChoices has to deal with both.
RuleChoices TExtWdhTerminForm::Choices() const {
    RuleChoices c;
    c.rhythm = static_cast<Rhythm>(Rhyth_CBox->currentIndex());
    c.weekend = SaSo_CBox->currentIndex();
    c.weekday = Woche_CBox->currentIndex();
    c.nth = Jeden_CBox->currentIndex();
    c.start = Zeitraum1Edit->text();
    c.end = Zeitraum2Edit->text();
    for (int i = 0; i < 6; ++i) c.exceptionDays[i] = ATagEdits[i]->text();
    return c;
}

void TExtWdhTerminForm::SaveBtnClick() {
    ErrLabel->clear();
    const ConfirmedRule confirmed = ConfirmRuleChoices(Choices());
    // With an error the dialog stays open, the fields keep their entries and the row is not
    // touched.
    if (!confirmed.error.isEmpty()) {
        ErrLabel->setText(confirmed.error);
        return;
    }
    // The rule goes into the session before the dialog closes, because the editor draws the row
    // again as soon as the modal call returns.
    TakeConfirmedRule(session_, row_, confirmed);
    accept();
}

/*
 * Writes verdicts, import outcomes and kinds of appointment into widgets the caller passes in,
 * keeping no state of its own. The kind index ties the box to the swatch: it is the item's
 * position, so the box must be filled before a kind is selected.
 */
#include "exchange/forms/verdictdisplay.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/forms/refusalview.h"
#include "planner/viewinputs.h"
#include "session/session.h"

void SetFontColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

void Fill(QLabel* label, const QColor& colour) {
    // Without this a label does not paint its Window colour.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
}

void FillKindBox(Session& session, QComboBox* box) {
    box->clear();
    for (int i = 0; i < kKindsInUse; ++i) box->addItem(KindNameAt(session, i));
    box->setMaxVisibleItems(9);
    // A list below the box: the styles' own pop-up would show every item at once.
    const QString listBelow = QStringLiteral("combobox-popup: 0;");
    // Setting a style sheet restyles the widget, so a refill skips it when already set.
    if (box->styleSheet() != listBelow) box->setStyleSheet(listBelow);
}

void ShowVerdict(QLabel* errLabel, QLabel* verdictLine, QPushButton* importButton,
                 const IcsVerdict& verdict) {
    errLabel->setText(verdict.error);
    verdictLine->setText(verdict.text);
    SetFontColour(verdictLine, verdict.colour);
    importButton->setEnabled(verdict.Importable());
}

void ShowImportOutcome(QLabel* errLabel, QLabel* verdictLine, QPushButton* importButton,
                       const IcsImportResult& r, bool importable) {
    for (const Refusal& refusal : r.refusals) (void)ShowRefusal(refusal);
    errLabel->setText(r.errorText);
    // An empty text leaves the earlier verdict and its colour standing, while the error label is
    // overwritten even then.
    if (!r.verdictText.isEmpty()) {
        verdictLine->setText(r.verdictText);
        SetFontColour(verdictLine, r.verdictColour);
    }
    // No value leaves the button as it was; true still yields a disabled button when importable is
    // false.
    if (r.buttonEnabled) importButton->setEnabled(*r.buttonEnabled && importable);
}

void ShowKindColour(Session& session, QLabel* swatch, int kindIndex) {
    // A negative index, no kind, keeps the swatch's previous colour.
    if (kindIndex >= 0) Fill(swatch, ToQColor(KindColoursOf(session, IcsKindLetter(kindIndex)).fill));
}

void ShowKind(Session& session, QComboBox* box, QLabel* swatch, int kindIndex) {
    box->setCurrentIndex(kindIndex);
    ShowKindColour(session, swatch, kindIndex);
}

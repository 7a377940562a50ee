/*
 * Lets the user tick which of the twelve appointment kinds count as external working time. The
 * choice is kept as a string of twelve characters, '1' for a ticked kind, with the kind's number
 * minus one as position. Prepare re-reads the settings and fills the rows from that string, and
 * SaveBtnClick builds a new string from the boxes and hands it to SaveExternalKinds. The arrays
 * are indexed by kind and not by screen row, so the display order can change without touching the
 * stored format.
 */
#include "timerec/forms/externalkindsform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/catalogue.h"
#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/forms/refusalview.h"
#include "core/systemsettings.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "timerec/breakwindows.h"
#include "timerec/forms/timerecwidgets.h"

namespace {
// Rows from top to bottom: the kinds 10, 11, 12, 7, 8, 9, 1 … 6.
constexpr int kRowOrder[12] = {10, 11, 12, 7, 8, 9, 1, 2, 3, 4, 5, 6};
}  // namespace

TZeitVorgabeForm::TZeitVorgabeForm(Session& session, QWidget* parent)
    : LockedDialog(session, parent), session_(session) {
    setObjectName(QStringLiteral("ZeitVorgabeForm"));
    setWindowTitle(QStringLiteral("  Zeiterfassung"));
    auto* grid = new QGridLayout(this);
    auto* title = TitleLabel(QStringLiteral("Externe Zeiten festlegen"), this);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(HelpImage(session_, 340, this), 0, 2, Qt::AlignRight);
    auto* hint = new QLabel(
        QStringLiteral("Wählen Sie die Terminarten aus, die als anrechenbare externe Zeiten bei der "
                       "Ist-Summe berücksichtigt werden sollen."),
        this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #514F4F"));
    grid->addWidget(hint, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Bezeichnung"), this), 2, 1);
    for (int row = 0; row < 12; ++row) {
        // Turns the screen row into the array index: row 0 holds kind 10, so k is 9, the box is
        // named "AddCBox10" and it sits in grid row 3. Row 6 holds kind 1 with k 0.
        const int k = kRowOrder[row] - 1;
        const QString n = QString::number(k + 1);
        FarbeSText[k] = new QLabel(this);
        FarbeSText[k]->setObjectName(QStringLiteral("Farbe%1SText").arg(n));
        FarbeSText[k]->setFixedSize(20, 16);
        FarbeSText[k]->setAutoFillBackground(true);
        TArtSText[k] = new QLabel(this);
        TArtSText[k]->setObjectName(QStringLiteral("TArt%1SText").arg(n));
        TArtSText[k]->setMinimumWidth(180);
        TArtSText[k]->setAutoFillBackground(true);
        AddCBox[k] = new QCheckBox(this);
        AddCBox[k]->setObjectName(QStringLiteral("AddCBox%1").arg(n));
        grid->addWidget(FarbeSText[k], 3 + row, 0);
        grid->addWidget(TArtSText[k], 3 + row, 1);
        grid->addWidget(AddCBox[k], 3 + row, 2);
    }
    SaveBtn = PlainButton(QStringLiteral("&Speichern"), this);
    CancelBtn = PlainButton(QStringLiteral("&Abbrechen"), this);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    grid->addLayout(ButtonRow({SaveBtn, CancelBtn}), 15, 0, 1, 3);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The lock covers the shared configuration, since the save changes settings that others edit too.
QString TZeitVorgabeForm::LockName() const {
    return session_.catalogue.ConfigLockName;
}

// Returns false when the settings can't be read, before any row has been filled from old values.
bool TZeitVorgabeForm::Prepare() {
    // Re-read under the lock, so that the save keeps what others saved meanwhile.
    if (const Refusal r = ReloadSettings(session_)) {
        ShowRefusal(r);
        return false;
    }
    const FolderSettings& f = session_.folderSettings;
    // A missing "extzeitbox" entry means that no kind counts. The loop below reads flags[0] to
    // flags[11], so it relies on the normalized string having at least twelve characters.
    const QString flags =
        NormalizedExternalFlags(f.settingsLines.IndexOfName(QStringLiteral("extzeitbox")) >= 0
                                    ? f.settingsLines.Value(QStringLiteral("extzeitbox"))
                                    : QStringLiteral("000000000000"));
    for (int k = 0; k < 12; ++k) {
        FarbeSText[k]->clear();
        QPalette p = FarbeSText[k]->palette();
        p.setColor(QPalette::Window, ToQColor(f.KindColour[k]));
        FarbeSText[k]->setPalette(p);
        TArtSText[k]->setText(QStringLiteral(" ") + KindName(session_.folderSettings, k));
        QPalette t = TArtSText[k]->palette();
        t.setColor(QPalette::Window,
                   (k == 4 || k == 5) ? QColor(0xD8, 0xD8, 0xD8) : QColor(0xE0, 0xE0, 0xE0));
        TArtSText[k]->setPalette(t);
        // Kinds 5 and 6 (k 4 and 5) can't be changed by the user and have a darker background.
        // Their stored flag is still put into the box, and isChecked works on a disabled box, so
        // saving keeps it.
        AddCBox[k]->setEnabled(k != 4 && k != 5);
        AddCBox[k]->setChecked(flags[k] == u'1');
    }
    return true;
}

// Builds the string in kind order whatever the row order: with only kinds 1 and 10 ticked it is
// "100000000100".
void TZeitVorgabeForm::SaveBtnClick() {
    QString flags(12, u'0');
    for (int k = 0; k < 12; ++k)
        if (AddCBox[k]->isChecked()) flags[k] = u'1';
    const MarkedSave saved = SaveExternalKinds(session_, flags);
    ShowRefusal(saved.refusal);
    // The dialog closes only after a successful save; otherwise it stays open with the ticks as
    // they are.
    if (saved.saved) accept();
}

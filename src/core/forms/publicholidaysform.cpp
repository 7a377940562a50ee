/*
 * Lets the user tick which regional holidays apply and saves them as a string of 0 and 1, one
 * character per check box. Prepare fills the boxes from the configuration file or, failing that,
 * from the session's flags; TickedFlags turns them back into the string, which SaveClicked hands
 * to SaveHolidayFlags. The position in the string is the only link between a flag and its holiday,
 * so both directions use the same box order. A further button opens the dialog of extra free days.
 */
#include "core/forms/publicholidaysform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/catalogue.h"
#include "core/forms/extrafreedaysform.h"
#include "core/forms/refusalview.h"
#include "core/listedit.h"
#include "core/publicholidays.h"
#include "session/session.h"

TFeiertagForm::TFeiertagForm(Session& session, PublicHolidaysLinks* windows, QWidget* parent)
    : LockedDialog(session, parent), session_(session), windows_(windows) {
    setObjectName(QStringLiteral("FeiertagForm"));
    setWindowTitle(QStringLiteral("  Feiertage und freie Tage"));
    // The row index is also the flag's position in the saved string, so reordering rows would give
    // stored flags to other holidays. The loop below reads kHolidayFlagCount rows, so a larger
    // count needs more rows here and a larger CheckBoxes array.
    static const char16_t* const rows[][2] = {
        {u"Heilige Drei Könige", u"in  BaWü, Bay, SachsAnh"},
        {u"Fronleichnam", u"in  BaWü, Bay, Hess, NoWestf, RhPfalz, Saarl, Sachs*, Thüri*"},
        {u"Mariä Himmelfahrt", u"in  Bay*, Saarl"},
        {u"Reformationstag", u"in  Brand, MeckVorp, Sachs, SachsAnh, Thüri"},
        {u"Allerheiligen", u"in  BaWü, Bay, NoWestf, RhPfalz, Saarl"},
        {u"Buß- und Bettag", u"in  Sachs"},
    };
    auto* grid = new QGridLayout;
    for (int i = 0; i < kHolidayFlagCount; ++i) {
        CheckBoxes[i] = new QCheckBox(QString::fromUtf16(rows[i][0]), this);
        CheckBoxes[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i));
        grid->addWidget(CheckBoxes[i], i, 0);
        grid->addWidget(new QLabel(QString::fromUtf16(rows[i][1]), this), i, 1);
    }
    SaveBtn = new QPushButton(QStringLiteral("&Speichern"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Abbrechen"), this);
    WFeiertageBtn = new QPushButton(QStringLiteral("&Weitere freie Tage vorgeben"), this);

    auto* heading = new QLabel(QStringLiteral("Unterschiedliche Feiertage für Bundesländer vorgeben"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(WFeiertageBtn);
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("* in Gemeinden mit überw. katholischer Bevölkerung"), this));
    layout->addLayout(buttons);

    connect(SaveBtn, &QPushButton::clicked, this, &TFeiertagForm::SaveClicked);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(WFeiertageBtn, &QPushButton::clicked, this, &TFeiertagForm::WFeiertageClicked);
}

QString TFeiertagForm::LockName() const {
    return session_.catalogue.ConfigLockName;
}

bool TFeiertagForm::Prepare() {
    // Without a readable file the boxes show the flags in use; saving reads the file afresh anyway.
    QString flags = session_.publicHolidays.regionalFlags;
    // A load that does not end in Loaded leaves flags at the session's value, and Prepare still
    // returns true after any refusal has been shown.
    const Outcome<ListLoad> loaded = LoadList(session_, session_.catalogue.ConfigFilePath, ConfigLines);
    ShowRefusal(loaded.refusal);
    if (loaded.value == ListLoad::Loaded) flags = HolidayFlagsFromConfig(ConfigLines);
    // A string shorter than the boxes leaves the rest unticked, and a character other than 1
    // counts as unticked: "101" ticks boxes 0 and 2.
    for (int i = 0; i < kHolidayFlagCount; ++i)
        CheckBoxes[i]->setChecked(i < flags.size() && flags[i] == u'1');
    return true;
}

// Writes a character for unticked boxes too, so the length stays fixed: boxes 0 and 2 ticked give
// "101000".
QString TFeiertagForm::TickedFlags() const {
    QString flags;
    for (const QCheckBox* box : CheckBoxes) flags += box->isChecked() ? u'1' : u'0';
    return flags;
}

void TFeiertagForm::SaveClicked() {
    // A failed read or write keeps the dialog open with the boxes as ticked.
    const MarkedSave saved = SaveHolidayFlags(session_, TickedFlags());
    (void)ShowRefusal(saved.refusal);
    // The saved flag decides whether the dialog closes, not whether a refusal was shown.
    if (!saved.saved) return;
    accept();
}

void TFeiertagForm::WFeiertageClicked() {
    TZFeiertageForm* form = windows_ ? windows_->zFeiertageForm() : nullptr;
    // Owns the form only when the links supply none. It must outlive ShowModalLocked, so it is
    // declared outside the if block; a form from the links is not deleted here.
    std::unique_ptr<TZFeiertageForm> own;
    if (!form) {
        own = std::make_unique<TZFeiertageForm>(session_, this);
        form = own.get();
    }
    form->ShowModalLocked();
}

/*
 * Edits three daily break rows, each with a switch, a duration and a time span, which are kept as
 * lines of the folder settings. Prepare reloads the settings and spreads each line over the
 * widgets of its row; RowInput gathers them again into a BreakRow. That same BreakRow feeds both
 * the free minutes, recalculated as fields change, and the save, which takes all three rows
 * together. The dialog closes as accepted only after a successful save.
 */
#include "timerec/forms/breakwindowsform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/catalogue.h"
#include "core/foldersettings.h"
#include "core/forms/refusalview.h"
#include "core/systemsettings.h"
#include "session/session.h"
#include "staff/forms/hourpickerwindow.h"
#include "staff/forms/staffwidgets.h"
#include "timerec/forms/timerecwidgets.h"

namespace {
// ShowRow finds the combo index by looking up the minute text here, so the entries must match the
// stored two-digit form.
const QStringList kQuarterMinutes{QStringLiteral("00"), QStringLiteral("15"), QStringLiteral("30"),
                                  QStringLiteral("45")};
// One picker code per hour field, first index the break and second the side: the start of the
// second break is [1][0], which is 'g'.
const char16_t kPickerCodes[3][2] = {{u'e', u'f'}, {u'g', u'h'}, {u'i', u'j'}};
}  // namespace

TZeitPauseForm::TZeitPauseForm(Session& session, HourPickerWindow* hourPicker, QWidget* parent)
    : LockedDialog(session, parent), session_(session), hourPicker_(hourPicker) {
    setObjectName(QStringLiteral("ZeitPauseForm"));
    setWindowTitle(QStringLiteral("  Zeiterfassung"));
    auto* grid = new QGridLayout(this);
    auto* title = TitleLabel(QStringLiteral("Täglicher Pausenabzug"), this);
    grid->addWidget(title, 0, 0, 1, 6);
    grid->addWidget(HelpImage(session_, 340, this), 0, 7, Qt::AlignRight);
    auto* hint = new QLabel(
        QStringLiteral("Geben Sie hier den Zeitraum vor, innerhalb dem die Pause stattfinden kann"), this);
    hint->setStyleSheet(QStringLiteral("color: #514F4F"));
    hint->setWordWrap(true);
    grid->addWidget(hint, 1, 0, 1, 8);
    grid->addWidget(new QLabel(QStringLiteral("Dauer der Pause"), this), 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Pausen - Zeitraum"), this), 2, 3, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("von"), this), 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("bis"), this), 3, 5);
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        Row& r = Rows[i];
        r.AnCBox = new QCheckBox(QStringLiteral("Pause %1 ").arg(n), this);
        r.AnCBox->setObjectName(QStringLiteral("Pause%1AnCBox").arg(n));
        r.DauerEdit = new QLineEdit(this);
        r.DauerEdit->setObjectName(QStringLiteral("Pause%1DauerEdit").arg(n));
        // Limits the length only; the content is judged when SaveBreakWindows runs.
        r.DauerEdit->setMaxLength(3);
        r.DauerEdit->setFixedWidth(44);
        auto hourEdit = [&](const QString& name) {
            auto* e = new QLineEdit(this);
            e->setObjectName(name);
            // Blocks typing but not setText, so the hour changes through the picker or ShowRow
            // alone.
            e->setReadOnly(true);
            e->setMaxLength(2);
            e->setFixedWidth(30);
            e->setAlignment(Qt::AlignCenter);
            return e;
        };
        auto minutes = [&](const QString& name) {
            auto* c = new QComboBox(this);
            c->setObjectName(name);
            c->addItems(kQuarterMinutes);
            return c;
        };
        r.VonEdit = hourEdit(QStringLiteral("Pause%1VonEdit").arg(n));
        r.VonCBox = minutes(QStringLiteral("Pause%1VonCBox").arg(n));
        r.BisEdit = hourEdit(QStringLiteral("Pause%1BisEdit").arg(n));
        r.BisCBox = minutes(QStringLiteral("Pause%1BisCBox").arg(n));
        r.LabelM = new QLabel(this);
        r.LabelM->setObjectName(QStringLiteral("LabelM%1").arg(n));
        // Hidden, yet UpdateFreeMinutes keeps its text current. It has to exist before the
        // connections below, whose handlers write to it.
        r.LabelM->hide();
        const int y = 4 + i;
        grid->addWidget(r.AnCBox, y, 0);
        grid->addWidget(r.DauerEdit, y, 1);
        grid->addWidget(new QLabel(QStringLiteral("Min."), this), y, 2);
        grid->addWidget(r.VonEdit, y, 3);
        grid->addWidget(r.VonCBox, y, 4);
        grid->addWidget(r.BisEdit, y, 5);
        grid->addWidget(r.BisCBox, y, 6);
        grid->addWidget(new QLabel(QStringLiteral("Uhr"), this), y, 7);
        // The handlers capture the row index and read the whole row afresh, so it does not matter
        // which field changed. They also run while ShowRow is still filling the row, on a mix of
        // old and new values.
        connect(r.DauerEdit, &QLineEdit::textChanged, this, [this, i] { UpdateFreeMinutes(i); });
        connect(r.VonEdit, &QLineEdit::textChanged, this, [this, i] { UpdateFreeMinutes(i); });
        connect(r.BisEdit, &QLineEdit::textChanged, this, [this, i] { UpdateFreeMinutes(i); });
        connect(r.VonCBox, &QComboBox::currentIndexChanged, this, [this, i] { UpdateFreeMinutes(i); });
        connect(r.BisCBox, &QComboBox::currentIndexChanged, this, [this, i] { UpdateFreeMinutes(i); });
        for (int side = 0; side < 2; ++side) {
            QLineEdit* field = side == 0 ? r.VonEdit : r.BisEdit;
            const QChar code(kPickerCodes[i][side]);
            // Field and code are copied into the click handler because both are locals of this
            // loop.
            OnClick(field, [this, field, code] {
                // The grey background marks the field being picked for until Pick returns, and is
                // removed whether or not an hour was chosen.
                field->setStyleSheet(QStringLiteral("background: #D8D8D8"));
                const std::optional<int> hour =
                    hourPicker_
                        ? hourPicker_->Pick(code, mapToGlobal(field->geometry().topLeft()) + QPoint(4, 56),
                                            HourOfField(field->text()), 0, 0)
                        : std::nullopt;
                field->setStyleSheet(QString());
                // Tests whether there is a value, not the value itself, so hour 0 is accepted.
                // Without a choice or a picker the old hour stays. The number is written without a
                // leading zero, 7 as "7", and a changed text triggers the free minutes.
                if (hour) field->setText(QString::number(*hour));
            });
        }
    }
    ErrLabel = new QLabel(this);
    ErrLabel->setObjectName(QStringLiteral("ErrLabel"));
    ErrLabel->setAlignment(Qt::AlignCenter);
    ErrLabel->setStyleSheet(QStringLiteral("color: #B90000; background: #D8D8D8"));
    grid->addWidget(ErrLabel, 7, 0, 1, 8);
    SaveBtn = PlainButton(QStringLiteral("&Speichern"), this);
    CancelBtn = PlainButton(QStringLiteral("&Abbrechen"), this);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    grid->addLayout(ButtonRow({SaveBtn, CancelBtn}), 8, 0, 1, 8);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QString TZeitPauseForm::LockName() const {
    return session_.catalogue.ConfigLockName;
}

// A failed reload returns false before any row is touched, so the widgets never show a partly
// loaded state.
bool TZeitPauseForm::Prepare() {
    ErrLabel->clear();
    // The file as it is now, under the lock the menu took.
    if (const Refusal r = ReloadSettings(session_)) {
        ShowRefusal(r);
        return false;
    }
    const StringList& settings = session_.folderSettings.settingsLines;
    for (int i = 0; i < 3; ++i) {
        // Rows count from 0 but keys from 1, so row 0 reads "pausenzeit1". The default applies
        // only where the key is missing; a key that is present goes to ShowRow with whatever value
        // it has.
        const QString key = QStringLiteral("pausenzeit%1").arg(i + 1);
        const int at = settings.IndexOfName(key);
        ShowRow(i, at >= 0 ? settings.ValueFromIndex(at) : DefaultBreakWindow(i));
    }
    return true;
}

void TZeitPauseForm::ShowRow(int i, const QString& value) {
    const BreakRow row = BreakRowOf(value);
    Row& r = Rows[i];
    r.AnCBox->setChecked(row.active);
    r.DauerEdit->setText(row.duration);
    r.VonEdit->setText(row.fromHour);
    // A minute that is not in the list, such as "20", gives index -1; the combo then shows no
    // selection and RowInput returns an empty text for it.
    r.VonCBox->setCurrentIndex(kQuarterMinutes.indexOf(row.fromMinute));
    r.BisEdit->setText(row.toHour);
    r.BisCBox->setCurrentIndex(kQuarterMinutes.indexOf(row.toMinute));
    // Needed in addition to the signals: they fire only when a value really changes, and the
    // checkbox is not connected at all. This call calculates once from the completely filled row.
    UpdateFreeMinutes(i);
}

// Returns the raw widget texts without conversion or checks, so the free minutes and the save work
// from identical input.
BreakRow TZeitPauseForm::RowInput(int i) const {
    const Row& r = Rows[i];
    BreakRow row;
    row.active = r.AnCBox->isChecked();
    row.duration = r.DauerEdit->text();
    row.fromHour = r.VonEdit->text();
    row.fromMinute = r.VonCBox->currentText();
    row.toHour = r.BisEdit->text();
    row.toMinute = r.BisCBox->currentText();
    return row;
}

void TZeitPauseForm::UpdateFreeMinutes(int i) {
    Rows[i].LabelM->setText(QString::number(BreakFreeMinutes(RowInput(i))));
}

void TZeitPauseForm::SaveBtnClick() {
    // Removes the message of an earlier attempt, which would otherwise remain beside entries that
    // have since been corrected.
    ErrLabel->clear();
    const BreakSaveResult r = SaveBreakWindows(session_, {RowInput(0), RowInput(1), RowInput(2)});
    // Refused brings its own text, shown inside the dialog, and the rows stay as entered. Other
    // outcomes report through ShowRefusal instead.
    if (r.outcome == BreakSave::Refused) {
        ErrLabel->setText(r.error);
        return;
    }
    // A failed save keeps the entries open.
    ShowRefusal(r.refusal);
    if (r.outcome == BreakSave::Saved) accept();
}

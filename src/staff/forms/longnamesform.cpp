/*
 * Gives an employee a longer display name, picked from a list of keys. The dialog holds no data of
 * its own: typing goes straight into session_.staff.longNames, and ShowState copies that state
 * back into the label and the edit. Each showing runs MaLBezFormShow first and then refills the
 * list; a click on an entry goes through MaLBezChoose, and the save button hands the session to
 * MaLBezSave, whose answer decides whether the window closes.
 */
#include "staff/forms/longnamesform.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/forms/characterlimit.h"
#include "core/forms/refusalview.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "staff/longnames.h"

TMaLBezForm::TMaLBezForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      MaLBezLBox(new QListWidget(this)),
      MaLBezSText(new QLabel(this)),
      MaLBezEdit(new QLineEdit(this)),
      SaveBtn(PlainButton(QStringLiteral("&Speichern"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Abbrechen"), this)) {
    setObjectName(QStringLiteral("MaLBezForm"));
    setWindowTitle(QStringLiteral("  Mitarbeiter-Langer Name ändern"));
    LimitCharacters(MaLBezEdit, kLongNameLength);
    // The ruler and the edit share one fixed-pitch font, so the digits above count the typed
    // characters; with a proportional font they would drift apart.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    MaLBezEdit->setFont(fixed);
    auto* ruler = new QLabel(QStringLiteral("12345678901234567890"), this);
    ruler->setFont(fixed);
    auto* note =
        new QLabel(QStringLiteral("Sollten die 10 Zeichen für den\nMitarbeiternamen in der \n"
                                  "Mitarbeiterliste nicht ausreichen,\nkönnen Sie hier zusätzlich einen\n"
                                  "längeren Namen eingeben\n( max 20 Zeichen ) .\n\n"
                                  "Der lange Name wird an Stelle des\nkurzen Namens angezeigt."),
                   this);
    UseSmallFontsOnDenseScreens({note});

    auto* right = new QVBoxLayout;
    right->addWidget(MaLBezSText);
    right->addWidget(ruler);
    right->addWidget(MaLBezEdit);
    right->addWidget(note);
    right->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("alphabetische Mitarbeiter - Liste"), this));
    left->addWidget(MaLBezLBox, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    auto* buttons = ButtonRow({SaveBtn, CancelBtn});
    buttons->insertWidget(0, HelpImage(session_, 95, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(480, 400);

    // textEdited fires for the user's typing only, not for setText, so ShowState can fill the edit
    // without writing back into the state.
    connect(MaLBezEdit, &QLineEdit::textEdited, this,
            [this](const QString& t) { session_.staff.longNames.longNameText = t; });
    // The entry's text is itself the key given to MaLBezChoose, so the list has to show the keys
    // unchanged.
    connect(MaLBezLBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        MaLBezChoose(session_, item->text());
        ShowState();
        MaLBezEdit->setFocus();
    });
    connect(SaveBtn, &QPushButton::clicked, this, [this] {
        const LongNamesSaving saving = MaLBezSave(session_);
        ShowRefusal(saving.refusal);
        // Closing depends on saving.closes alone, not on whether a refusal was shown.
        if (saving.closes) accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TMaLBezForm::showEvent(QShowEvent* event) {
    ShowRefusals(MaLBezFormShow(session_));
    const QSignalBlocker block(MaLBezLBox);
    // addItems appends, so without clear() a second showing would list the keys twice.
    MaLBezLBox->clear();
    MaLBezLBox->addItems(session_.staff.longNames.longNameKeys);
    ShowState();
    QDialog::showEvent(event);
}

void TMaLBezForm::ShowState() {
    const LongNameEditorState& s = session_.staff.longNames;
    MaLBezSText->setText(s.editedKey);
    MaLBezEdit->setText(s.longNameText);
}

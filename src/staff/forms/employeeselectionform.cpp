/*
 * Lets the user put together the set of employees to be displayed, one by one, by department or by
 * a stored filter. The working selection lives in the session's employeeSelection state: showEvent
 * rebuilds it, the handlers change it there, and ShowState redraws both lists, both combo boxes
 * and the counters from it. Nothing is held back in the dialog for a later confirmation. That is
 * why done() applies the selection whatever the result code is.
 */
#include "staff/forms/employeeselectionform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/forms/refusalview.h"
#include "core/forms/style.h"
#include "session/session.h"
#include "staff/employeeselection.h"
#include "staff/forms/staffwidgets.h"

// Keine Auswahl has its shortcut on the U because Anzeigen already uses Alt+A in this dialog.
TMaFilterForm::TMaFilterForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      ViewAlleMaLBox(new QListWidget(this)),
      ViewMaFilterLBox(new QListWidget(this)),
      DazuBtn(PlainButton(QStringLiteral(">>>>"), this)),
      WegBtn(PlainButton(QStringLiteral("<<<<"), this)),
      DelBtn(PlainButton(QStringLiteral("Keine A&uswahl"), this)),
      AbtCBox(new QComboBox(this)),
      FilterCBox(new QComboBox(this)),
      CountMaLSText(new QLabel(this)),
      CountMaFSText(new QLabel(this)),
      StaticText1(new QLabel(this)),
      AnzeigBtn(PlainButton(QStringLiteral("&Anzeigen"), this)),
      CancelBtn(PlainButton(QStringLiteral("&Schließen"), this)) {
    setObjectName(QStringLiteral("MaFilterForm"));
    setWindowTitle(QStringLiteral("  Mitarbeiterliste filtern"));
    SetColours(StaticText1, QColor(0xD8, 0xD8, 0xD8), Qt::black);
    StaticText1->setAlignment(Qt::AlignCenter);
    auto* hint = new QLabel(QStringLiteral("Mitarbeiter durch Doppelklick auswählen oder entfernen"), this);
    UseSmallFontsOnDenseScreens({hint});

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Mitarbeiter-Liste"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Ausgewählte Mitarbeiter"), this), 0, 2);
    grid->addWidget(ViewAlleMaLBox, 1, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(DazuBtn);
    moves->addWidget(WegBtn);
    moves->addStretch();
    grid->addLayout(moves, 1, 1);
    grid->addWidget(ViewMaFilterLBox, 1, 2);
    grid->addWidget(CountMaLSText, 2, 0);
    grid->addWidget(CountMaFSText, 2, 2);
    grid->setRowStretch(1, 1);
    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Abteilung"), this));
    choices->addWidget(AbtCBox, 1);
    choices->addWidget(new QLabel(QStringLiteral("Filter"), this));
    choices->addWidget(FilterCBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpImage(session_, 70, this));
    buttons->addWidget(DelBtn);
    buttons->addStretch();
    buttons->addWidget(AnzeigBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(StaticText1);
    layout->addLayout(grid, 1);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    resize(560, 460);

    // Each step changes only the session; the wrapper adds the ShowState that makes the change
    // visible.
    auto act = [this](auto step) {
        return [this, step] {
            step();
            ShowState();
        };
    };
    // The handlers are kept in variables because a button and a double click share each of them.
    // The row is a position in the list as ShowState last filled it, so the lists must keep the
    // order of unselectedNames and selectedNames; sorting the widgets would pick the wrong
    // employee.
    auto dazu = act([this] { SelectEmployeeAt(session_, SelectedRow(ViewAlleMaLBox)); });
    auto weg = act([this] { DeselectEmployeeAt(session_, SelectedRow(ViewMaFilterLBox)); });
    connect(DazuBtn, &QPushButton::clicked, this, dazu);
    connect(ViewAlleMaLBox, &QListWidget::itemDoubleClicked, this, dazu);
    connect(WegBtn, &QPushButton::clicked, this, weg);
    connect(ViewMaFilterLBox, &QListWidget::itemDoubleClicked, this, weg);
    connect(DelBtn, &QPushButton::clicked, this, act([this] { ClearEmployeeSelection(session_); }));
    // activated reports only choices made by the user, so the refill in ShowState cannot start
    // this handler again. It also fires when the current entry is picked once more, which selects
    // that department's members anew. The index is stored first because ChooseDepartmentMembers is
    // handed nothing but the session.
    connect(AbtCBox, &QComboBox::activated, this, [this](int index) {
        session_.staff.employeeSelection.departmentIndex = index;
        ShowRefusal(ChooseDepartmentMembers(session_));
        ShowState();
    });
    connect(FilterCBox, &QComboBox::activated, this, [this](int index) {
        session_.staff.employeeSelection.filterIndex = index;
        ShowRefusal(ChooseFilterMembers(session_));
        ShowState();
    });
    connect(AnzeigBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The rebuild comes first, since ShowState only displays what the state already holds.
void TMaFilterForm::showEvent(QShowEvent* event) {
    RebuildEmployeeSelection(session_);
    ShowState();
    QDialog::showEvent(event);
}

void TMaFilterForm::ShowState() {
    const EmployeeFilterState& s = session_.staff.employeeSelection;
    const QSignalBlocker b1(AbtCBox), b2(FilterCBox);
    // Refilling removes the marks in both lists, so a further move by button needs a newly marked
    // row.
    ViewAlleMaLBox->clear();
    ViewAlleMaLBox->addItems(s.unselectedNames.Lines());
    ViewMaFilterLBox->clear();
    ViewMaFilterLBox->addItems(s.selectedNames.Lines());
    AbtCBox->clear();
    AbtCBox->addItems(s.departmentItems);
    // Adding items to an empty combo box makes the first one current, so the stored index has to
    // be set after the items. An index of -1 leaves the box without a choice.
    AbtCBox->setCurrentIndex(s.departmentIndex);
    FilterCBox->clear();
    FilterCBox->addItems(s.filterItems);
    FilterCBox->setCurrentIndex(s.filterIndex);
    CountMaLSText->setText(s.unselectedCountCaption);
    CountMaFSText->setText(s.selectedCountCaption);
    StaticText1->setText(s.selectionCaption);
}

// Hiding the dialog comes first, so handlers of its finished, accepted and rejected signals run
// before the filter is applied. Code after a returning exec() finds it applied.
void TMaFilterForm::done(int result) {
    QDialog::done(result);
    ApplyEmployeeFilter(session_);
}

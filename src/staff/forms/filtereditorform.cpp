/*
 * Manages named employee filters: choosing, creating, renaming, saving and deleting them, and
 * ordering their members. The session's filterEditor state holds the names, the members and which
 * controls are enabled; handlers pass it to the FilterEditor functions and then call ShowState to
 * redraw everything from it. ShowLocked has to be the entry, because it takes the chosen filter
 * file before the dialog shows and loads. FilterEditorClose gives the file back, from done() and
 * once more after the modal run.
 */
#include "staff/forms/filtereditorform.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/colours.h"
#include "core/foldersettings.h"
#include "core/forms/characterlimit.h"
#include "core/forms/listeditdialog.h"
#include "core/forms/modal.h"
#include "core/forms/refusalview.h"
#include "core/forms/style.h"
#include "core/workstationstate.h"
#include "session/session.h"
#include "staff/forms/staffwidgets.h"
#include "staff/workstationsettings.h"

namespace {

// Refills a list and marks one row if marked is a valid position. With three items, 2 marks the
// last one, while 3 or -1 leaves the list unmarked, so the result of an indexOf that found nothing
// can be passed in directly. The blocker silences only the widget's own signals; its model still
// updates the display.
void Fill(QListWidget* list, const QStringList& items, int marked = -1) {
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(items);
    if (marked >= 0 && marked < items.size()) list->setCurrentRow(marked);
}

}  // namespace

TZusFilterForm::TZusFilterForm(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      FilterLBox(new QListWidget(this)),
      FilterEdit(new QLineEdit(this)),
      ViewMaFilterLBox(new QListWidget(this)),
      ViewAlleMaLBox(new QListWidget(this)),
      WegBtn(PlainButton(QStringLiteral("<<<<"), this)),
      DazuBtn(PlainButton(QStringLiteral(">>>>"), this)),
      Zeile_hoch_SBtn(new QToolButton(this)),
      Zeile_runt_SBtn(new QToolButton(this)),
      FilterNeuBtn(PlainButton(QStringLiteral("Filter &neu"), this)),
      FilterSaveBtn(PlainButton(QStringLiteral("Filter &speichern"), this)),
      FilterDelBtn(PlainButton(QStringLiteral("&Filter löschen"), this)),
      CloseBtn(PlainButton(QStringLiteral("&Schließen"), this)),
      CountFilterSText(new QLabel(this)),
      CountMaFSText(new QLabel(this)),
      CountMaLSText(new QLabel(this)),
      ErrLabel(MakeErrorLabel(this)) {
    setObjectName(QStringLiteral("ZusFilterForm"));
    setWindowTitle(QStringLiteral("  Filter verwalten"));
    resize(760, 480);
    // ShowState marks a filter by its position in filterNames, so the list must keep that order.
    FilterLBox->setSortingEnabled(false);
    LimitCharacters(FilterEdit, kFilterNameLength);
    Zeile_hoch_SBtn->setArrowType(Qt::UpArrow);
    Zeile_runt_SBtn->setArrowType(Qt::DownArrow);

    auto* filters = new QVBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Vorhandene Filter"), this));
    filters->addWidget(FilterLBox, 1);
    filters->addWidget(CountFilterSText);
    filters->addWidget(new QLabel(QStringLiteral("Filterbezeichnung"), this));
    filters->addWidget(FilterEdit);
    // The 20 in this label is fixed text and does not follow kFilterNameLength; a change to the
    // constant needs a change here.
    filters->addWidget(new QLabel(QStringLiteral("max. 20 Zeichen"), this));
    filters->addWidget(FilterNeuBtn);
    filters->addWidget(FilterSaveBtn);
    filters->addWidget(FilterDelBtn);

    auto* members = new QGridLayout;
    members->addWidget(new QLabel(QStringLiteral("Ausgewählte Mitarbeiter"), this), 0, 0);
    // Both employee lists span rows 1 to 4, beside the arrows in rows 1 and 2 and the move buttons
    // in rows 3 and 4. The selected members stand on the left here, so the button pointing left is
    // the one that adds.
    members->addWidget(ViewMaFilterLBox, 1, 0, 4, 1);
    members->addWidget(Zeile_hoch_SBtn, 1, 1);
    members->addWidget(Zeile_runt_SBtn, 2, 1);
    members->addWidget(WegBtn, 3, 2);
    members->addWidget(DazuBtn, 4, 2);
    members->addWidget(new QLabel(QStringLiteral("Mitarbeiter-Liste"), this), 0, 3);
    members->addWidget(ViewAlleMaLBox, 1, 3, 4, 1);
    members->addWidget(CountMaFSText, 5, 0);
    members->addWidget(CountMaLSText, 5, 3);
    // Row 4 takes the spare height when the dialog grows, and the lists grow with it because they
    // span that row.
    members->setRowStretch(4, 1);
    members->addWidget(
        new QLabel(QStringLiteral("Mitarbeiter kann auch durch Doppelklick ausgewählt oder entfernt "
                                  "werden"),
                   this),
        6, 0, 1, 4);

    auto* top = new QHBoxLayout;
    top->addLayout(filters, 1);
    top->addLayout(members, 3);
    auto* buttons = ButtonRow({CloseBtn});
    buttons->insertWidget(0, HelpImage(session_, 20, this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(ErrLabel);
    layout->addLayout(buttons);

    connect(FilterEdit, &QLineEdit::textEdited, this,
            [this](const QString& t) { session_.staff.filterEditor.filterNameText = t; });
    connect(FilterLBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The text is taken before ShowState runs, because refilling FilterLBox deletes item. It
        // must not be used after that call.
        FilterEditorChoose(session_.staff.filterEditor, item->text());
        ShowState();
    });
    // currentRow() is -1 when no row is current, and that value is passed on unchecked, so
    // FilterEditorAddMember and FilterEditorRemoveMember have to cope with it.
    auto add = [this] {
        FilterEditorAddMember(session_.staff.filterEditor, ViewAlleMaLBox->currentRow());
        ShowState();
    };
    auto remove = [this] {
        FilterEditorRemoveMember(session_.staff.filterEditor, ViewMaFilterLBox->currentRow());
        ShowState();
    };
    connect(WegBtn, &QPushButton::clicked, this, add);
    connect(ViewAlleMaLBox, &QListWidget::itemDoubleClicked, this, add);
    connect(DazuBtn, &QPushButton::clicked, this, remove);
    connect(ViewMaFilterLBox, &QListWidget::itemDoubleClicked, this, remove);
    // The first pair fixes the element type, which lets the second be written as a plain braced
    // list. The lambda copies up, since the loop variables are gone by the time a button is
    // clicked.
    for (auto [button, up] : {std::pair{Zeile_hoch_SBtn, true}, {Zeile_runt_SBtn, false}})
        connect(button, &QToolButton::clicked, this, [this, up] {
            // The returned row is marked after the refill, so that the arrow can be clicked again
            // without marking a member first. The other handlers call ShowState without a row and
            // leave the members unmarked.
            ShowState(
                FilterEditorMoveMember(session_.staff.filterEditor, ViewMaFilterLBox->currentRow(), up));
        });
    connect(FilterNeuBtn, &QPushButton::clicked, this, [this] {
        FilterEditorNew(session_.staff.filterEditor);
        ShowState();
        // Focus moves after ShowState, which has by then set whether the name field can be edited.
        FilterEdit->setFocus();
    });
    connect(FilterSaveBtn, &QPushButton::clicked, this, [this] {
        // The textEdited handler misses text set by the program, so the field is read once more
        // before saving.
        session_.staff.filterEditor.filterNameText = FilterEdit->text();
        ShowRefusal(FilterEditorSave(session_, session_.staff.filterEditor).refusal);
        ShowState();
    });
    connect(FilterDelBtn, &QPushButton::clicked, this, [this] {
        ShowRefusal(FilterEditorDelete(session_, session_.staff.filterEditor).refusal);
        ShowState();
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// Returns 0 when the file was refused and 1 once it was obtained, however the dialog was closed
// afterwards. After a normal run done() has already called FilterEditorClose, so the call below is
// the second one and the function must allow that.
int TZusFilterForm::ShowLocked(FilterFile file) {
    if (const Refusal r = TakeFilterFile(session_, session_.staff.filterEditor, file)) {
        ShowRefusal(r);
        return 0;
    }
    setWindowTitle(file == FilterFile::Personal ? QStringLiteral("  Filter verwalten von ") +
                                                      session_.workstation.workstationEmployeeName
                                                : QStringLiteral("  Filter verwalten"));
    ShowModal(*this);
    // Also when the dialog never showed.
    ShowRefusal(FilterEditorClose(session_, session_.staff.filterEditor));
    return 1;
}

void TZusFilterForm::showEvent(QShowEvent* event) {
    ShowRefusals(FilterEditorShow(session_, session_.staff.filterEditor));
    // The counters are coloured at each showing rather than in the constructor, so a frame colour
    // changed in the meantime is picked up.
    const QColor frame = ToQColor(session_.folderSettings.frameColour);
    for (QLabel* count : {CountFilterSText, CountMaFSText, CountMaLSText}) {
        QPalette p = count->palette();
        p.setColor(QPalette::WindowText, frame);
        count->setPalette(p);
    }
    ShowState();
    QDialog::showEvent(event);
    FilterEdit->setFocus();
}

void TZusFilterForm::done(int result) {
    // Runs before QDialog::done, so a refusal is reported while the dialog is still on screen.
    ShowRefusal(FilterEditorClose(session_, session_.staff.filterEditor));
    QDialog::done(result);
}

// Redraws all widgets from the state; markedMember is the row to mark among the selected members,
// or -1 for none.
void TZusFilterForm::ShowState(int markedMember) {
    const FilterEditorState& s = session_.staff.filterEditor;
    // The filter whose name equals the text in the name field is marked. A name that is not in the
    // list gives -1 and leaves no filter marked.
    Fill(FilterLBox, s.filterNames, s.filterNames.indexOf(s.filterNameText));
    Fill(ViewMaFilterLBox, s.selectedNames.Lines(), markedMember);
    Fill(ViewAlleMaLBox, s.unselectedNames.Lines());
    // setText does not raise textEdited, so this does not write back into filterNameText.
    FilterEdit->setText(s.filterNameText);
    FilterEdit->setReadOnly(!s.nameEditable);
    // The grey background shows that the name is locked, as a read-only field would otherwise look
    // like an editable one.
    SetColours(FilterEdit, s.nameEditable ? QColor(Qt::white) : QColor(0xD8, 0xD8, 0xD8), Qt::black);
    FilterSaveBtn->setEnabled(s.saveEnabled);
    CountFilterSText->setText(QString::number(s.filterNames.size()));
    CountMaFSText->setText(QString::number(s.selectedKeys.Count()));
    CountMaLSText->setText(QString::number(s.unselectedKeys.Count()));
    ErrLabel->setText(s.errorText);
}

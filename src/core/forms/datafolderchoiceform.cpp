/*
 * Runs the dialog in which the user names the data folder, by typing or through a folder picker.
 * Each time the dialog is shown, the prompt and the folder text are taken from the session again.
 * Confirming hands the text to TakeDataFolder, and only its success closes the dialog and repaints
 * the main window; cancelling tells the session side first and then rejects. The slots hold little
 * logic of their own and pass the shared session on to the core functions.
 */
#include "core/forms/datafolderchoiceform.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "core/datafolderchoice.h"
#include "core/forms/messagebox.h"
#include "core/forms/messageboxtalk.h"
#include "core/forms/standardicons.h"
#include "core/help.h"
#include "session/session.h"

namespace {
constexpr int kHelpTopic = 80;
}  // namespace

TMaOpenForm::TMaOpenForm(Session& session, DataFolderChoiceLinks* windows, QWidget* parent)
    : QDialog(parent), session_(session), windows_(windows) {
    setObjectName(QStringLiteral("MaOpenForm"));
    setWindowTitle(QStringLiteral("  VELORIN - Ordner öffnen "));

    Label2 = new QLabel(this);
    Label6 = new QLabel(QStringLiteral("Ausgewählter Ordner"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setMinimumWidth(420);
    OrdnerBtn = new QToolButton(this);
    OrdnerBtn->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    OrdnerBtn->setToolTip(QStringLiteral("VELORIN-Ordner wählen"));
    UebernehmenBtn = new QPushButton(QStringLiteral("&Übernehmen"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Abbrechen"), this);
    HilfeImage = new QLabel(this);
    SetStandardPixmapOnShow(HilfeImage, QStyle::SP_DialogHelpButton, 24);
    HilfeImage->setToolTip(QStringLiteral("Hilfedatei öffnen"));
    G12OrdnerImage = new QLabel(this);
    SetStandardPixmapOnShow(G12OrdnerImage, QStyle::SP_DirIcon, 32);
    // Both pictures are plain labels without a clicked signal, so their mouse events are caught in
    // eventFilter.
    for (QLabel* image : {HilfeImage, G12OrdnerImage}) image->installEventFilter(this);
    const struct {
        QWidget* w;
        const char* name;
    } names[] = {{Label2, "Label2"},
                 {Label6, "Label6"},
                 {Edit1, "Edit1"},
                 {OrdnerBtn, "OrdnerBtn"},
                 {UebernehmenBtn, "UebernehmenBtn"},
                 {CancelBtn, "CancelBtn"},
                 {HilfeImage, "HilfeImage"},
                 {G12OrdnerImage, "G12OrdnerImage"}};
    // The object names equal the member names, so that the controls can be found by name; a new
    // control needs its own row in the table above.
    for (const auto& n : names) n.w->setObjectName(QString::fromLatin1(n.name));
    if (logicalDpiX() > 96) Label6->setFont(QFont(QStringLiteral("Small Fonts"), 7));

    auto* grid = new QGridLayout(this);
    // The folder picture spans the three rows of prompt, caption and edit in column 0; the button
    // row below takes all three columns.
    grid->addWidget(G12OrdnerImage, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(Label2, 0, 1, 1, 2);
    grid->addWidget(Label6, 1, 1, 1, 2);
    grid->addWidget(Edit1, 2, 1);
    grid->addWidget(OrdnerBtn, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HilfeImage);
    buttons->addStretch();
    buttons->addWidget(UebernehmenBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 3, 0, 1, 3);

    // Enter in the edit field therefore acts like a click on this button.
    UebernehmenBtn->setDefault(true);
    connect(OrdnerBtn, &QToolButton::clicked, this, &TMaOpenForm::OrdnerBtnClick);
    connect(UebernehmenBtn, &QPushButton::clicked, this, &TMaOpenForm::UebernehmenBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TMaOpenForm::CancelBtnClick);
}

// The fields are filled here and not in the constructor, so a dialog that is shown again starts
// from the session's current state and drops text left over from before.
void TMaOpenForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// The two pictures answer to different gestures: the help picture to a single click, on release,
// and the folder picture only to a double click. Handled events stop here.
bool TMaOpenForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == HilfeImage && event->type() == QEvent::MouseButtonRelease) {
        HilfeImageClick();
        return true;
    }
    if (watched == G12OrdnerImage && event->type() == QEvent::MouseButtonDblClick) {
        G12OrdnerImageDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TMaOpenForm::FormShow() {
    Label2->setText(DataFolderPrompt(session_));
    Edit1->setText(InitialFolderText(session_));
}

void TMaOpenForm::OrdnerBtnClick() {
    FolderPicker.SetRootDir(QStringLiteral("Desktop"));
    FolderPicker.SetTitel(QStringLiteral("Ordner mit Velorin-Dateien (*.vld) auswählen"));
    // The picker starts from the session's initial folder, not from what has been typed into Edit1
    // meanwhile.
    FolderPicker.SetStartDir(InitialFolderText(session_));
    // A picker that ends without a choice leaves the text in Edit1 as it was. A choice only fills
    // the field; the folder is taken with UebernehmenBtn.
    if (FolderPicker.Execute(session_)) Edit1->setText(FolderPicker.SelectedFolder);
}

void TMaOpenForm::UebernehmenBtnClick() {
    // Restarting the session is handed over as a callback, so this dialog does not decide when it
    // happens. On false the dialog stays open with its text, and the user can correct it or
    // cancel.
    if (!TakeDataFolder(
            session_, Edit1->text(), [this] { StartFreshSession(session_); }, MessageBoxTalk()))
        return;
    // The dialog is closed before the main window repaints. windows_ may be null, in which case
    // the repaint is left out.
    accept();
    if (windows_) windows_->FormPaint();
}

void TMaOpenForm::CancelBtnClick() {
    CancelDataFolderDialog(session_);
    reject();
}

void TMaOpenForm::HilfeImageClick() {
    ShowHelpTopic(session_, kHelpTopic);
}

void TMaOpenForm::G12OrdnerImageDblClick() {
    ShowMessageDialog(BuildNoticeText(session_));
}

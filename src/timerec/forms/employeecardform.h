#pragma once
// "  Mitarbeiter-Info": an employee's contact data and, on request, the
// bookings and time account of the shown month.
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

#include "planner/hover.h"
#include "timerec/forms/accountwidgets.h"

struct Session;
class QLabel;
class QPushButton;
class QTreeWidget;
class TLBoxMessageForm;
class TMonatGrafikZeForm;

class TMaAnzTelForm : public QDialog, public ContactCardWindow {
    Q_OBJECT
  public:
    // graphic shows the month graphic, textWindow the external times' explanation (none where a
    // test builds the card alone).
    explicit TMaAnzTelForm(Session& session, TMonatGrafikZeForm* graphic, TLBoxMessageForm* textWindow,
                           QWidget* parent = nullptr);
    ~TMaAnzTelForm() override;
    void ShowContactCard(const ContactCard& card) override;

    QLabel* StaticText1;  // the employee's long name
    QLabel* MaSText;      // hidden: the key
    QLabel* MaAbtLabel;
    QLabel* BezTelefonLabel;
    QLabel* MaTelLabel;
    QLabel* BezMobilLabel;
    QLabel* MaMobilLabel;
    QLabel* BezMailLabel;
    QLabel* MaMailLabel;
    QLabel* Label1;  // month heading
    QLabel* Label2;  // notice
    QLabel* InfoImage;
    QLabel* HilfeImage;
    QLabel* PfeilnuImage;
    QTreeWidget* MaAnzTelListView;
    QStringList MonBuchREdit;  // the display lines as shown
    QPushButton* AnzeigeBtn;
    QPushButton* ExportBuchungBtn;
    QPushButton* MonatGrafikBtn;
    QPushButton* CloseBtn;
    QLabel* StaticText2;   // "?" of an overlap
    QLabel* StaticText16;  // "Überstunden" / "Fehlstunden"
    QLabel* StaticText18Caption;
    QLabel* StaticText19Caption;
    // The value labels of the account, in the order of MonthAccountLabels.
    QLabel *StaticText23, *StaticText17, *StaticText18, *StaticText19, *StaticText31, *StaticText20,
        *StaticText34, *StaticText45, *StaticText21, *StaticText22, *StaticText25, *StaticText27,
        *StaticText29, *StaticText33;
    QTreeWidget* ErlaeuterungListView;

    // Fills the contact part for card and shows the card modally.
    void ShowFor(const ContactCard& card);
    void AnzeigeBtnClick();
    void ExportBuchungBtnClick();
    void InfoImageClick();
    void PfeilnuImageClick();
    // Where the export is saved; the start-up asks the user with a save dialog. Empty: cancelled.
    std::function<QString(const QString& proposedName)> AskExportPath;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    Session& session_;
    TMonatGrafikZeForm* graphic_;
    TLBoxMessageForm* textWindow_;
    void ClearValues();
    AccountSums sums_;
};

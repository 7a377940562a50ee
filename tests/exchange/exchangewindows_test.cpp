/*
 * Checks two window details that need the program's forms: how many kinds the kind boxes offer and
 * show at once, and what the iCal window resets when its employee changes. The fixture fills the
 * session with employees and kinds before a test opens anything. Dialogs shown modally are
 * answered by hooks, so a hook has to exist before the click that opens its dialog.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/mainform.h"
#include "core/employeelists.h"
#include "core/foldersettings.h"
#include "core/forms/modal.h"
#include "exchange/forms/directexchangeform.h"
#include "exchange/forms/icalendarform.h"
#include "session/session.h"
#include "staff/forms/employeechoiceform.h"
#include "support/testenv.h"

namespace {
class ExchangeWindows : public ProgramWindowsTest {
  protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        // Only BERT has a long name, so the chooser must list ANNA by the short one.
        session().employeeLists.allEmployees = StringList{"ANNA", "BERT"};
        session().employeeLists.longNames = StringList{"BERT=Bert Berger"};
        QStringList kinds;
        for (int n = 1; n <= 12; ++n) kinds << QStringLiteral("Art %1").arg(n);
        session().folderSettings.KindNames = StringList(kinds);
    }
};
}  // namespace

// Both kind boxes offer the twelve kinds in use and open at most nine lines.
TEST_F(ExchangeWindows, TheKindBoxesOfferTheTwelveKindsInNineLines) {
    TIcalTerminForm& ical = *mainWindow->icalTerminForm();
    // No links are needed, as this test opens none of the main window's pickers.
    TOlDirectForm direct(session(), nullptr);
    const ScopedModalHook hook([](QDialog& shown) { shown.reject(); });
    ical.ShowFor(QStringLiteral("ANNA"));
    for (QComboBox* box : {ical.ArtCBox1, direct.ArtCBox1}) {
        ASSERT_EQ(box->count(), 12);
        EXPECT_EQ(box->itemText(0), QStringLiteral("Art 1"));
        EXPECT_EQ(box->itemText(11), QStringLiteral("Art 12"));
        EXPECT_EQ(box->maxVisibleItems(), 9);
        // The popup gets its real height only when shown, so the owning window is shown first.
        box->window()->show();
        box->showPopup();
        const QAbstractItemView* list = box->view();
        // Whole lines that fit into the open list; the division drops a remainder smaller than one
        // line.
        const int rows = list->viewport()->height() / list->sizeHintForRow(0);
        EXPECT_EQ(rows, 9);
        box->hidePopup();
    }
}

// "Mitarbeiter wählen" opens the employee chooser; another employee empties
// the verdict and the kind choice and paints the colour square silver.
TEST_F(ExchangeWindows, TheCalendarWindowChoosesItsEmployeeInTheChooser) {
    TIcalTerminForm& form = *mainWindow->icalTerminForm();
    form.MaNameSText->setText(QStringLiteral("ANNA"));
    form.ArtCBox1->setCurrentIndex(4);
    // A style sheet could override the palette, so it is cleared before red goes in. Red makes the
    // later change to silver visible.
    form.FarbeShape1->setStyleSheet(QString());
    QPalette p = form.FarbeShape1->palette();
    p.setColor(QPalette::Window, Qt::red);
    form.FarbeShape1->setPalette(p);
    for (QLabel* l : {form.ErrLabel, form.StaticText4, form.StaticText9, form.KompatibelSText})
        l->setText(QStringLiteral("alt"));
    form.EinmalUebertragBtn->setEnabled(true);

    // The hook holds this by reference, so changing it between clicks picks another employee.
    int row = 0;
    QStringList shownNames;
    const ScopedModalHook hook([&](QDialog& shown) {
        auto* chooser = qobject_cast<TMaWahlForm*>(&shown);
        ASSERT_NE(chooser, nullptr);
        // Names are appended at each opening, so the list is compared after the first click,
        // before a second one doubles it.
        for (int i = 0; i < chooser->ViewMaLBox->count(); ++i)
            shownNames << chooser->ViewMaLBox->item(i)->text();
        chooser->ViewMaLBox->setCurrentRow(row);
        chooser->SpeichernBtn->click();
    });
    // The same employee again changes nothing.
    form.WaehleMaBtn->click();
    EXPECT_EQ(shownNames, (QStringList{"ANNA", "Bert Berger"}));
    EXPECT_EQ(form.KompatibelSText->text(), QStringLiteral("alt"));
    EXPECT_EQ(form.ArtCBox1->currentIndex(), 4);

    row = 1;
    form.WaehleMaBtn->click();
    EXPECT_EQ(form.MaNameSText->text(), QStringLiteral("BERT"));
    EXPECT_EQ(form.ViewMaNameSText->text(), QStringLiteral("Bert Berger"));
    for (QLabel* l : {form.ErrLabel, form.StaticText4, form.StaticText9, form.KompatibelSText})
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
    EXPECT_FALSE(form.EinmalUebertragBtn->isEnabled());
    EXPECT_EQ(form.ArtCBox1->currentIndex(), -1);
    EXPECT_EQ(form.FarbeShape1->palette().color(QPalette::Window), QColor(192, 192, 192));
}

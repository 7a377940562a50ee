/*
 * Checks the list of vacation approvers from its file to the two forms that use it. Tests put raw
 * bytes into dvurlgenehm.vld with WriteRaw, then read them with ReadApprovers, edit them in
 * TUrlGenehmForm or choose from them in TUrlGenMaForm. The forms show long names where there are
 * any but work with keys, so the checks compare shown items and keys separately. The editor holds
 * a "~" lock file from Open until it closes.
 */
#include "vacation/approvers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/catalogue.h"
#include "core/employeelists.h"
#include "support/testenv.h"
#include "vacation/forms/approverform.h"

namespace {

class Approvers : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
        session().employeeLists.allEmployees = StringList{"MAYER", "KOCH", "BRAUN", "LAGER"};
        // LAGER alone has a long name, which the lists show cut to its first 20 characters,
        // "Lagerverwaltung Nord"; the others appear under their keys.
        session().employeeLists.longNames = StringList{"LAGER=Lagerverwaltung Nord und Süd"};
    }
    // Writes the bytes unchanged so that a test decides the encoding. A failed ASSERT leaves just
    // this helper, not the calling test.
    void WriteRaw(const QByteArray& bytes) {
        QFile f(DataPath("dvurlgenehm.vld"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QStringList Items(const QListWidget* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
        return items;
    }
};

}  // namespace

// Encodings the file may come in, each holding "Müller".
TEST_F(Approvers, FileIsReadByItsMarkElseUtf8ElseWindows1252) {
    const QString mueller = QString::fromUtf8("M\xC3\xBCller");
    // The last two cases have no mark: C3 BC is valid UTF-8 and is read as such, whereas a lone FC
    // is not, which leaves Windows-1252.
    const QByteArray cases[] = {
        Utf8FileBytes({"KOCH", mueller}),         Utf16FileBytes({"KOCH", mueller}, true),
        Utf16FileBytes({"KOCH", mueller}, false), QByteArray("KOCH\r\nM\xC3\xBCller\r\n"),
        QByteArray("KOCH\r\nM\xFCller\r\n"),
    };
    for (const QByteArray& bytes : cases) {
        WriteRaw(bytes);
        StringList keys;
        ASSERT_EQ(ReadApprovers(session().catalogue.ApproverFilePath, keys).value, ListLoad::Loaded);
        EXPECT_EQ(keys.Lines(), (QStringList{"KOCH", mueller})) << bytes.toHex().toStdString();
    }
    // 80 and 9F are the euro sign and Y with diaeresis in Windows-1252 but control characters in
    // Latin-1, so this tells the two apart.
    EXPECT_EQ(DecodeApproverText(QByteArray("\x80\x9F")), QString::fromUtf16(u"\u20AC\u0178"));
}

TEST_F(Approvers, EditorMovesKeysIgnoringCaseAndSavesInListOrder) {
    WriteRaw("koch\r\nALT\r\n");
    TUrlGenehmForm form(session());
    ASSERT_TRUE(form.Open());
    EXPECT_TRUE(QFile::exists(DataPath("~dvurlgenehm.vld")));
    // koch in another case takes KOCH off the left; ALT is no employee and stays listed.
    EXPECT_EQ(Items(form.ViewAlleMaLBox), (QStringList{"MAYER", "BRAUN", "Lagerverwaltung Nord"}));
    EXPECT_EQ(Items(form.ViewMaFilterLBox), (QStringList{"koch", "ALT"}));
    EXPECT_EQ(form.CountMaLSText->text(), "3");
    // Saving is offered only after a change, here after the two moves below.
    EXPECT_FALSE(form.SaveBtn->isEnabled());

    form.DazuBtnClick();
    EXPECT_EQ(messages.Texts(), QStringList{"In der linken Liste ist kein Mitarbeiter ausgewählt !"});
    // Row 2 is LAGER, shown under the long name.
    form.ViewAlleMaLBox->setCurrentRow(2);
    form.DazuBtnClick();
    form.ViewMaFilterLBox->setCurrentRow(0);
    form.WegBtnClick();
    // Moved keys go to the end of the other list. LAGER arrives as the key, not as the shown name,
    // and koch keeps the spelling of the file.
    EXPECT_EQ(form.Lists().approvers, (QStringList{"ALT", "LAGER"}));
    EXPECT_EQ(form.Lists().employees, (QStringList{"MAYER", "BRAUN", "koch"}));
    ASSERT_TRUE(form.SaveBtn->isEnabled());
    form.SaveBtn->click();
    EXPECT_FALSE(QFile::exists(DataPath("~dvurlgenehm.vld")));
    EXPECT_EQ(ReadRaw("dvurlgenehm.vld"), Utf8FileBytes({"ALT", "LAGER"}));
}

TEST_F(Approvers, EmptyListSavesAnEmptyFileAndTheChooserShowsTheNotice) {
    TUrlGenMaForm chooser(session());
    chooser.FormShow();  // no file yet
    EXPECT_EQ(Items(chooser.ViewMaLBox), NoApproversNotice());
    EXPECT_FALSE(chooser.SpeichernBtn->isEnabled());

    WriteRaw("KOCH\r\n");
    TUrlGenehmForm form(session());
    ASSERT_TRUE(form.Open());
    form.ViewMaFilterLBox->setCurrentRow(0);
    form.WegBtnClick();
    form.SaveBtn->click();
    // Removing the last approver leaves a file without entries, and the chooser must treat it like
    // no file at all: it shows the seven lines of the notice.
    EXPECT_EQ(ReadRaw("dvurlgenehm.vld"), Utf8FileBytes({}));
    chooser.FormShow();
    EXPECT_EQ(chooser.ViewMaLBox->count(), 7);
    // Called directly, past the disabled button; a line of the notice must not become the chosen
    // key.
    chooser.SpeichernBtnClick();
    EXPECT_TRUE(chooser.ChosenKey().isEmpty());
}

TEST_F(Approvers, ChooserNeedsASelection) {
    WriteRaw("LAGER\r\nKOCH\r\n");
    TUrlGenMaForm chooser(session());
    chooser.FormShow();
    // The order is that of the file, not of the employee list.
    EXPECT_EQ(Items(chooser.ViewMaLBox), (QStringList{"Lagerverwaltung Nord", "KOCH"}));
    chooser.SpeichernBtnClick();
    EXPECT_EQ(messages.Texts(), QStringList{"Wählen Sie einen Mitarbeiter aus !"});
    chooser.ViewMaLBox->setCurrentRow(0);
    chooser.SpeichernBtnClick();
    EXPECT_EQ(chooser.ChosenKey(), "LAGER");
}

TEST_F(Approvers, EditorIsRefusedWhileAnotherHoldsTheLock) {
    WriteRaw("KOCH\r\n");
    // An empty file of this name is enough to count as a lock.
    QFile lock(DataPath("~dvurlgenehm.vld"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    TUrlGenehmForm form(session());
    EXPECT_FALSE(form.Open());
    EXPECT_EQ(messages.Texts(), QStringList{"Datei ist momentan gesperrt ! ( ~dvurlgenehm.vld )"});
}

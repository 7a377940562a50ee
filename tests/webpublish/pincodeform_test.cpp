// The PIN dialog as a user works it: choose, type, Enter, save.
#include "webpublish/forms/pincodeform.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "core/catalogue.h"
#include "core/filestore.h"
#include "core/forms/storetelling.h"
#include "support/testenv.h"
#include "support/testservers.h"
#include "webpublish/forms/weblogviewform.h"
#include "webpublish/webupload.h"
#include "website/pinhash.h"

namespace {
// Each test starts with three employees in dvma3.vld and two PIN lines, one of them for ZZ, who is
// not in the employee list, so that a save can be seen to leave such a line alone. Enter and Type
// send key events to the dialog's edit field, as a user would. Pins reads the file back from disk,
// so the tests compare what was stored and not what the dialog holds.
class PinDialog : public VelorinTest {
  protected:
    void SetUp() override {
        VelorinTest::SetUp();
        BuildCatalogue(session());
        WriteDataFile(QStringLiteral("dvma3.vld"), {"CD", "AB", "EF"});
        WriteDataFile(QStringLiteral("dvmawebid.vld"), {"AB=1111", "ZZ=9999"});
        QDir().mkpath(site);
    }
    QStringList Pins() {
        StringList l;
        EXPECT_EQ(LoadDataFile(session(), DataPath("dvmawebid.vld"), l), 1);
        return l.Lines();
    }
    void Enter(TMaWebIDForm& form) { QTest::keyClick(form.MaOnlineIDEdit, Qt::Key_Return); }
    // Selecting everything and pressing Backspace first makes the text replace the old content.
    // With an empty text only the deletion remains, which is how a PIN is emptied.
    void Type(TMaWebIDForm& form, const QString& text) {
        form.MaOnlineIDEdit->selectAll();
        QTest::keyClick(form.MaOnlineIDEdit, Qt::Key_Backspace);
        QTest::keyClicks(form.MaOnlineIDEdit, text);
    }
    QString site = tempRoot.path() + QStringLiteral("/web/rararidova");
};
}  // namespace

TEST_F(PinDialog, EnterChainKeepsDeletesAndReplacesWithoutShowingAPin) {
    TMaWebIDForm form(session(), nullptr, site);
    form.show();
    // ZZ has a PIN line but is no employee, so the list shows three names and not four.
    ASSERT_EQ(form.MaOnlineIDLBox->count(), 3);
    // A PIN typed before anyone was chosen belongs to nobody.
    QTest::keyClicks(form.MaOnlineIDEdit, QStringLiteral("5555"));
    // The file names CD first, yet the chain begins with AB. The 5555 must not become AB's PIN,
    // which the comparison after the save shows: AB=1111 is still there.
    Enter(form);
    EXPECT_EQ(form.MaOnlineIDSText->text(), "AB");
    EXPECT_EQ(form.PinStateLabel->text(), "gesetzt");
    EXPECT_NE(form.MaOnlineIDEdit->text(), "1111");  // never the PIN itself
    Enter(form);                                     // AB untouched: kept
    EXPECT_EQ(form.MaOnlineIDSText->text(), "CD");
    EXPECT_EQ(form.PinStateLabel->text(), "nicht gesetzt");
    Type(form, QStringLiteral("4321"));
    Enter(form);
    EXPECT_EQ(form.MaOnlineIDSText->text(), "EF");
    Enter(form);  // from the last back to the first
    EXPECT_EQ(form.MaOnlineIDSText->text(), "AB");

    // Meanwhile another workstation gives EF a PIN.
    WriteDataFile(QStringLiteral("dvmawebid.vld"), {"AB=1111", "ZZ=9999", "EF=7777"});
    // The file was rewritten after CD's PIN was typed, so the dialog must still hold 4321 and
    // merge it into what the file says now. EF=7777 has to survive although the dialog passed EF
    // while it had no PIN, and CD's new line goes to the end.
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    EXPECT_EQ(Pins(), (QStringList{"AB=1111", "ZZ=9999", "EF=7777", "CD=4321"}));
    EXPECT_FALSE(QFile::exists(DataPath("~dvmawebid.vld")));

    // The site gets hashes that verify, and no PIN.
    const QString php = QString::fromUtf8(FileBytes(site + "/termin_pins.php"));
    // A hash is hex digits, so a PIN may turn up inside one by chance.
    QString besideHashes = php;
    // The character class includes the dollar sign, so one match runs over the separators up to
    // the closing quote. A pure hash leaves '' behind; a value with anything else in it would make
    // the two counts below differ.
    besideHashes.remove(QRegularExpression(QStringLiteral("pbkdf2-sha256\\$[0-9a-f$]+")));
    // Every value is a hash.
    EXPECT_EQ(besideHashes.count(QStringLiteral("=> ''")), php.count(QStringLiteral("=> '")))
        << php.toStdString();
    EXPECT_FALSE(besideHashes.contains("4321"));
    EXPECT_FALSE(besideHashes.contains("1111"));
    const QRegularExpression line(QStringLiteral("'CD' => '([^']+)'"));
    const auto m = line.match(php);
    ASSERT_TRUE(m.hasMatch()) << php.toStdString();
    EXPECT_TRUE(OnlinePinMatches(QStringLiteral("4321"), m.captured(1)));

    // Emptied, the PIN goes.
    form.show();
    // Three Enters from row 0 go once round the three entries and end on AB.
    form.MaOnlineIDLBox->setCurrentRow(0);
    Enter(form);
    Enter(form);
    Enter(form);  // AB again
    EXPECT_EQ(form.MaOnlineIDSText->text(), "AB");
    Type(form, QString());
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    // An emptied PIN takes its whole line away and leaves no "AB=" behind; the other lines keep
    // their order.
    EXPECT_EQ(Pins(), (QStringList{"ZZ=9999", "EF=7777", "CD=4321"}));
}

TEST_F(PinDialog, SavingWithoutChoosingWritesNothing) {
    const QByteArray before = ReadRaw(QStringLiteral("dvmawebid.vld"));
    // Removed first, so that finding it after the click could only mean that the save wrote it.
    QFile::remove(DataPath("dvchange.vld"));
    TMaWebIDForm form(session(), nullptr, site);
    form.show();
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    EXPECT_EQ(ReadRaw(QStringLiteral("dvmawebid.vld")), before);
    EXPECT_FALSE(QFile::exists(DataPath("dvchange.vld")));
    EXPECT_FALSE(QFile::exists(site + "/termin_pins.php"));
}

TEST_F(PinDialog, ActionLogCopyIsPlainText) {
    WebUploadState state;
    // The explicit reference return type is needed: without it the lambda would return a copy, and
    // the form would not be reading the state that the lines below are appended to.
    TZeigeWebProtoForm form(session(), nullptr, [&]() -> const WebUploadState& { return state; });
    form.show();
    EXPECT_EQ(form.ZeigeWebProtokollREdit->toPlainText(), "\n\n\n\n               Keine Einträge vorhanden!");
    form.hide();
    // The colour may not show up as markup in the plain text, and the leading blanks have to stay.
    AppendWebLog(state, QStringLiteral("  R71: keine Verbindung"), LogColour::Red);
    AppendWebLog(state, QStringLiteral("  fertig"));
    form.show();
    EXPECT_EQ(form.ZeigeWebProtokollREdit->toPlainText(), "  R71: keine Verbindung\n  fertig");
}

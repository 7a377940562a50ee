/*
 * Checks the texts that the planner and the web scripts exchange, without a browser or a server.
 * The appointment record and the entry file are the two carriers of data: the record travels in a
 * choice page's radio button, the file brings a sent entry back. Around them stand the tests of
 * the PIN hashes and their reuse between runs, of the choice of a mail address, and of the choice
 * page that puts the records into HTML.
 */
#include "website/onlineentry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "website/choicepage.h"
#include "website/onlineentrysite.h"
#include "website/pinhash.h"

namespace {

TEST(OnlineEntryRecord, KeepsTwelveFieldsAndSplitsAtTheFirstEleven) {
    AppointmentRecord r;
    r.employee = "Meier";
    r.weekday = "Di,";
    r.date = QDate(2024, 3, 5);
    r.kindLetter = 'I';
    r.kindName = "Interner Termin";
    r.fromHour = "08", r.fromMinute = "00", r.toHour = "09", r.toMinute = "30";
    r.description = "Besprechung";
    // Letter and name of the kind share one field, with two blanks between. The 0 is the all-day
    // flag; empty place and detail keep their bars, so the record still splits into twelve fields.
    EXPECT_EQ(BuildAppointmentRecord(r),
              "Meier|Di,|2024-03-05|I  Interner Termin|0|08|00|09|30|Besprechung||");

    // Bars and escapes come back whole; a key is cut at ten whole characters.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // Counted in whole characters: Meier is 5, the emoji 1 although it takes two QChars, the bar 1
    // and %7C 3, which makes 10. The second emoji is the eleventh and falls away.
    r.employee = "Meier" + emoji + "|%7C" + emoji;
    // The text %257C must return unchanged and not turn into %7C or a bar, so percent signs in the
    // input have to be escaped as well as bars.
    r.description = "A|B \"C\" %257C";
    r.place = "Raum|3";
    // 179 letters and an emoji are 180 characters but 181 QChars; the pair at the end must not be
    // torn.
    r.detail = QString(179, 'x') + emoji;
    const QStringList f = SplitAppointmentRecord(BuildAppointmentRecord(r));
    ASSERT_EQ(f.size(), kRecordFieldCount);
    EXPECT_EQ(f[0], "Meier" + emoji + "|%7C");
    EXPECT_EQ(f[9], "A|B \"C\" %257C");
    EXPECT_EQ(f[10], "Raum|3");
    EXPECT_EQ(f[11], QString(179, 'x') + emoji);

    // Thirteen parts: the last field takes all that follows the eleventh bar, so it becomes "l|m".
    // Too few bars give an empty list rather than a partly filled one.
    EXPECT_EQ(SplitAppointmentRecord("a|b|c|d|e|f|g|h|i|j|k|l|m").last(), "l|m");
    EXPECT_TRUE(SplitAppointmentRecord("a|b|c").isEmpty());
}

TEST(OnlineEntryFile, FieldOrdersAndTheReaderAgree) {
    EXPECT_EQ(EntryFieldOrder(EntryAction::New).size(), 14);
    EXPECT_EQ(EntryFieldOrder(EntryAction::Delete).size(), 14);
    // A change carries the new values and, with an L before the name, the values of the
    // appointment as it was chosen: 2 * 14 = 28.
    EXPECT_EQ(EntryFieldOrder(EntryAction::Change).size(), 28);
    EXPECT_EQ(EntryFieldOrder(EntryAction::Change)[16], "LVelWebTerminMitarbeiter");

    // Five lines of text but four fields: "second" has no field name and so continues the value
    // above it. The byte order mark is no part of the first name, and a field with an empty value
    // still counts as present.
    const OnlineEntryFile file = ReadOnlineEntryFile(
        "\xEF\xBB\xBFVelWebTerminErfassung=Online\nVelWebTerminAktion=L  L\xC3\xB6schen\n"
        "VelWebTerminErwBeschreibung2=first\nsecond\nVelWebTerminOnlineCode=\n");
    EXPECT_EQ(file.LineCount(), 4);
    EXPECT_EQ(file.ActionLetter(), QChar('L'));
    EXPECT_EQ(file.Value(EntryField::Action), "L  Löschen");
    EXPECT_EQ(file.Value(EntryField::Detail), "first\nsecond");
    EXPECT_TRUE(file.Has(EntryField::Pin));
    EXPECT_FALSE(file.Has(EntryField::Date));
}

TEST(OnlineEntryFile, NamesCarryDateTimeAndEmployeeAtFixedPlaces) {
    const QString hex(32, 'a');
    // Date and time have a fixed length in front and the 32 hex digits at the end, so the
    // employee's name between them may itself contain underscores.
    const EntryFileName n = ParseEntryFileName("otermin_20240305_081530_Meier_hof_" + hex + ".vld");
    ASSERT_TRUE(n.valid);
    EXPECT_EQ(n.date, QDate(2024, 3, 5));
    // Packs the time into one number to compare: 8 * 10000 + 15 * 100 + 30 = 81530.
    EXPECT_EQ(n.hour * 10000 + n.minute * 100 + n.second, 81530);
    EXPECT_EQ(n.employeeName, "Meier_hof");
    // In turn: no hex part, a 31st of February, a further ending, and a character before the
    // prefix.
    for (const QString& bad :
         QStringList{"otermin_20240305_081530_Meier.vld", "otermin_20240231_081530_Meier_" + hex + ".vld",
                     "otermin_20240305_081530_Meier_" + hex + ".vld.tmp",
                     "xotermin_20240305_081530_M_" + hex + ".vld"})
        EXPECT_FALSE(IsEntryFileName(bad)) << bad.toStdString();
}

TEST(OnlinePinHash, VerifiesOnlyTheRightPinAndSaltsEveryHash) {
    const QString a = HashOnlinePin("1234");
    EXPECT_TRUE(a.startsWith("pbkdf2-sha256$100000$"));
    EXPECT_EQ(a.split('$').at(2).size(), 32);
    EXPECT_TRUE(OnlinePinMatches("1234", a));
    EXPECT_FALSE(OnlinePinMatches("1235", a));
    // A stored text of another form matches no PIN, even if the PIN stands in it in plain.
    EXPECT_FALSE(OnlinePinMatches("1234", "plain$1234"));
    EXPECT_NE(HashOnlinePin("1234"), a);
    // A known vector, so the server's hash_pbkdf2 and ours read the same format.
    EXPECT_EQ(HashOnlinePinWithSalt("password", "salt", 1).split('$').last(),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
}

// Each call of HashOnlinePin gives a new result, so equal files from two runs are possible only if
// the hash of an unchanged PIN is taken over from the run before.
TEST(OnlinePinHash, AnUnchangedPinKeepsItsHashFromRunToRun) {
    QTemporaryDir root;
    OnlineEntrySiteInput in;
    in.webRoot = root.path();
    // The second key needs escaping in a PHP string in single quotes; the third has no PIN and
    // must get no hash, hence the count of 2 below.
    in.pins = StringList{"Meier=1234", "O'Ne\\il=77", "Kurz="};
    auto pinFile = [&]() {
        EXPECT_TRUE(WriteOnlineEntryScripts(in).written);
        QFile f(root.filePath(kPinFileName));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    };
    const QString first = pinFile();
    EXPECT_EQ(first.count("pbkdf2-sha256$"), 2);
    EXPECT_TRUE(first.contains("'O\\'Ne\\\\il' => 'pbkdf2"));
    EXPECT_EQ(pinFile(), first);
    in.pins = StringList{"Meier=4321", "O'Ne\\il=77"};
    const QString changed = pinFile();
    EXPECT_NE(changed.section('\n', 2, 2), first.section('\n', 2, 2));
    EXPECT_EQ(changed.section('\n', 3, 3), first.section('\n', 3, 3));
}

// A key's address is its own: a line of a key that differs only in case, above it, lends none.
TEST(OnlineEntryMail, OnlyOnePlainAddressIsUsed) {
    const StringList contacts{"e_MEIER=gross@example.org", "e_Meier=meier@example.org", "e_Kurz=",
                              "e_Two=a@b.de, c@d.de",      "e_Semi=a@b.de;x",           "e_Blank=a b@c.de",
                              "e_Name=Hans <h@x.de>"};
    EXPECT_EQ(EmployeeMailAddress(contacts, "Meier"), "meier@example.org");
    EXPECT_EQ(EmployeeMailAddress(contacts, "MEIER"), "gross@example.org");
    // Refused are an empty entry, two addresses, a semicolon, a blank, a name with the address in
    // brackets, a key without a line, and a key in the wrong case.
    for (const char* key : {"Kurz", "Two", "Semi", "Blank", "Name", "Fehlt", "meier"})
        EXPECT_EQ(EmployeeMailAddress(contacts, key), kNoMailAddress) << key;
    // The web name comes from the function passed in; lower case makes its effect visible.
    const auto employees =
        OnlineEntryEmployees({"Meier", "Two"}, contacts, [](const QString& k) { return k.toLower(); });
    ASSERT_EQ(employees.size(), 2);
    EXPECT_EQ(employees[1].webName, "two");
    EXPECT_EQ(employees[1].mail, kNoMailAddress);
}

ChoicePageInput MeierMarch() {
    ChoicePageInput in;
    in.employee = "Meier";
    in.webName = "Meier";
    in.longName = "Hans <Meier>";
    in.year = 2024;
    in.month = 3;
    in.kindNames = {"Termin", "Interner Termin", "Schulung", "Gleitfrei",   "Urlaub", "Krank", "Ortstermin",
                    "Frei",   "Telefon",         "Privat",   "Außendienst", "Reise"};
    in.colours = {
        "bgcolor=\"#8080C0\">", "", "", "", "    background-color: #4060A0;", "<td bgcolor=\"#4060A0\" ",
        "    color: #FFFFFF;"};
    // The third line continues the second: "Raum 3Beamer mitbringen" is divided after six
    // characters into place and detail. Week 11 is left without appointments on purpose of the
    // "-----" check.
    in.monthList = {"04.03.  KW 10       ",
                    "05.03. Di u08:00 - 09:30-I Besprechung \"A\"",
                    "05.03. Di u08:00e0609:30-I Raum 3Beamer mitbringen",
                    "05.03. Di u10:00 - 11:00WT Jour fixe",
                    "06.03. Mi  ganztags     -U ~Arzt",
                    "11.03.  KW 11       "};
    return in;
}

TEST(AppointmentChoicePage, CarriesEscapedRecordsAndMasksPrivateTexts) {
    ChoicePageInput in = MeierMarch();
    const QString page = ChoicePageLines(in).join('\n');
    EXPECT_TRUE(page.contains(
        "id=\"idrb1\" name=\"rbterm\" value=\"Meier|Di,|2024-03-05|I  Interner Termin|0|08|00|09|30|"
        "Besprechung &quot;A&quot;|Raum 3|Beamer mitbringen\""));
    EXPECT_TRUE(page.contains("<label for=\"idrb1\">Di, 05.03.</label>"));
    // The recurring appointment uses radio number 2 without a button.
    EXPECT_TRUE(page.contains(">W</td>"));
    EXPECT_FALSE(page.contains("idrb2\""));
    // An all-day line names no times; its record gets the flag 1 and 08:00 to 16:00.
    EXPECT_TRUE(page.contains("value=\"Meier|Mi,|2024-03-06|U  Urlaub|1|08|00|16|00|~Arzt||\""));
    EXPECT_TRUE(page.contains("von <b>Hans &lt;Meier&gt;</b> in <b>03/24</b>"));
    EXPECT_TRUE(page.contains("<a href=\"#KW11\">KW 11</a>"));
    EXPECT_TRUE(page.contains("&nbsp;&nbsp;&nbsp;&nbsp;-----"));  // week 11 holds nothing

    // The private text must vanish from the button's value as well as from the visible table, as
    // the value can be read in the page source.
    in.employeeHasPassword = true;
    const QString masked = ChoicePageLines(in).join('\n');
    EXPECT_FALSE(masked.contains("Arzt"));
    EXPECT_TRUE(masked.contains("|1|08|00|16|00|ausgeblendet||\""));

    // A month without lines still gives a page with the way back, but nothing to send.
    in.monthList.clear();
    const QString empty = ChoicePageLines(in).join('\n');
    EXPECT_TRUE(empty.contains("In diesem Monat sind<br><br>keine Termine vorhanden !"));
    EXPECT_TRUE(empty.contains("href='../index.html'"));
    EXPECT_FALSE(empty.contains("type=\"submit\""));
}

}  // namespace

/*
 * Tests how passwords are stored, checked and asked for. A password is scrambled by complementing
 * each UTF-16 unit, kept as a name=value line and compared on reading with what was typed; "mivo"
 * in plain text marks one that is not set. PromptCheck judges input by the mode and purpose in the
 * session, records it as the entered password and may repaint views, and AskForRolePassword opens
 * the prompt only if that record does not already suffice. The fixture fills the password lines in
 * memory, so only the file tests touch the disk.
 */
#include "staff/passwords.h"

#include <QFile>
#include <functional>

#include "core/employeelists.h"
#include "core/filereread.h"
#include "core/forms/storetelling.h"
#include "core/viewdate.h"
#include "core/viewwindows.h"
#include "session/session.h"
#include "staff/passwordfile.h"
#include "staffenv.h"
#include "support/upwardfakes.h"

namespace {

// Turns a clear password into its stored form, without the checks and the cut of
// WriteStoredPassword. That lets the tests plant values which the normal way would refuse or
// shorten.
QString Stored(const QString& password) {
    return InvertWideChars(password);
}

class PasswordTest : public StaffTest {
  protected:
    ScriptedPasswordPrompt passwordPrompt;
    void SetUp() override {
        StaffTest::SetUp();
        session().employeeLists.longNames = StringList{"Hans=Hans Maier"};
        // Hans has a password and Lea has none. Three roles are set while "zadmin" carries the
        // marker, so both states exist for employees and for roles.
        session().staff.passwords.passwordLines = StringList{
            "Hans=" + Stored("hans1"),    "Lea=mivo",
            "tadmin=" + Stored("termin"), "kadmin=" + Stored("krank"),
            "uadmin=" + Stored("urlaub"), "zadmin=mivo",
        };
        views.ConnectTo(session());
    }
    // The repaints and the emptying of the clipboard, in order.
    QStringList Paints() const {
        QStringList paints;
        // Status and day view calls are left out, so the order checks see only the repaints they
        // are about.
        for (const QString& call : views.calls)
            if (call != u"status" && call != u"dayview") paints << call;
        return paints;
    }
    RecordingViews views;
};

TEST_F(PasswordTest, InvertWideCharsComplementsEveryUnit) {
    // The letter "a" is 0x61, and 0xFFFF - 0x61 = 0xFF9E; "b" and "c" follow downwards.
    EXPECT_EQ(InvertWideChars("abc"), QString::fromUtf16(u"\uFF9E\uFF9D\uFF9C"));
    EXPECT_EQ(InvertWideChars(QString()), QString());
    // Covers all 65536 units, lone surrogates included, to prove that the second call restores
    // what the first one changed.
    QString everyUnit(0x10000, Qt::Uninitialized);
    for (int u = 0; u < 0x10000; ++u) everyUnit[u] = QChar(char16_t(u));
    const QString once = InvertWideChars(everyUnit);
    EXPECT_EQ(once[0x41], QChar(char16_t(0xFFBE)));
    EXPECT_EQ(InvertWideChars(once), everyUnit);
}

TEST_F(PasswordTest, StoredPasswordsSurviveTheFileAndNeverStandThereInClear) {
    // The list includes an equals sign, which must not confuse the name=value split: scrambled it
    // becomes U+FFC2. The emoji is a surrogate pair whose halves turn into two ordinary
    // characters, so it survives UTF-8.
    const QStringList passwords = {"Müßig§", "Ärger", "日本語", "Ωmega", "p@ss=#1", "\U0001F600x"};
    StringList lines;
    for (int i = 0; i < passwords.size(); ++i)
        ASSERT_TRUE(WriteStoredPassword(lines, QString::number(i), passwords[i])) << i;
    ASSERT_EQ(SaveListToFile(DataPath("dvmapass.vld"), lines), 1);
    const QByteArray raw = ReadRaw("dvmapass.vld");
    StringList back;
    ASSERT_EQ(LoadDataFile(session(), DataPath("dvmapass.vld"), back), 1);
    for (int i = 0; i < passwords.size(); ++i) {
        EXPECT_TRUE(SamePassword(ReadStoredPassword(back, QString::number(i)), passwords[i])) << i;
        // The raw bytes are searched, since a reader would turn the values back and hide a
        // password stored in clear.
        EXPECT_FALSE(raw.contains(passwords[i].toUtf8())) << i;
    }
}

// Another process leaves the password file emptied or cut while a dialog
// holds its lock: the change is refused as the month file's save refuses it,
// the file stays as it was found, and once whole it takes the change.
TEST_F(PasswordTest, APasswordFileFoundCutIsNeverWrittenBack) {
    const StringList whole{"Hans=" + Stored("hans1"), "Lea=mivo", "tadmin=" + Stored("termin")};
    const auto addOtto = [](StringList& lines) { lines.Add(QStringLiteral("Otto=mivo")); };
    // Writes past the program's own save, as a disturbance from outside would. The ASSERT macros
    // need a function returning void, and a failure leaves only this lambda, not the test.
    const auto writeRaw = [this](const QByteArray& bytes) {
        QFile f(DataPath("dvmapass.vld"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    const struct {
        const char* what;
        std::function<QByteArray(const QByteArray&)> disturb;
    } cases[] = {
        {"emptied", [](const QByteArray&) { return QByteArray(); }},
        {"cut inside a line", [](const QByteArray& b) { return b.left(b.size() - 5); }},
        {"without its byte-order mark", [](const QByteArray& b) { return b.mid(3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a complete file again, because the one before it ended with Otto
        // added.
        ASSERT_FALSE(SaveList(session(), DataPath("dvmapass.vld"), whole));
        const QByteArray bytes = ReadRaw("dvmapass.vld");
        writeRaw(c.disturb(bytes));
        // If the emptied file were taken as an empty list, the change would leave Otto as the only
        // entry and every other password would be gone.
        const PasswordFileOutcome refused = ChangePasswordFile(session(), QString(), addOtto);
        EXPECT_EQ(refused.state, PasswordFileWrite::Failed);
        EXPECT_EQ(refused.refusal.reason, RefusalReason::Incomplete);
        EXPECT_EQ(ReadRaw("dvmapass.vld"), c.disturb(bytes));
        // A refusal releases the lock; otherwise the second attempt below could not succeed.
        EXPECT_FALSE(Exists("~dvmapass.vld"));

        writeRaw(bytes);
        const PasswordFileOutcome written = ChangePasswordFile(session(), QString(), addOtto);
        EXPECT_EQ(written.state, PasswordFileWrite::Written);
        EXPECT_EQ(Lines("dvmapass.vld"), whole.Lines() + QStringList{"Otto=mivo"});
    }
}

// A character is refused if its scrambled form cannot stand in a line of the file. U+2000 to
// U+27FF turn into the surrogates U+DFFF down to U+D800, which UTF-8 cannot hold alone, and U+FFF2
// turns into U+000D, a carriage return. The comparison with "mivo" is exact, so "Mivo" is allowed.
TEST_F(PasswordTest, WhatCannotBeSetAsAPassword) {
    const struct {
        QString password;
        QString refusal;
    } cases[] = {
        {"mivo", "Dieses Passwort ist nicht zulässig !"},
        {"", "Sie haben kein Passwort eingegeben"},
        {QString(QChar(char16_t(0x2000))) + "a",
         "Das Passwort enthält Zeichen, die nicht gespeichert werden können !"},
        {QString(QChar(char16_t(0x27FF))),
         "Das Passwort enthält Zeichen, die nicht gespeichert werden können !"},
        {QString(QChar(char16_t(0xFFF2))),
         "Das Passwort enthält Zeichen, die nicht gespeichert werden können !"},
        {"5€", "Das Passwort enthält Zeichen, die nicht gespeichert werden können !"},
        {"a\nb", "Das Passwort enthält Zeichen, die nicht gespeichert werden können !"},
        {"Mivo", ""},
        {"zwölf Zeichen!", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RefusedPasswordText(c.password), c.refusal);

    StringList lines{"Hans=mivo"};
    EXPECT_FALSE(WriteStoredPassword(lines, "Hans", "mivo"));
    EXPECT_EQ(lines.Lines(), QStringList{"Hans=mivo"});
    ASSERT_TRUE(WriteStoredPassword(lines, "Hans", "zwölf Zeichen!"));
    // Storing cuts to 10 characters without refusing: of the 14 in "zwölf Zeichen!" the first 10,
    // "zwölf Zeic", remain.
    EXPECT_TRUE(SamePassword(ReadStoredPassword(lines, "Hans"), "zwölf Zeic"));
    ClearStoredPassword(lines, "Hans");
    EXPECT_EQ(lines.Lines(), QStringList{"Hans=mivo"});
}

TEST_F(PasswordTest, TheMarkerReadsAsNoPasswordButAnUnsetRoleAsAnUntypeableOne) {
    const StringList& lines = session().staff.passwords.passwordLines;
    EXPECT_TRUE(SamePassword(ReadStoredPassword(lines, "Lea"), "mivo"));
    EXPECT_TRUE(SamePassword(ReadStoredPassword(lines, "Hans"), "hans1"));
    // Somebody without a line reads as an empty password, which differs from the marker that Lea
    // has.
    EXPECT_TRUE(SamePassword(ReadStoredPassword(lines, "Nemo"), QString()));
    // The role's marker is turned back like a real password and becomes four characters nobody is
    // likely to type. Typing "mivo" therefore does not open a role that is not set.
    EXPECT_TRUE(SamePassword(ReadRolePassword(lines, "zadmin"), InvertWideChars("mivo")));
    EXPECT_TRUE(SamePassword(ReadRolePassword(lines, "tadmin"), "termin"));
    EXPECT_TRUE(SamePassword(ReadSystemAdminPassword(StringList{"mivo"}), "mivo"));
    // Reading cuts to 10 characters as well, so a longer value from the file matches what the
    // prompt compares.
    EXPECT_TRUE(SamePassword(ReadSystemAdminPassword(StringList{Stored("geheim1234567")}), "geheim1234"));
    EXPECT_TRUE(
        SamePassword(ReadStoredPassword(StringList{"X=" + Stored("abcdefghijkl")}, "X"), "abcdefghij"));
}

// Each mode accepts its own set of passwords: the employee's own only where the mode names the
// employee, and one administrator's password beside or instead of it. Another role's password is
// refused even if it is valid.
TEST_F(PasswordTest, RoleCheckByPromptMode) {
    constexpr auto employee = PasswordPromptMode::EmployeeOrAppointmentAdmin;
    constexpr auto sick = PasswordPromptMode::SickLeaveAdmin;
    constexpr auto vacation = PasswordPromptMode::VacationAdmin;
    constexpr auto employeeOrVacation = PasswordPromptMode::EmployeeOrVacationAdmin;
    const struct {
        PasswordPromptMode mode;
        QString typed;
        bool granted;
    } cases[] = {
        {employee, "hans1", true},
        {employee, "termin", true},
        {employee, "urlaub", false},
        {employee, "krank", false},
        {sick, "krank", true},
        {sick, "hans1", false},
        {sick, "termin", false},
        {vacation, "urlaub", true},
        {vacation, "hans1", false},
        {employeeOrVacation, "hans1", true},
        {employeeOrVacation, "urlaub", true},
        {employeeOrVacation, "termin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("case %1").arg(&c - cases).toStdString());
        // The buffers hold the passwords the check compares with, so they are filled for Hans
        // before each prompt is checked.
        FillPasswordBuffers(session(), "Hans");
        session().staff.passwords.shownPromptMode = c.mode;
        session().staff.passwords.purpose = PasswordPromptPurpose::RoleCheck;
        EXPECT_EQ(PromptCheck(session(), c.typed), c.granted);
        EXPECT_EQ(session().staff.passwords.editRightGranted, c.granted);
        // A role check records the typed password even when it refuses it, unlike the free entry
        // tested below.
        EXPECT_TRUE(SamePassword(session().staff.passwords.enteredPassword, c.typed));
        EXPECT_EQ(session().staff.passwords.errorText,
                  c.granted ? "" : "Falsches Passwort, keine Änderungen möglich");
    }
    EXPECT_FALSE(PromptCheck(session(), ""));
    EXPECT_EQ(session().staff.passwords.errorText, "Sie haben kein Passwort eingegeben");
    EXPECT_TRUE(Paints().isEmpty());
}

TEST_F(PasswordTest, FreeEntryAcceptsAnyStoredPasswordTheMarkerOrAnAdministrator) {
    PasswordPromptState& s = session().staff.passwords;
    s.purpose = PasswordPromptPurpose::FreeEntry;
    session().view.viewMode = ViewMode::Day;
    EXPECT_TRUE(PromptCheck(session(), "hans1"));
    EXPECT_TRUE(SamePassword(session().staff.passwords.enteredPassword, "hans1"));
    // Accepting a password in the day view repaints it. In the month view below nothing is added,
    // so the list stays the same.
    EXPECT_EQ(Paints(), QStringList{"day"});
    // Despite its name, the function also answers true for Hans, who has a password, because it is
    // the one just entered.
    EXPECT_TRUE(EmployeeHasNoPassword(session(), "Hans"));

    session().view.viewMode = ViewMode::Month;
    EXPECT_TRUE(PromptCheck(session(), "urlaub"));
    EXPECT_TRUE(PromptCheck(session(), "mivo"));
    EXPECT_EQ(Paints(), QStringList{"day"});

    EXPECT_FALSE(PromptCheck(session(), "falsch"));
    EXPECT_EQ(s.errorText, "Sie haben kein gültiges Passwort eingegeben");
    // The wrong input does not replace the password entered before, which was "mivo". That opens
    // nothing for Hans but fits Lea, who has none.
    EXPECT_TRUE(SamePassword(session().staff.passwords.enteredPassword, "mivo"));
    EXPECT_FALSE(EmployeeHasNoPassword(session(), "Hans"));
    EXPECT_TRUE(EmployeeHasNoPassword(session(), "Lea"));

    // The marker is accepted only as long as password lines exist. With an empty list, as after a
    // failed load, nothing is granted.
    s.passwordLines.Clear();
    EXPECT_FALSE(PromptCheck(session(), "mivo"));
    EXPECT_FALSE(session().staff.passwords.editRightGranted);
}

// Passwords were once cut to their first 10 UTF-16 units, and are stored so
// still where they were set then: six emoji as the first five, an "a" and
// five emoji with half the last one. Typed whole, or as stored, they open
// what they guard; what differs within the stored units is refused. Beyond
// them the former cut saw nothing, and neither does the check.
TEST_F(PasswordTest, APasswordStoredByTheFormerCutOpensWhenTypedWhole) {
    const QString six = QStringLiteral("😀😀😀😀😀😀");
    // One letter and five emoji are 11 units. The first 10 are the letter, four emoji and the
    // first half of the fifth, so the stored value ends inside a pair.
    const QString halved = QStringLiteral("a🙂🙂🙂🙂🙂");
    PasswordPromptState& s = session().staff.passwords;
    // Set directly, because WriteStoredPassword cuts by characters and would not produce the
    // older, shorter form.
    s.passwordLines.SetValue("Hans", Stored(six.left(10)));
    s.passwordLines.SetValue("tadmin", Stored(halved.left(10)));
    // Set now: cut to 10 characters, all six emoji stored.
    ASSERT_TRUE(WriteStoredPassword(s.passwordLines, "uadmin", six));
    EXPECT_EQ(ReadRolePassword(s.passwordLines, "uadmin"), six);
    constexpr auto employee = PasswordPromptMode::EmployeeOrAppointmentAdmin;
    constexpr auto vacation = PasswordPromptMode::VacationAdmin;
    const struct {
        const char* what;
        PasswordPromptMode mode;
        QString typed;
        bool granted;
    } cases[] = {
        {"typed whole", employee, six, true},
        {"typed as stored", employee, six.left(10), true},
        {"one emoji less than stored", employee, six.left(8), false},
        {"another emoji within the stored ones", employee, QStringLiteral("😀😀😀😁😀😀"), false},
        {"another sixth emoji, beyond the stored units", employee, QStringLiteral("😀😀😀😀😀😁"), true},
        {"plain letters", employee, QStringLiteral("hans1"), false},
        {"half an emoji stored, typed whole", employee, halved, true},
        {"half an emoji stored, another fifth emoji", employee, QStringLiteral("a🙂🙂🙂😀🙂"),
         false},
        {"set now, typed whole", vacation, six, true},
        {"set now, five of six", vacation, six.left(10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the buffers and the mode are set again, since the cases switch between Hans's own
        // password and the vacation role.
        FillPasswordBuffers(session(), "Hans");
        s.shownPromptMode = c.mode;
        s.purpose = PasswordPromptPurpose::RoleCheck;
        EXPECT_EQ(PromptCheck(session(), c.typed), c.granted);
    }
    // The free entry and the private descriptions answer alike.
    s.purpose = PasswordPromptPurpose::FreeEntry;
    EXPECT_TRUE(PromptCheck(session(), six));
    EXPECT_TRUE(EmployeeHasNoPassword(session(), "Hans"));
    EXPECT_FALSE(PromptCheck(session(), QStringLiteral("😀😀😀😁😀😀")));
    EXPECT_FALSE(EmployeeHasNoPassword(session(), "Hans"));
}

TEST_F(PasswordTest, ResetForgetsTheEnteredPasswordOnlyWhenThereIsOne) {
    session().view.viewMode = ViewMode::Week;
    // With no password entered there is nothing to forget, so neither the view nor the clipboard
    // is touched.
    PromptReset(session());
    EXPECT_TRUE(Paints().isEmpty());
    session().staff.passwords.enteredPassword = "hans1";
    PromptReset(session());
    // Forgetting means going back to "mivo". The view is repainted first and the clipboard is
    // emptied after it.
    EXPECT_TRUE(SamePassword(session().staff.passwords.enteredPassword, "mivo"));
    EXPECT_EQ(Paints(), QStringList({"week", "clipboard"}));

    session().staff.passwords.editRightGranted = true;
    PromptCancel(session());
    EXPECT_FALSE(session().staff.passwords.editRightGranted);
}

TEST_F(PasswordTest, AskingForARolePasswordPromptsOnlyWhenNeeded) {
    QStringList shown;
    QString typed;
    // The callback plays the user: it notes what the prompt shows and, if something is to be
    // typed, has it checked. With nothing typed the prompt ends without a grant.
    passwordPrompt.Answer(session(), [&] {
        const PasswordPromptState& s = session().staff.passwords;
        shown << s.promptCaption + " | " +
                     (s.adminAlternativeHintVisible ? s.adminAlternativeHint : QString("-"));
        if (!typed.isEmpty()) PromptCheck(session(), typed);
    });
    // Lea has no password, so the right is given without a prompt.
    EXPECT_TRUE(AskForRolePassword(session(), "Lea"));
    EXPECT_TRUE(shown.isEmpty());

    EXPECT_FALSE(AskForRolePassword(session(), "Hans"));
    typed = "hans1";
    EXPECT_TRUE(AskForRolePassword(session(), "Hans"));
    // The password entered by the call before still fits Hans, so this call succeeds without
    // asking. That is why three calls for Hans show only two prompts.
    EXPECT_TRUE(AskForRolePassword(session(), "Hans"));
    EXPECT_EQ(shown,
              QStringList(2, "Passwort für  Hans Maier  eingeben | ( oder Termin-Administrator-Passwort )"));

    shown.clear();
    typed = "urlaub";
    // Forgets "hans1", which would otherwise open Hans again without a prompt.
    session().staff.passwords.enteredPassword = "mivo";
    EXPECT_TRUE(AskForRolePassword(session(), "Hans", PasswordPromptMode::EmployeeOrVacationAdmin));
    typed = "krank";
    // In this mode Lea's own missing password does not help, because the sick leave
    // administrator's is wanted. The last argument names the role in the caption, and the hint at
    // an alternative is hidden.
    EXPECT_TRUE(AskForRolePassword(session(), "Lea", PasswordPromptMode::SickLeaveAdmin, "Krank"));
    EXPECT_EQ(shown,
              QStringList({"Passwort für  Hans Maier  eingeben | ( oder Urlaub-Administrator-Passwort )",
                           "Passwort für  Krank-Administrator eingeben | -"}));
    // The changed hint holds for one prompt only; afterwards text and visibility are back at their
    // defaults for the next caller.
    EXPECT_EQ(session().staff.passwords.adminAlternativeHint, "( oder Termin-Administrator-Passwort )");
    EXPECT_TRUE(session().staff.passwords.adminAlternativeHintVisible);

    shown.clear();
    session().staff.passwords.enteredPassword = "mivo";
    // A probe answers from what is already known and never opens the prompt, so Hans is refused
    // silently.
    session().staff.passwords.purpose = PasswordPromptPurpose::Probe;
    EXPECT_FALSE(AskForRolePassword(session(), "Hans"));
    session().staff.passwords.passwordLines.Clear();
    // Without her marker line Lea no longer counts as having no password, so an empty list refuses
    // instead of opening everything.
    EXPECT_FALSE(AskForRolePassword(session(), "Lea"));
    EXPECT_TRUE(shown.isEmpty());
}

}  // namespace

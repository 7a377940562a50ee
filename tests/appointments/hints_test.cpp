/*
 * Checks the hints kept per employee in dvthinw.vld, one line each with the key, "=" and a text in
 * fixed columns. SetUp writes three lines, two of them equal; the deletion tests name an employee
 * and exact texts, then compare the file and the returned result. They cover a plain deletion, a
 * lock held elsewhere and the cloud mode, which leaves the file alone and writes change files. The
 * last test needs no file: it checks how a hint is shown and which day it leads to.
 */
#include "appointments/hints.h"

#include <gtest/gtest.h>

#include <QDir>

#include "editorfixture.h"

namespace {

// A hint as the editor writes it: date, times, kind (16), description (39), by whom and when.
QString Hint(const QString& description, const QString& by = QStringLiteral("Carl Dorn")) {
    // leftJustified pads a short description but does not cut a long one: "Kunde" gets 34 spaces,
    // while more than 39 characters would shift the name and time behind it. Stored lines and
    // deletion requests both come from here, so they match character for character.
    return QStringLiteral("15.03.2024  8:00- 9:00 Extern           ") + description.leftJustified(39, u' ') +
           u' ' + by + QStringLiteral(" 12.03.2024 10:30");
}

class HintsTest : public EditorTest {
  protected:
    // The base SetUp runs before the file is written. The equal pair for AB shows whether a
    // deletion takes one line or every match, and CD's line shows that other employees are left
    // alone.
    void SetUp() override {
        EditorTest::SetUp();
        WriteDataFile(QStringLiteral("dvthinw.vld"),
                      {QStringLiteral("AB=") + Hint("Kunde"), QStringLiteral("AB=") + Hint("Kunde"),
                       QStringLiteral("CD=") + Hint("Fremd")});
    }
};

}  // namespace

TEST_F(HintsTest, OneOfTwoEqualHintsIsDeletedAndAllOfAnEmployeeGo) {
    // Equal hints are listed separately, not merged into one.
    ASSERT_EQ(EmployeeHintTexts(session(), QStringLiteral("AB")).value.size(), 2);
    HintDeletionResult r = DeleteEmployeeHints(session(), QStringLiteral("AB"), {Hint("Kunde")});
    EXPECT_EQ(r.outcome, HintDeletion::Done);
    EXPECT_EQ(r.gone.size(), 1);
    EXPECT_EQ(Lines(QStringLiteral("dvthinw.vld")).Lines(),
              (QStringList{QStringLiteral("AB=") + Hint("Kunde"), QStringLiteral("CD=") + Hint("Fremd")}));
    // A hint removed meanwhile elsewhere is passed over; the rest goes.
    r = DeleteEmployeeHints(session(), QStringLiteral("AB"), {Hint("Weg"), Hint("Kunde")});
    // Only texts really removed are reported in gone, so "Weg" is missing from it although the
    // call went on to the next hint.
    EXPECT_EQ(r.gone, QStringList{Hint("Kunde")});
    EXPECT_EQ(Lines(QStringLiteral("dvthinw.vld")).Lines(),
              QStringList{QStringLiteral("CD=") + Hint("Fremd")});
    // The lock file, named like the data file with "~" in front, must not be left behind, or the
    // next deletion would be refused.
    EXPECT_FALSE(QFile::exists(DataPath(QStringLiteral("~dvthinw.vld"))));
}

TEST_F(HintsTest, ALockHeldElsewhereChangesNothing) {
    // An empty file under the lock's name is enough to count as held by someone else.
    WriteDataFile(QStringLiteral("~dvthinw.vld"), {});
    const QByteArray before = ReadRaw(QStringLiteral("dvthinw.vld"));
    const HintDeletionResult r = DeleteEmployeeHints(session(), QStringLiteral("AB"), {Hint("Kunde")});
    EXPECT_EQ(r.outcome, HintDeletion::Refused);
    EXPECT_TRUE(r.gone.isEmpty());
    QStringList told;
    // Two refusals come back in this order: first the locked file, then what could not be done
    // because of it.
    for (const Refusal& refused : r.refusals) told << RefusalText(refused);
    EXPECT_EQ(
        told,
        (QStringList{
            "Datei ist momentan gesperrt ! ( ~dvthinw.vld )\n\nBitte versuchen Sie es gleich noch einmal.",
            "Datei mit Termin-Hinweisen kann im Moment nicht bearbeitet werden !"}));
    // The refusals are handed to the caller; the deletion itself shows no message.
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(ReadRaw(QStringLiteral("dvthinw.vld")), before);
    // A refused call must leave the lock in place, since it belongs to the other holder.
    EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("~dvthinw.vld"))));
}

TEST_F(HintsTest, CloudModeWritesOneChangeFilePerHint) {
    SynchronisedCloud();
    WriteDataFile(QStringLiteral("dvthinw.vld"),
                  {QStringLiteral("AB=") + Hint("Eins"), QStringLiteral("AB=") + Hint("Zwei")});
    const QByteArray before = ReadRaw(QStringLiteral("dvthinw.vld"));
    const HintDeletionResult r =
        DeleteEmployeeHints(session(), QStringLiteral("AB"), {Hint("Eins"), Hint("Zwei")});
    EXPECT_EQ(r.gone.size(), 2);
    EXPECT_EQ(ReadRaw(QStringLiteral("dvthinw.vld")), before);
    // Sorting by name gives the change files in the order of the hints asked for, which the two
    // comparisons below rely on.
    const QStringList files =
        QDir(dataFolder).entryList({QStringLiteral("dx_*_5*dlhwAB.vld")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(u' ').toStdString();
    EXPECT_EQ(Lines(files[0]).Lines(), QStringList{QStringLiteral("AB=") + Hint("Eins")});
    EXPECT_EQ(Lines(files[1]).Lines(), QStringList{QStringLiteral("AB=") + Hint("Zwei")});
    // The merged view no longer lists them.
    EXPECT_EQ(EmployeeHintTexts(session(), QStringLiteral("AB")).value, QStringList());
}

TEST_F(HintsTest, PrivateHintsAreMaskedAndDoubleClicksFindTheirDay) {
    const QString secret = Hint("~Arzt");
    // The mask is padded to the same 39 columns as the description it replaces, so the name and
    // time after it stay where they were.
    EXPECT_EQ(ShownHintText(secret, false), Hint("ausgeblendet"));
    EXPECT_EQ(ShownHintText(secret, true), secret);
    EXPECT_EQ(ShownHintText(Hint("Kunde"), false), Hint("Kunde"));

    const auto day = TargetOfHint(Hint("Kunde"), QStringLiteral("AB"), QDate(2024, 3, 12));
    ASSERT_TRUE(day);
    EXPECT_FALSE(day->intakeLog);
    // The date is turned round for the key: 15.03.2024 and AB give 20240315AB.
    EXPECT_EQ(day->entryKey, QStringLiteral("20240315AB"));
    const QString online = QStringLiteral(
        "28.12. 14:03:11  Online-Termin konnte nicht eingetragen werden -> mit Doppelklick Protokoll öffnen");
    const auto log = TargetOfHint(online, QStringLiteral("AB"), QDate(2024, 3, 12));
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->intakeLog);
    // The log line carries no year. Seen from 12.03.2024, 28.12. would still lie ahead in 2024, so
    // it is taken as 2023.
    EXPECT_EQ(log->date, QDate(2023, 12, 28));
    EXPECT_EQ(LastChangeText(QString(), {}), QStringLiteral("Bisher kein Termin geändert !"));
    EXPECT_EQ(LastChangeText(QStringLiteral("20240315AB"), StringList{QStringLiteral("AB=Anna Berg")}),
              QStringLiteral("15.03.2024   Anna Berg"));
}

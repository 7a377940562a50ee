#include <gtest/gtest.h>

#include "editorfixture.h"

namespace {

class ErwBesDialog : public EditorTest {
  protected:
    // One showing of the dialog for row: shown, accepted with the given boxes (or closed), closed.
    ExtendedDescriptionAnswer Edit(int row, const QString& place, const QString& detail) {
        session().appointments.extendedDescriptions.openRow = row;
        OpenExtendedDescription(session());
        const ExtendedDescriptionAnswer answer = TakeExtendedDescription(session(), place, detail);
        CloseExtendedDescription(session());
        return answer;
    }
    QString& Text(int row) { return session().appointments.extendedDescriptions.RowExtDescriptions[row]; }
    int Changed(int row) { return session().appointments.extendedDescriptions.RowExtDescriptionChanged[row]; }
};

}  // namespace

TEST_F(ErwBesDialog, PlaceAndDetailLinesRoundTrip) {
    ASSERT_EQ(Edit(2, QStringLiteral("Raum 4"), QStringLiteral("Zeile eins\nZeile zwei")),
              ExtendedDescriptionAnswer::Taken);
    EXPECT_EQ(Text(2), QStringLiteral("Raum 4$§Zeile eins$§Zeile zwei"));
    EXPECT_EQ(Changed(2), 1);

    // The editor opened with that text: showing and accepting it unchanged is no change.
    session().appointments.extendedDescriptions.RowExtDescriptionsLoaded[2] = Text(2);
    session().appointments.extendedDescriptions.openRow = 2;
    const ExtendedDescriptionFields f = OpenExtendedDescription(session());
    EXPECT_EQ(f.place, QStringLiteral("Raum 4"));
    EXPECT_EQ(f.detail, QStringLiteral("Zeile eins\nZeile zwei"));
    EXPECT_EQ(Text(2), QStringLiteral("Raum 4$§Zeile eins\r\nZeile zwei"));  // while open
    ASSERT_EQ(TakeExtendedDescription(session(), f.place, f.detail), ExtendedDescriptionAnswer::Taken);
    CloseExtendedDescription(session());
    EXPECT_EQ(Changed(2), 0);
    EXPECT_EQ(Text(2), QStringLiteral("Raum 4$§Zeile eins$§Zeile zwei"));

    ASSERT_EQ(Edit(4, QStringLiteral("Halle\r\nOst"), QString()), ExtendedDescriptionAnswer::Taken);
    EXPECT_EQ(Text(4), QStringLiteral("Halle  Ost$§"));

    const QString place60(60, u'p');
    ASSERT_EQ(Edit(3, place60, QStringLiteral("d")), ExtendedDescriptionAnswer::Taken);
    session().appointments.extendedDescriptions.openRow = 3;
    EXPECT_EQ(OpenExtendedDescription(session()).place, place60);
    CloseExtendedDescription(session());
}

// The limits are characters: a stored place that ends in an emoji, or holds
// nothing else, opens whole with its whole detail and closes unchanged.
TEST_F(ErwBesDialog, AStoredPlaceOfSixtyCharactersWithEmojiOpensWhole) {
    const QString emoji = QStringLiteral("\U0001F600");
    const struct {
        QString place, detail;
    } cases[] = {
        {QString(59, u'p') + emoji, QStringLiteral("Zweite Zeile")},
        {emoji.repeated(60), QString(180, u'd')},
    };
    for (const auto& c : cases) {
        Text(5) = c.place + QStringLiteral("$§") + c.detail;
        session().appointments.extendedDescriptions.RowExtDescriptionsLoaded[5] = Text(5);
        session().appointments.extendedDescriptions.openRow = 5;
        const ExtendedDescriptionFields f = OpenExtendedDescription(session());
        EXPECT_EQ(f.place, c.place);
        EXPECT_EQ(f.detail, c.detail);
        EXPECT_EQ(TakeExtendedDescription(session(), f.place, f.detail), ExtendedDescriptionAnswer::Taken);
        CloseExtendedDescription(session());
        EXPECT_EQ(Changed(5), 0) << c.place.toStdString();
    }
}

TEST_F(ErwBesDialog, RefusalsKeepTheTextAndSayWhy) {
    Text(0) = QStringLiteral("Ort$§alt");
    EXPECT_EQ(Edit(0, QStringLiteral("Ort"), QStringLiteral("mit # Zeichen")),
              ExtendedDescriptionAnswer::ForbiddenCharacter);
    EXPECT_EQ(session().appointments.extendedDescriptions.errorText,
              QStringLiteral(" Das Zeichen # kann nicht verwendet werden !"));
    EXPECT_EQ(Edit(0, QStringLiteral("Preis 5$"), QString()), ExtendedDescriptionAnswer::ForbiddenCharacter);
    EXPECT_EQ(session().appointments.extendedDescriptions.errorText,
              QStringLiteral(" Das Zeichen $ kann nicht verwendet werden !"));
    EXPECT_EQ(Edit(0, QStringLiteral("a}"), QStringLiteral("§")),
              ExtendedDescriptionAnswer::ForbiddenCharacter);
    EXPECT_EQ(session().appointments.extendedDescriptions.errorText,
              QStringLiteral(" Das Zeichen } kann nicht verwendet werden !"));
    // 179 characters and a line break (two) are too many.
    EXPECT_EQ(Edit(0, QString(), QString(179, u'x') + u'\n'), ExtendedDescriptionAnswer::DetailTooLong);
    EXPECT_EQ(session().appointments.extendedDescriptions.errorText,
              QStringLiteral("Erweiterte Beschreibung Detail hat mehr als 180 Zeichen!"));
    EXPECT_EQ(DetailCharacterCount(QString(178, u'x') + u'\n'), 180);
    EXPECT_EQ(Edit(0, QString(), QString(178, u'x') + u'\n'), ExtendedDescriptionAnswer::Taken);
    EXPECT_EQ(Text(0), QStringLiteral("$§") + QString(178, u'x') + QStringLiteral("$§"));
}

TEST_F(ErwBesDialog, TheChangedFlagFollowsRealChangesOnly) {
    // Empty place and detail on a row without text: no text, and no change.
    ASSERT_EQ(Edit(1, QString(), QString()), ExtendedDescriptionAnswer::Taken);
    EXPECT_EQ(Text(1), QString());
    EXPECT_EQ(Changed(1), 0);

    // A row that had a text when the editor opened.
    session().appointments.extendedDescriptions.RowExtDescriptionsLoaded[1] = Text(1) =
        QStringLiteral("Halle$§Tor 2");
    // "X" then the close box: the text is gone at once, and that is a change.
    session().appointments.extendedDescriptions.openRow = 1;
    OpenExtendedDescription(session());
    DeleteExtendedDescription(session());
    CloseExtendedDescription(session());
    EXPECT_EQ(Text(1), QString());
    EXPECT_EQ(Changed(1), 1);

    // Written again as it was: no change any more; a new detail is one.
    ASSERT_EQ(Edit(1, QStringLiteral("Halle"), QStringLiteral("Tor 2")), ExtendedDescriptionAnswer::Taken);
    EXPECT_EQ(Changed(1), 0);
    ASSERT_EQ(Edit(1, QStringLiteral("Halle"), QStringLiteral("Tor 3")), ExtendedDescriptionAnswer::Taken);
    EXPECT_EQ(Changed(1), 1);

    // "X" then "&Schließen": a change.
    session().appointments.extendedDescriptions.openRow = 1;
    OpenExtendedDescription(session());
    DeleteExtendedDescription(session());
    ASSERT_EQ(TakeExtendedDescription(session(), QString(), QString()), ExtendedDescriptionAnswer::Taken);
    CloseExtendedDescription(session());
    EXPECT_EQ(Text(1), QString());
    EXPECT_EQ(Changed(1), 1);
}

/*
 * Checks that the cipher settings come from the registry, with built-in defaults where nothing is
 * stored, and that a file saved under stored settings loads back unchanged. Values have to be
 * written before ReadCipherSettings copies them into the session, which saving and loading then
 * use.
 */
#include <gtest/gtest.h>

#include "core/filestore.h"
#include "core/foldersettings.h"
#include "core/forms/storetelling.h"
#include "platform/registry.h"
#include "support/testenv.h"

namespace {

class CipherSettingsTest : public VelorinTest {};

TEST_F(CipherSettingsTest, NothingStoredKeepsTheDefaults) {
    ReadCipherSettings(session().cipher);
    EXPECT_EQ(session().cipher.alphabet, DefaultCipherAlphabet());
    EXPECT_EQ(session().cipher.codeNumber, kDefaultCipherCodeNumber);
    EXPECT_EQ(session().cipher.olderCodeNumber, kDefaultOlderCipherCodeNumber);
}

TEST_F(CipherSettingsTest, StoredValuesAreTakenAndAContainerReadsBackUnderThem) {
    const QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,;:-!");
    Registry reg(Registry::Key::Velorin);
    reg.WriteString(QStringLiteral("crypt_alphabet"), alphabet);
    reg.WriteString(QStringLiteral("crypt_code"), QStringLiteral("12"));
    // The leading blank must not spoil the number: it is read as 7.
    reg.WriteString(QStringLiteral("crypt_code_old"), QStringLiteral(" 7"));
    ReadCipherSettings(session().cipher);
    EXPECT_EQ(session().cipher.alphabet, alphabet);
    EXPECT_EQ(session().cipher.codeNumber, 12);
    EXPECT_EQ(session().cipher.olderCodeNumber, 7);

    session().folderSettings.encipherAppointmentFiles = true;
    StringList day{QStringLiteral("20240312Anna=E08001200Besprechung#")};
    // Saving turns the list passed in into its enciphered form, so the plain text is copied first
    // for the comparison.
    const StringList plain = day;
    ASSERT_EQ(SaveDataFile(session(), DataPath(QStringLiteral("dv202403.vld")), day), 1);
    // The closing mark carries the code number in use, here the stored 12.
    EXPECT_TRUE(day.Text().endsWith(QStringLiteral("-CR12P-\r\n")));
    StringList back;
    ASSERT_EQ(LoadDataFile(session(), DataPath(QStringLiteral("dv202403.vld")), back), 1);
    EXPECT_EQ(back, plain);
}

}  // namespace

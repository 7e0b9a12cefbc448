/*
 * Checks the general helpers of TAppTools with fixed input and output pairs and with round trips:
 * file name cleaning and escaping, XOR scrambling, password wrapping, version handling, random
 * strings and process information. The scramble key, the password wrap and the application version
 * are state shared by the whole process. The tests that change them pass an empty value at the
 * end, so that later tests do not inherit their settings.
 */
#include "foundation/tools/AppTools.h"
#include "foundation/trace/LogFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* input;
    TCleanFileNameMode mode;
    const char* expected;
};

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

TEST(AppTools, RefusedFileNameCharacters)
{
    const QString refused = TAppTools::RefusedFileNameChars();
    // The backslash stands in the list twice, so the 35 entries are 34 different characters. The
    // percent sign is not among them, which is why encoding has to treat it separately.
    EXPECT_EQ(refused.size(), 35);
    EXPECT_EQ(refused, u8("°&~#\\\"'{([|`\\/)]}+<>?,;:§!¨^*µ£$¤²€"));

    const std::vector<NameCase> cases = {
        {"a/b&c", cfnm_encode, "a%_%b%26%c"},
        {"€", cfnm_encode, "%20AC%"},
        {"100%", cfnm_encode, "100%%"},
        {"100%", cfnm_Xreplace, "100%"}, // "%" is only treated when encoding
        {" what?", cfnm_Xreplace, "whatX"},
        {"???", cfnm_remove, "X"},
        {"a\tb", cfnm_remove, "ab"},
        {"été à Noël", cfnm_Xreplace, "été à Noël"}, // accented letters pass
        {"x: y*z", cfnm_Xreplace, "xX yXz"},
        {"..", cfnm_Xreplace, "X"}, // would name the parent folder
        {".", cfnm_remove, "X"},
        {"a..b", cfnm_remove, "a..b"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(TAppTools::CleanFileName(u8(c.input), c.mode), u8(c.expected)) << c.input;
    }
    // The separator never survives, so no parent folder can be named.
    EXPECT_EQ(TAppTools::CleanFileName(u8("../etc"), cfnm_remove), u8("..etc"));
    EXPECT_EQ(TAppTools::CleanFileName(u8("../etc"), cfnm_encode), u8("..%_%etc"));
    // An empty input is refused with an exception; it does not get the "X" that stands for a name
    // cleaned down to nothing.
    EXPECT_THROW(TAppTools::CleanFileName(QString(), cfnm_Xreplace), EappBase);
}

TEST(AppTools, EncodedNamesDecodeBack)
{
    for (const char* s : {"a/b&c", "/home/me/Photos/été 2017/IMG_001.JPG", "100%", "x€y\xF0\x9F\x98\x80z"}) {
        const QString original = u8(s);
        const QString encoded = TAppTools::EncodeFileName(original, TAppTools::RefusedFileNameChars(), cfnm_encode);
        // Without a slash, a whole path fits into a single file name and can be recovered from it.
        EXPECT_FALSE(encoded.contains(QLatin1Char('/'))) << s;
        EXPECT_EQ(TAppTools::DecodeFileName(encoded), original) << s;
    }
    EXPECT_EQ(TAppTools::DecodeFileName(u8("100%%")), u8("100%"));
    // A code above U+FFFF must come back as a surrogate pair, that is, two QChar values for one
    // character.
    EXPECT_EQ(TAppTools::DecodeFileName(u8("%1F600%")), u8("\xF0\x9F\x98\x80"));
}

TEST(AppTools, DecodingRefusesBrokenEscapes)
{
    // One input for each way an escape can be wrong: never closed, not hexadecimal, the null
    // character, half of a surrogate pair, and a code above the Unicode limit of U+10FFFF. All of
    // them give the same message, but only the one that is not hexadecimal is expected to carry an
    // inner exception.
    for (const char* bad : {"abc%", "%zz%", "%0%", "a%D83D%b", "%110000%"}) {
        try {
            TAppTools::DecodeFileName(u8(bad));
            ADD_FAILURE() << bad;
        } catch (const EappBase& e) {
            EXPECT_EQ(e.Message(), u8("TAppTools.DecodeFileName: invalid input string")) << bad;
            EXPECT_EQ(bool(e.InnerException()), QByteArray(bad) == "%zz%") << bad;
        }
    }
}

TEST(AppTools, ScramblingRoundTripAndKnownValues)
{
    EXPECT_TRUE(TAppTools::CryptXOR(QByteArray(), QByteArray("k")).isEmpty());
    const QByteArray key("\x01\x02\x03", 3);
    // The three key bytes repeat over the five data bytes: 10 xor 01, 02, 03 gives 11, 12, 13,
    // then the key starts again and gives 11, 12 (all hexadecimal).
    EXPECT_EQ(TAppTools::CryptXOR(QByteArray("\x10\x10\x10\x10\x10", 5), key), QByteArray("\x11\x12\x13\x11\x12", 5));

    const QByteArray builtIn = TAppTools::DefaultScrambleKey();
    // 4096 bytes are 128 SHA-256 digests of 32 bytes, which agrees with the numbers 0 and 127
    // checked at the two ends.
    ASSERT_EQ(builtIn.size(), 4096);
    // The demo shop derives the same key: pin its first and last bytes.
    EXPECT_EQ(builtIn.left(32), QCryptographicHash::hash("Quindra scrambling key 0", QCryptographicHash::Sha256));
    EXPECT_EQ(builtIn.right(32), QCryptographicHash::hash("Quindra scrambling key 127", QCryptographicHash::Sha256));

    QByteArray data;
    for (int i = 0; i < 10000; ++i)
        data += char(i * 7);
    // Against the key laid byte by byte over the data, for keys and data of
    // lengths that leave words and bytes over at each turn of the key; the
    // data given stays as it was.
    for (const qsizetype keyLength : {1, 7, 8, 13, 64, 4096}) {
        const QByteArray key = builtIn.left(keyLength);
        // The lengths 4095 and 4097 lie just below and just above the longest key, so the key is
        // once cut short and once started again for a single byte.
        for (const qsizetype length : {1, 7, 8, 9, 100, 4095, 4097, 10000}) {
            const QByteArray plain = data.left(length);
            QByteArray expected = plain;
            for (qsizetype i = 0; i < length; ++i)
                expected[i] = char(plain[i] ^ key[i % keyLength]);
            EXPECT_EQ(TAppTools::CryptXOR(plain, key), expected) << keyLength << " " << length;
            EXPECT_EQ(plain, data.left(length));
        }
    }
    const QByteArray scrambled = TAppTools::CryptXOR(data, builtIn);
    EXPECT_NE(scrambled, data);
    // XOR with the same key undoes itself, so one function both scrambles and restores.
    EXPECT_EQ(TAppTools::CryptXOR(scrambled, builtIn), data);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cache.kdinf"));
    TAppTools::WriteByteArrayToFile(data, file);
    // The file is rewritten in place with the key currently set. Comparing it with the result for
    // the built-in key works only while no other key has been left set.
    TAppTools::CryptFile(file);
    EXPECT_EQ(TAppTools::LoadByteArrayFromFile(file), scrambled);
    EXPECT_EQ(TAppTools::LoadByteArrayFromCryptedFile(file), data);

    // This is the three-byte key from the top of the test; the one declared inside the loop above
    // is out of scope here.
    TAppTools::SetScrambleKey(key);
    EXPECT_EQ(TAppTools::ScrambleKey(), key);
    // An empty key does not switch scrambling off but brings the built-in key back.
    TAppTools::SetScrambleKey(QByteArray());
    EXPECT_EQ(TAppTools::ScrambleKey(), builtIn);
}

TEST(AppTools, ServicePasswordWrapping)
{
    // An empty password stays empty instead of becoming the bare wrap, so it can still be
    // recognised as missing.
    EXPECT_EQ(TAppTools::CrypterMotDePasseAppelService(QString()), QString());
    EXPECT_EQ(TAppTools::CrypterMotDePasseAppelService(QStringLiteral("secret")), QStringLiteral("kQ7secret7Qk"));
    TAppTools::SetServicePasswordWrap(QStringLiteral("abc"), QStringLiteral("xyz"));
    EXPECT_EQ(TAppTools::CrypterMotDePasseAppelService(QStringLiteral("pw")), QStringLiteral("abcpwxyz"));
    TAppTools::SetServicePasswordWrap(QString(), QString());
    EXPECT_EQ(TAppTools::CrypterMotDePasseAppelService(QStringLiteral("pw")), QStringLiteral("kQ7pw7Qk"));
}

TEST(AppTools, VersionCompareTable)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Parts are compared as numbers, so 1.10 is above 1.9. The result is the difference of the
    // first unequal parts, 0 - 3 = -3 for 2.0 and 2.3, so callers must test its sign and not
    // compare it with 1 or -1. When the common parts are equal, the version with fewer parts is
    // the lower one: 3 comes before 3.0.
    for (const Case& c : {Case{"1.2", "1.2.0", -1}, Case{"1.10", "1.9", 1}, Case{"2.0", "2.3", -3},
                          Case{"3", "3.0", -1}, Case{"2.5.1", "2.5.1", 0}}) {
        EXPECT_EQ(TAppTools::VersionCompare(u8(c.a), u8(c.b)), c.expected) << c.a << " " << c.b;
    }
    EXPECT_THROW(TAppTools::VersionCompare(u8("1.x"), u8("1.2")), EappBase);
}

TEST(AppTools, WebServiceVersionIsCutWithOneErrorTrace)
{
    QTemporaryDir dir;
    TLogFile::GlobalOpen(dir.path(), LOG_INFO, 0, QString(), false);
    TAppTools::SetAppVersionStr(QStringLiteral("2.5.1"));
    EXPECT_EQ(TAppTools::GetAppWebSvcVersionStr(), QStringLiteral("d2.5.1osx"));
    TAppTools::SetAppVersionStr(QStringLiteral("12345678901234567890"));
    // Of the 20 characters given, the first 16 are kept between the prefix "d" and the suffix
    // "osx", which makes 20 in all.
    EXPECT_EQ(TAppTools::GetAppWebSvcVersionStr(), QStringLiteral("d1234567890123456osx"));
    TAppTools::SetAppVersionStr(QString());
    // The log is closed before it is read, so that its lines are in the file by then.
    TLogFile::GlobalClose();

    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("KD-*.log")});
    ASSERT_EQ(files.size(), 1);
    QFile f(dir.filePath(files[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The short version must leave no error in the log and the long one exactly one, which quotes
    // the version uncut.
    EXPECT_EQ(text.count(QStringLiteral("ERROR ")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral(":App version for websvc too long: d12345678901234567890\r\n")));
}

TEST(AppTools, RandomStringsAreLettersAndDigitsOfTheAskedLengths)
{
    QSet<int> lengths;
    bool lower = false;
    bool upper = false;
    bool digit = false;
    const QRegularExpression allowed(QStringLiteral("^[a-zA-Z0-9]*$"));
    for (int i = 0; i < 1000; ++i) {
        // The upper bound is exclusive: 10 and 12 give lengths of 10 or 11. Equal bounds, as in
        // the last check, give exactly that length. With a thousand strings, missing a length or a
        // kind of character by chance is practically impossible.
        const QString s = TAppTools::GenerateRandomString(10, 12);
        lengths.insert(int(s.size()));
        ASSERT_TRUE(allowed.match(s).hasMatch()) << s.toStdString();
        for (QChar c : s) {
            lower |= c.isLower();
            upper |= c.isUpper();
            digit |= c.isDigit();
        }
    }
    EXPECT_EQ(lengths, (QSet<int>{10, 11}));
    EXPECT_TRUE(lower && upper && digit);
    EXPECT_EQ(TAppTools::GenerateRandomString(5, 5).size(), 5);
}

TEST(AppTools, NamesDigestsAndDevice)
{
    EXPECT_EQ(TAppTools::GetAppNameStr(), QStringLiteral("Quindra"));
    EXPECT_EQ(TAppTools::GetAppNameStrForUI(), QStringLiteral("Quindra"));
    EXPECT_EQ(TAppTools::GetMd5FromStr(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // Non-ASCII text is hashed as UTF-8.
    EXPECT_EQ(TAppTools::GetMd5FromStr(u8("é")),
              QString::fromLatin1(QCryptographicHash::hash("\xC3\xA9", QCryptographicHash::Md5).toHex()));
    EXPECT_THROW(TAppTools::GetAppVersionStr(QStringLiteral("/x")), EappBase);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^PC \\(.+\\)$")).match(TAppTools::getDeviceDebugInfo()).hasMatch());
    EXPECT_FALSE(TAppTools::ComputerName().isEmpty());
    EXPECT_FALSE(TAppTools::ComputerName().contains(QLatin1Char('/')));
    // Only a plausible lower limit of one mebibyte, since the real figure differs from run to run.
    EXPECT_GT(TAppTools::GetAppMemoryUsage(), quint64(1024 * 1024));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d{3}MB$")).match(TAppTools::AppMemoryUsageStr()).hasMatch());
    EXPECT_TRUE(TAppTools::IsOutOfMem(std::bad_alloc()));
    EXPECT_FALSE(TAppTools::IsOutOfMem(std::runtime_error("x")));
}

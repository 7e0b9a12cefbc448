/*
 * Exercises the kiosk helpers on real folders, links and permission bits inside a temporary
 * directory. Folder age depends on two values passed in, a fixed current time and a callback that
 * gives the creation time, so a folder can be forty days old without any file time being changed.
 * The remaining tests pass short texts, or a one-line file, and compare the answers. Tests that
 * touch the disk build their own tree, which QTemporaryDir removes at the end.
 */
#include "shell/kiosk/KioskUse.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// ASSERT_TRUE leaves only this helper when the open fails; the calling test goes on. The QFile
// destructor closes the file, so the text is on disk when the helper returns.
void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(KioskUse, OldOrderFoldersGoAfterFourteenDaysAndLinksKeepTheirTargets)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("LocalOrders"));
    const QDateTime now(QDate(2026, 12, 17), QTime(12, 0));
    // Ages in days and hours of each order folder, by name.
    const QHash<QString, qint64> ageHours = {
        {QStringLiteral("Archive/old"), 14 * 24},        {QStringLiteral("Archive/young"), 13 * 24 + 23},
        {QStringLiteral("Direct/old"), 30 * 24},         {QStringLiteral("Direct/young"), 13 * 24},
        {QStringLiteral("Direct/link"), 40 * 24},        {QStringLiteral("Ready/old"), 60 * 24},
    };
    for (auto it = ageHours.cbegin(); it != ageHours.cend(); ++it) {
        // A folder made under this name would make the later QFile::link fail.
        if (it.key().endsWith(QStringLiteral("link")))
            continue;
        QDir().mkpath(root + QLatin1Char('/') + it.key());
        writeText(root + QLatin1Char('/') + it.key() + QStringLiteral("/order.xml"), "<order/>");
    }
    // A link planted among the order folders, pointing at a folder outside.
    const QString outside = dir.filePath(QStringLiteral("precious"));
    QDir().mkpath(outside);
    writeText(outside + QStringLiteral("/keep.jpg"), "jpeg");
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/Direct/link")));

    const auto created = [&](const QFileInfo& info) {
        // absoluteFilePath does not resolve links, so the link is looked up under its own key and
        // gets its 40 days.
        const QString key = QDir(root).relativeFilePath(info.absoluteFilePath());
        return now.addSecs(-ageHours.value(key) * 3600);
    };
    TKioskUse::PrepareLocalOrders(root, now, created);

    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Archive/old")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/Archive/young/order.xml")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Direct/old")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/Direct/young/order.xml")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/Ready/old/order.xml"))); // Ready is never cleaned
    // QFileInfo::exists would follow the link, so the test asks for the link itself.
    EXPECT_FALSE(QFileInfo(root + QStringLiteral("/Direct/link")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.jpg")));
}

TEST(KioskUse, LocalOrderFoldersAreMadeAndUnsafeRootsRefused)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("a/LocalOrders"));
    TKioskUse::PrepareLocalOrders(root, QDateTime::currentDateTime());
    for (const char* sub : {"Ready", "Direct", "Archive"})
        EXPECT_TRUE(QFileInfo(root + QLatin1Char('/') + QLatin1String(sub)).isDir()) << sub;

    // The target was accepted just above, so the refusal can only be due to the link.
    ASSERT_TRUE(QFile::link(root, dir.filePath(QStringLiteral("linked"))));
    for (const QString& bad : {QString(), QStringLiteral("/"), QDir::homePath(), dir.filePath(QStringLiteral("linked"))})
        EXPECT_THROW(TKioskUse::PrepareLocalOrders(bad, QDateTime::currentDateTime()), EFileError) << bad.toStdString();
}

TEST(KioskUse, DirectPrintCodeFailsClosed)
{
    // The star gives an empty answer although the second argument holds a code. Two empty
    // arguments throw instead, so they cannot be mistaken for the star.
    EXPECT_EQ(TKioskUse::DirectPrintCode(QStringLiteral("*"), QStringLiteral("9911")), QString());
    EXPECT_EQ(TKioskUse::DirectPrintCode(QStringLiteral("4711"), QStringLiteral("9911")), QStringLiteral("4711"));
    EXPECT_EQ(TKioskUse::DirectPrintCode(QString(), QStringLiteral("9911")), QStringLiteral("9911"));
    EXPECT_THROW(TKioskUse::DirectPrintCode(QString(), QString()), EUser);
}

TEST(KioskUse, CustomerDetailModeTable)
{
    // N alone gives 2 and NP gives 1, also with other characters around it. The dash counts only
    // without those letters: "-" gives 0, but "N-" stays 2. Unknown text gives 1, like no text.
    const struct {
        const char* details;
        int mode;
    } cases[] = {{"NP", 1}, {"N", 2}, {"-", 0}, {"", 1}, {"xNPx-", 1}, {"N-", 2}, {"abc", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(TKioskUse::CustomerDetailMode(QString::fromLatin1(c.details)), c.mode) << c.details;
}

TEST(KioskUse, SelfPrintHandOverIsTakenOnlyFromUs)
{
    QTemporaryDir dir;
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    ::chmod(QFile::encodeName(temp).constData(), 0700);
    const QString file = temp + QStringLiteral("/TXLkioskInfo.kd");

    EXPECT_EQ(TKioskUse::TakeSelfPrintHandOver(temp), std::nullopt); // no file

    writeText(file, "1\r\n");
    EXPECT_EQ(TKioskUse::TakeSelfPrintHandOver(temp), std::optional<bool>(true));
    EXPECT_FALSE(QFileInfo::exists(file)); // taken once
    writeText(file, "0\n");
    // A false answer is a valid hand-over and differs from nullopt, which means there was none.
    EXPECT_EQ(TKioskUse::TakeSelfPrintHandOver(temp), std::optional<bool>(false));
    writeText(file, "yes\n");
    EXPECT_EQ(TKioskUse::TakeSelfPrintHandOver(temp), std::nullopt);

    // A link is refused and left in place, its target untouched.
    const QString target = dir.filePath(QStringLiteral("grant.txt"));
    writeText(target, "1\n");
    ASSERT_TRUE(QFile::link(target, file));
    EXPECT_EQ(TKioskUse::TakeSelfPrintHandOver(temp), std::nullopt);
    EXPECT_TRUE(QFileInfo(file).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
    // The link must go first, or the next write would pass through it into grant.txt.
    QFile::remove(file);

    // A folder others can write is no proof of anything.
    ::chmod(QFile::encodeName(temp).constData(), 0777);
    // The content is valid here, so the folder's mode alone causes the refusal.
    writeText(file, "1\n");
    EXPECT_EQ(TKioskUse::TakeSelfPrintHandOver(temp), std::nullopt);
    ::chmod(QFile::encodeName(temp).constData(), 0700);
}

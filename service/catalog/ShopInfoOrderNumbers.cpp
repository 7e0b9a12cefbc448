// Numbers and folder names of the orders kept on disk ("Ready", "Archive"
// and "Direct" under the local orders folder): the next number whose folder
// exists in none of them, nor as a sub-order of an order met on the way.
#include "service/catalog/ShopInfo.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/format/Format.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "service/catalog/ShopCommonInfo.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace {

const QString SubOrders = QStringLiteral("SubOrders");

// The computer's name as one part of a folder name: no hyphen (the parts'
// separator) and nothing that could leave the folder.
QString computerNamePart()
{
    // Works on a copy of the name. A computer called LAB-1 becomes LAB_1, so the hyphens in the
    // folder name still split it into three parts.
    QString name = TAppTools::ComputerName();
    for (QChar& c : name)
        if (c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0))
            c = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("computer") : name;
}

// A symbolic link does not count as a folder here, even when it leads to one, so the order checks
// below ignore it.
bool isFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

} // namespace

// The kiosk's number is typed in as the first name of the common part's customer record. Without a
// record, or with text that is not a whole number, this raises instead of falling back to 0.
int TShopInfo::KioskID(IMainFrame*) const
{
    const QString firstName = Common()->Consumer() ? Common()->Consumer()->Prenom() : QString();
    bool ok = false;
    const int id = firstName.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EappBase(Format(QStringLiteral("Internal problem: Kiosk ID invalid %s"), {firstName}));
    return id;
}

QString TShopInfo::FormaterNomRepertoire(int number, IMainFrame* main) const
{
    Photographe2* shop = Common()->Photographer();
    // Without a photographer record naming 0 applies; GetLastNextNumCmd makes the same choice and
    // the two must agree.
    const int naming = shop ? shop->KioskOrderNaming() : 0;
    QString name;
    if (naming == 0) {
        // Number 42 on computer LAB-1 gives "00042-LAB_1-" and then today's six digits, so the
        // same number makes a new name the next day.
        name = Format(QStringLiteral("%.5d-%s-%s"),
                      {number, computerNamePart(), QDate::currentDate().toString(QStringLiteral("yyMMdd"))});
    } else if (naming == 1) {
        if (number < 0 || number > 999)
            throw EappBase(Format(QStringLiteral("Internal problem: Order ID invalid %d"), {number}));
        // Kiosk 7 and number 42 give "o0700042"; the middle pair is always 00.
        name = Format(QStringLiteral("o%.2d%.2d%.3d"), {KioskID(main), 0, number});
    } else {
        throw EappBase(QStringLiteral("TShopInfo.FormaterNomRepertoire: unexpected case"));
    }
    if (!TFileTools::IsSafeName(name))
        throw EUnsafePath(QStringLiteral("TShopInfo.FormaterNomRepertoire: invalid folder name ") + name);
    return name;
}

// Besides answering, this remembers the order's sub-order folder, which slaveOrderExists searches
// later. The list is kept between calls, without duplicates.
bool TShopInfo::mainOrderExists(const QString& folder, const QString& name)
{
    const QString order = TFileTools::SafeJoin(folder, name);
    if (!isFolder(order))
        return false;
    const QString subOrders = QDir(order).filePath(SubOrders);
    if (isFolder(subOrders) && !fLastNumCmdSubFolders.contains(subOrders))
        fLastNumCmdSubFolders.append(subOrders);
    return true;
}

bool TShopInfo::slaveOrderExists(const QString& name) const
{
    for (const QString& folder : fLastNumCmdSubFolders)
        if (isFolder(TFileTools::SafeJoin(folder, name)))
            return true;
    return false;
}

QString TShopInfo::GetLastNextNumCmd(IMainFrame* main, const QString& rootFolder)
{
    const QDir root(rootFolder);
    const QString ready = root.filePath(QStringLiteral("Ready"));
    const QString archive = root.filePath(QStringLiteral("Archive"));
    const QString direct = root.filePath(QStringLiteral("Direct"));
    Photographe2* shop = Common()->Photographer();
    // Keeps the counter within the three digits that naming 1 accepts.
    const int highest = (shop ? shop->KioskOrderNaming() : 0) == 0 ? 99999 : 999;
    QString name;
    try {
        // More tries than there are numbers, so each one is tested once before giving up.
        for (int attempt = 0; attempt < highest + 1; ++attempt) {
            ++fLastNumCmdUsed;
            // With a limit of 999, 998 is followed by 1, so the numbers handed out run from 1 to
            // 998.
            if (fLastNumCmdUsed >= highest)
                fLastNumCmdUsed = 1;
            name = FormaterNomRepertoire(fLastNumCmdUsed, main);
            // All three are asked, so that every "SubOrders" folder met is remembered.
            const bool inReady = mainOrderExists(ready, name);
            const bool inArchive = mainOrderExists(archive, name);
            const bool inDirect = mainOrderExists(direct, name);
            if (!inReady && !inArchive && !inDirect && !slaveOrderExists(name)) {
                // Stored only once a free name is found, so that a later root goes on from here.
                // The folder itself is not created here.
                main->Config()->SetLastNumCmdUsed(fLastNumCmdUsed);
                return name;
            }
        }
        throw EappBase(QStringLiteral("Too many orders stored in archive, direct and ready folders"));
    } catch (const std::exception&) {
        // Traces the three folders and the last name tried, then passes the same exception on.
        debugTrace(QStringLiteral("TShopInfo.GetLastNextNumCmd: ready=%s, archive=%s, direct=%s <-> %s"),
                   {ready, archive, direct, name});
        throw;
    }
}

// The drive list that the support popup offers comes from the drives root
// of the picture file system: its media, writable ones only, and its change
// counter; no drives root, no drive list.

#include "RootTestSupport.h"

#include "interfaces/fs/DriveList.h"
#include "sources/media/DrivesRoot.h"
#include "sources/root/KDfsFolderRoot.h"

#include <gtest/gtest.h>

namespace {
class TMountTable : public IMountSource {
public:
    std::vector<TMountEntry> fEntries;
    std::vector<TMountEntry> Mounted() override { return fEntries; }
};
class DriveListOfRoot : public RootTestBase {};
} // namespace

TEST_F(DriveListOfRoot, TheDriveListIsTheDrivesRootsWritableMedia)
{
    auto mounts = std::make_shared<TMountTable>();
    auto medium = [&](const QString& name, bool readOnly) {
        TMountEntry e;
        e.rootPath = path("media/" + name + "/");
        e.device = "/dev/sdx1";
        e.fsType = "vfat";
        e.label = name;
        e.uuid = name + "-1";
        e.removable = true;
        e.readOnly = readOnly;
        QDir().mkpath(e.rootPath);
        return e;
    };
    mounts->fEntries = {medium("STICK", false)};
    auto root = TKDfsFolderRoot::Create(&fMain, cachePath(), TKDfsDrivesRoot::Create(&fMain, cachePath(), mounts));
    int announced = 0;
    TDriveListOfRoot list(root, [&]() { ++announced; });
    ASSERT_TRUE(list.IsAvailable());
    std::vector<TDriveInfo> drives = list.Drives();
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].name, "STICK");
    EXPECT_EQ(drives[0].folder, path("media/STICK"));

    // A card and a read-only disc come: the list moves, the disc is left out.
    const unsigned tick = list.ChangeTick();
    list.Refresh();
    EXPECT_EQ(list.ChangeTick(), tick);
    mounts->fEntries.push_back(medium("DISC", true));
    mounts->fEntries.push_back(medium("CARD", false));
    list.Refresh();
    EXPECT_NE(list.ChangeTick(), tick);
    // The change this refresh took from the root is passed on, once.
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(root->refreshNow());
    list.Refresh();
    EXPECT_EQ(announced, 1);
    QStringList names;
    for (const TDriveInfo& drive : list.Drives())
        names << drive.name;
    names.sort();
    EXPECT_EQ(names, QStringList({"CARD", "STICK"}));
    // The picture sources saw the same media.
    EXPECT_EQ(root->DrivesRoot()->refreshTick(), int(list.ChangeTick()));

    // A window without a root of pictures has no drives to offer.
    TDriveListOfRoot none(nullptr);
    EXPECT_FALSE(none.IsAvailable());
    EXPECT_TRUE(none.Drives().empty());
    none.Refresh();
    EXPECT_EQ(none.ChangeTick(), 0u);
}

/*
 * Checks how the main window handles pictures apart from any order: embedded examples, lists of
 * readable formats, the way a file is transferred, and the emptying of the images cache. The
 * window is given a factory that notes each name it is asked for, so a test can see what was made
 * and how often. The readable formats are compared with what Qt reports on the running machine,
 * because its plugins differ from one to another. Connection mode and features are written
 * straight into the window before each question.
 */
#include "OrderWindowFixture.h"

#include "foundation/files/FileTools.h"

#include <QImageReader>

namespace {

class MainNaviPicturesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        files = std::make_unique<TOrderFiles>(fDir.path());
    }
    void TearDown() override
    {
        // The picture factory holds a pointer to this fixture and writes into its list, so the
        // window goes first.
        window.reset();
        files.reset();
        ShellTest::TearDown();
    }
    void open()
    {
        TMainNaviOptions options = files->options();
        options.resImageFactory = [this](IMainFrame*, const QString& name, const QString& ext) -> TOrderImagePtr {
            // The plus signs bind tighter than the stream operator, so each call adds one entry
            // such as "filebroken.jpg".
            made << name + QLatin1Char('.') + ext;
            return std::make_unique<TNamedImage>(name);
        };
        window = std::make_unique<TOrderWindow>(options);
    }

    QTemporaryDir fDir;
    std::unique_ptr<TOrderFiles> files;
    std::unique_ptr<TOrderWindow> window;
    // One entry per factory call, in order; a picture answered from the window's store adds none.
    QStringList made;
};

} // namespace

TEST_F(MainNaviPicturesTest, DropExamplesFollowTheShapeAndEachEmbeddedPictureIsMadeOnce)
{
    open();
    // Only equal sides count as square; a single pixel more in width or height already tips 100 x
    // 100 to landscape or portrait.
    EXPECT_EQ(window->GetDropImgExample(100, 100)->GetImageID(), "drop_img_ex_square");
    EXPECT_EQ(window->GetDropImgExample(101, 100)->GetImageID(), "drop_img_ex_landscape");
    EXPECT_EQ(window->GetDropImgExample(100, 101)->GetImageID(), "drop_img_ex_portrait");
    TOrderImageBase* first = window->GetResImg("filebroken", "jpg");
    EXPECT_EQ(window->GetResImg("filebroken", "jpg"), first);
    EXPECT_EQ(window->GetDropImgExample(50, 50), window->GetDropImgExample(7, 7));
    // Seven requests led to four factory calls: the second "filebroken" and the two later squares
    // of other sizes reuse pictures already made.
    EXPECT_EQ(made, QStringList({"drop_img_ex_square.jpg", "drop_img_ex_landscape.jpg", "drop_img_ex_portrait.jpg",
                                 "filebroken.jpg"}));
}

TEST_F(MainNaviPicturesTest, TheReadableFormatListsHoldOnlyWhatQtDecodesHereSortedAndLowerCase)
{
    open();
    const QStringList list = window->imageSupportedOnlyExtList();
    const QList<QByteArray> decoded = QImageReader::supportedImageFormats();
    ASSERT_FALSE(list.isEmpty());
    for (const QString& pattern : list) {
        EXPECT_TRUE(pattern.startsWith("*.") && pattern == pattern.toLower()) << pattern.toStdString();
        // Drops the "*." and asks Qt under the long names, so "*.jpg" is looked up as jpeg and
        // "*.tif" as tiff.
        QByteArray format = pattern.mid(2).toLatin1();
        if (format == "jpg")
            format = "jpeg";
        if (format == "tif")
            format = "tiff";
        EXPECT_TRUE(decoded.contains(format)) << pattern.toStdString();
    }
    QStringList sorted = list;
    sorted.sort();
    EXPECT_EQ(list, sorted);
    for (const char* common : {"*.jpg", "*.jpeg", "*.png"})
        EXPECT_TRUE(list.contains(common)) << common;
    EXPECT_FALSE(list.contains("*.svg")); // a picture list is no place for a document that pulls in files
    EXPECT_TRUE(TFileTools::MatchExt("X.JPG", list));
    EXPECT_FALSE(TFileTools::MatchExt("autprint.mrk", list));

    // The camera's print-order files are offered beside the pictures.
    QStringList withMrk = list;
    withMrk << "*.mrk";
    // The added pattern has to stand at its alphabetical place, not at the end.
    withMrk.sort();
    EXPECT_EQ(window->imageSupportedAndMrkExtList(), withMrk);
    EXPECT_TRUE(TFileTools::MatchExt("AUTPRINT.MRK", window->imageSupportedAndMrkExtList()));

    // Compared with fixed names, not with Qt's formats: tif is not among them.
    EXPECT_EQ(window->imageRawSupportedExtList(), QStringList({"*.bmp", "*.hdp", "*.jpeg", "*.jpg", "*.png"}));
    EXPECT_TRUE(window->IsImageRawSupported("a.PNG"));
    EXPECT_FALSE(window->IsImageRawSupported("a.tif"));
}

TEST_F(MainNaviPicturesTest, PicturesTravelAsTheyAreOnlyInTheKioskLocalModesWithoutTheOriginalImageFeature)
{
    open();
    struct Case {
        KDConnectionModeValue mode;
        bool origImage;
        const char* file;
        TImgRawMode expected;
        bool crypt;
    };
    // Modes 10, 11 and 20 leave the file to the normal path and encrypt it. Modes 21 and 22 do not
    // encrypt: JPG and png keep their format, while tif, which is not in the raw list, goes as
    // JPEG. With OrigImage the answer is irm_noop again, but encryption stays off.
    const Case cases[] = {
        {10, false, "a.JPG", irm_noop, true},        {11, false, "a.tif", irm_noop, true},
        {20, false, "a.jpg", irm_noop, true},        {21, false, "a.JPG", irm_rawKeepFmt, false},
        {21, false, "a.tif", irm_rawAsJpeg, false},  {22, false, "a.png", irm_rawKeepFmt, false},
        {22, true, "a.png", irm_noop, false},        {21, true, "a.tif", irm_noop, false},
    };
    for (const Case& c : cases) {
        // One window serves all cases, so both answers have to follow the current values and not
        // those from its construction.
        window->fConnectionMode = c.mode;
        window->fFeatures = c.origImage ? QStringList{"OrigImage"} : QStringList{};
        EXPECT_EQ(window->ToTransferAsRowIfPossible(c.file), c.expected) << int(c.mode) << c.file;
        EXPECT_EQ(window->FilesToCrypt(), c.crypt) << int(c.mode);
    }
}

TEST_F(MainNaviPicturesTest, TheImagesCacheIsEmptiedWithoutFollowingLinksOutOfIt)
{
    open();
    const QString cache = files->config->CalcImagesCachePath();
    QDir().mkpath(cache + "/disk1");
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(cache + "/disk1/a.jpg").open(QIODevice::WriteOnly);
    const QString outside = fDir.path() + "/outside";
    QDir().mkpath(outside);
    QFile(outside + "/keep.jpg").open(QIODevice::WriteOnly);
    // A removal that went through this link would delete keep.jpg outside the cache.
    ASSERT_TRUE(QFile::link(outside, cache + "/link"));

    window->cleanImagesFilesCache();
    EXPECT_TRUE(QDir(cache).exists());
    // QDir::System also lists links whose target is gone, which would otherwise be missed here.
    EXPECT_TRUE(QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
    EXPECT_TRUE(QFile::exists(outside + "/keep.jpg"));
}

// The main window's drag questions: pictures dragged inside the window are
// asked of their source widget, files from the system go through the one
// files wrapper, which the As questions hand over whole.

#include "ShellFixture.h"

#include "interfaces/main/DragOrderImage.h"

#include <QMimeData>
#include <QUrl>

namespace {

// A wrapper whose picture count is the number of names given.
class TCountingFiles : public IDraggedFilesSet,
                       public IDragOrderImagesSet,
                       public IDragOrderImage,
                       public std::enable_shared_from_this<TCountingFiles> {
public:
    int count = 0;
    int setDataCalls = 0;
    void SetData(const QMimeData* dragObject) override
    {
        ++setDataCalls;
        count = int(dragObject->urls().size());
    }
    QStringList Refused() override { return {}; }
    IDragOrderImagesSetPtr AsImagesSet() override
    {
        return std::static_pointer_cast<IDragOrderImagesSet>(shared_from_this());
    }
    IDragOrderImagePtr AsImage() override { return std::static_pointer_cast<IDragOrderImage>(shared_from_this()); }
    TOrderImageBase* DraggedImage(int) override { return nullptr; }
    int DraggedImageCount() override { return count; }
    TOrderImageBase* DraggedImage() override { return nullptr; }
    void DraggedImageDetach(TOrderImageBase*) override {}
    void DropUseEnd() override {}
};

// A widget dragged inside the window, with a payload of its own.
class TDraggedWidget : public QWidget, public IDragPayloadSource {
public:
    IDragOrderImagePtr image;
    IDragOrderImagePtr DragPayloadImage() override { return image; }
    IDragOrderImagesSetPtr DragPayloadImagesSet() override { return nullptr; }
};

std::unique_ptr<QMimeData> filesMime(int n)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (int i = 0; i < n; ++i)
        urls << QUrl::fromLocalFile(QStringLiteral("/pictures/%1.jpg").arg(i));
    data->setUrls(urls);
    return data;
}

} // namespace

TEST_F(ShellTest, DragQuestionsForFilesAndForWidgetsOfTheWindow)
{
    int made = 0;
    TMainNaviOptions options;
    options.withWebSvcQueue = false;
    options.draggedFilesFactory = [&made](IMainFrame*) -> IDraggedFilesSetPtr {
        ++made;
        return std::make_shared<TCountingFiles>();
    };
    auto window = newWindow(options);

    // Nothing dragged: all four say no and no wrapper is made.
    QMimeData empty;
    IDragOrderImagePtr image;
    IDragOrderImagesSetPtr images;
    EXPECT_FALSE(window->dragObjectIsImage(&empty));
    EXPECT_FALSE(window->dragObjectAsImage(&empty, image));
    EXPECT_FALSE(window->dragObjectIsImagesSet(&empty));
    EXPECT_FALSE(window->dragObjectAsImagesSet(&empty, images));
    EXPECT_EQ(made, 0);

    // Three files: a set, not one picture.
    auto three = filesMime(3);
    EXPECT_FALSE(window->dragObjectIsImage(three.get()));
    EXPECT_TRUE(window->dragObjectIsImagesSet(three.get()));
    EXPECT_EQ(made, 1);
    IDraggedFilesSetPtr kept = window->DraggedFiles();
    ASSERT_TRUE(kept);
    // The drop takes the wrapper away: the next drag gets a new one.
    EXPECT_TRUE(window->dragObjectAsImagesSet(three.get(), images));
    EXPECT_EQ(images->DraggedImageCount(), 3);
    EXPECT_FALSE(window->DraggedFiles());
    auto one = filesMime(1);
    EXPECT_TRUE(window->dragObjectIsImage(one.get()));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(images->DraggedImageCount(), 3);
    EXPECT_TRUE(window->dragObjectAsImage(one.get(), image));
    EXPECT_TRUE(image);

    // A widget of the window: its own payload, through the drag's token.
    TDraggedWidget source;
    source.image = std::make_shared<TCountingFiles>();
    std::unique_ptr<QMimeData> own(window->makeDragMimeData(&source));
    EXPECT_TRUE(window->dragObjectIsImage(own.get()));
    EXPECT_TRUE(window->dragObjectAsImage(own.get(), image));
    EXPECT_EQ(image, source.image);
    EXPECT_FALSE(window->dragObjectIsImagesSet(own.get()));
    // A stale token (an older drag) is not this drag's source.
    std::unique_ptr<QMimeData> newer(window->makeDragMimeData(&source));
    EXPECT_FALSE(window->dragObjectIsImage(own.get()));
    EXPECT_TRUE(window->dragObjectIsImage(newer.get()));
}

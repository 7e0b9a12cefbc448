// The picture jump popup: a tap on a picture goes to the opener once with
// the popup's operation and the popup closes after the GUI queue ran; a tap
// on a folder does neither.
#include "ImageEditorFixture.h"

#include "design/jump/CtrlPopupImageJump.h"

namespace {

// Keeps the operation of each click, so a test can count them, but only the picture of the last
// one. A click without an item leaves chosen null.
class TJumpOpener : public ICtrlPopupImageJumpNotif {
public:
    explicit TJumpOpener(IMainFrame* main) : fMain(main) {}
    void OnImageClick(TCtrlPopupImageJump*, TCtrlPopupImageJumpOp op, TKDguiVarSizeImgDesignSel* item) override
    {
        calls.push_back(op);
        chosen = item ? item->Image() : nullptr;
    }
    IMainFrame* mainFrame() override { return fMain; }
    QString OnGetTitle(TCtrlPopupImageJump*, TCtrlPopupImageJumpOp) override { return QStringLiteral("Jump to photo:"); }
    std::vector<TCtrlPopupImageJumpOp> calls;
    TOrderImageBase* chosen = nullptr;

private:
    IMainFrame* fMain;
};

// The first picture and the first folder of the list's tree.
void findItems(const IKDguiVarSizeFolderPtr& folder, TKDguiVarSizeImgDesignSel*& picture, IKDguiVarSizeItemBasePtr& pictureItem,
               IKDguiVarSizeItemBasePtr& folderItem)
{
    // Goes through the tree depth first. The results are written only while still empty, so the
    // first match stays through the recursion; the caller has to pass them in as null.
    for (int i = 0; i < folder->GetCount(); ++i) {
        IKDguiVarSizeItemBasePtr item = folder->GetItem(i);
        if (auto sub = std::dynamic_pointer_cast<TKDguiVarSizeFolderBase>(item)) {
            if (!folderItem)
                folderItem = item;
            // Folders are entered even after the first one was noted, because the pictures may lie
            // deeper.
            findItems(sub, picture, pictureItem, folderItem);
        } else if (auto* p = dynamic_cast<TKDguiVarSizeImgDesignSel*>(item.get()); p && !picture) {
            // The plain pointer stays valid through pictureItem, which shares ownership of the
            // same object.
            picture = p;
            pictureItem = item;
        }
    }
}

} // namespace

using PopupImageJumpTest = ImageEditorTest;

TEST_F(PopupImageJumpTest, APictureGoesToTheOpenerOnceAndThePopupClosesAfterTheQueue)
{
    openWindow();
    // Added before the popup opens, so that its list has a picture to show.
    TImageTirageData* print = addPrint(QStringLiteral("jump"), 0);
    auto opener = std::make_shared<TJumpOpener>(window.get());
    auto* host = window->findChild<QWidget*>(QStringLiteral("PanelPopupImageJump"));
    auto popup = ctrlCreate<TCtrlPopupImageJump>(window.get(), cpijo_changeImage, opener, host);
    window->popupAdd(popup);
    QCoreApplication::processEvents();
    ASSERT_TRUE(popup->IsOpened());
    EXPECT_EQ(popup->GroupBox()->title(), QStringLiteral("Jump to photo:"));
    TKDguiVarSizeImgDesignSel* picture = nullptr;
    IKDguiVarSizeItemBasePtr pictureItem, folderItem;
    findItems(std::dynamic_pointer_cast<TKDguiVarSizeFolderBase>(popup->List()->Root()), picture, pictureItem, folderItem);
    ASSERT_NE(picture, nullptr);
    // Whether the list has folders is left open here; without one this part is skipped.
    if (folderItem) {
        popup->List()->onItemClick(folderItem);
        settle();
        EXPECT_TRUE(popup->IsOpened());
        EXPECT_TRUE(opener->calls.empty());
    }
    popup->List()->onItemClick(pictureItem);
    // Checked before the queue runs: the opener is called within the click itself, while the close
    // still waits, so the popup is open until settle().
    ASSERT_EQ(opener->calls.size(), 1u);
    EXPECT_EQ(opener->calls[0], cpijo_changeImage);
    EXPECT_EQ(opener->chosen, print->GetImage());
    EXPECT_TRUE(popup->IsOpened());
    settle();
    EXPECT_FALSE(popup->IsOpened());
    // The list goes away with the close, so nothing may be reached through List() from here on.
    EXPECT_EQ(popup->List(), nullptr);
}

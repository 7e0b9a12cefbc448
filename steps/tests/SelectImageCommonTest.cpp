// The picture choice of photo books, calendars, cards and designer prints:
// the title from the product's minimum and maximum, and "Select All" that
// chooses every valid picture with one order change.
#include "StepsTestSupport.h"

#include "order/products/AlbumProduct.h"
#include "order/products/ProductBase.h"
#include "steps/select/CtrlSelectImageCommon.h"
#include "widgets/pictures/ImgSelProduct.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <typeindex>

namespace {

// A product that keeps the pictures it is given.
class TChosenProduct : public TProductBase {
public:
    // Pictures in the order they were chosen, each at most once. The product does not own them.
    std::vector<TOrderImageBase*> used;
    bool onImageUsedReplace(TOrderImageBase*, TOrderImageBase*) override { return false; }
    // Adding a picture a second time changes nothing, so the size of `used` is the number of
    // different pictures chosen.
    TOrderImageBase* ImageUsedAdd(TOrderImageBase* img) override
    {
        if (!IsImageUsed(img))
            used.push_back(img);
        return img;
    }
    // Removing a picture that was not chosen leaves the list as it is.
    void ImageUsedDel(IMainFrame*, TOrderImageBase* img, bool) override
    {
        used.erase(std::remove(used.begin(), used.end(), img), used.end());
    }
    bool IsImageUsed(TOrderImageBase* img) override { return std::find(used.begin(), used.end(), img) != used.end(); }
    TImageArcList ImgsAvailableList() override { return TArcList<TOrderImageBase*>::Create(used); }
    bool HasImgsAvailable() override { return !used.empty(); }
};

// Combines a product's workflow data with the pictures interface, so one object can be registered
// under the base type and still answer with the limits a test sets. The inherited constructors let
// it be built from the steps like its base.
template <class TBase>
class TPicturesData : public TBase, public IWorkflowDataProductPictures {
public:
    using TBase::TBase;
    TProductBase* product = nullptr;
    int min = 0;
    // 0 means that no maximum is given: with a minimum of 20 the title then names just 20 and no
    // range.
    int max = 0;
    TProductBase* getCurrentProductBase() override { return product; }
    int getMinPhotos() override { return min; }
    int getMaxPhotos() override { return max; }
    void imgAvailableSort() override {}
    bool isUsingImage(TOrderImageBase* img) override { return product && product->IsImageUsed(img); }
    void autofillUserFramesToDo() override {}
};

} // namespace

// Holds a step opened in a real, visible tab. Taking down goes from the inside out: the step is
// closed and released, then its tab is deleted, then the base fixture goes. A test that never
// calls open() leaves both pointers null, which TearDown allows for.
class SelectImageCommonTest : public StepsCatalogTest {
protected:
    void TearDown() override
    {
        if (step)
            step->OnClose();
        step.reset();
        delete tab;
        StepsCatalogTest::TearDown();
    }

    // Set the workflow type, its data and the design before calling this, as the step is opened on
    // them right away.
    std::shared_ptr<TCtrlSelectImageCommon> open()
    {
        tab = new QWidget;
        tab->resize(1200, 800);
        tab->show();
        // The step is stored in the fixture before OnOpen, so an order change during opening
        // already finds it.
        step = ctrlCreate<TCtrlSelectImageCommon>(steps.get(), tab);
        step->OnOpen(steps.get());
        return step;
    }

    QWidget* tab = nullptr;
    std::shared_ptr<TCtrlSelectImageCommon> step;
};

TEST_F(SelectImageCommonTest, TitleFromTheProductsMinimumAndMaximum)
{
    TAlbumProduct book;
    TChosenProduct card;
    // Only a maximum above the minimum gives a range, "20 - 40". Equal limits or a maximum of 0
    // leave the single number, and 0 with 0 leaves no number at all.
    const struct {
        TWorkflowType type;
        TAlbumProduct::TAlbumFramesPerPage framesPerPage;
        int min;
        int max;
        const char* title;
    } cases[] = {
        {TWorkflowCard, TAlbumProduct::afpp_noop, 3, 3, "Please select 3 Photos"},
        {TWorkflowAlbum, TAlbumProduct::afpp_multi, 20, 40, "Select 20 - 40 Photos"},
        {TWorkflowAlbum, TAlbumProduct::afpp_multi, 20, 20, "Please select 20 Photos"},
        {TWorkflowAlbum, TAlbumProduct::afpp_multi, 20, 0, "Please select 20 Photos"},
        {TWorkflowAlbum, TAlbumProduct::afpp_none, 0, 0, "Please select Photos"},
        {TWorkflowAlbum, TAlbumProduct::afpp_one, 24, 24, "Please select 24 Photos"},
    };
    // One unopened step serves all the rows, so the title must be worked out afresh on each call.
    // This local hides the fixture's member, which stays null.
    auto step = ctrlCreate<TCtrlSelectImageCommon>(steps.get(), nullptr);
    for (const auto& c : cases) {
        steps->fWorkflowType = c.type;
        if (c.type == TWorkflowAlbum) {
            auto data = std::make_shared<TPicturesData<TWorkflowDataProductAlbum>>(steps.get());
            book.SetnbFramesPerPage(c.framesPerPage);
            data->product = &book;
            data->min = c.min;
            data->max = c.max;
            // The key is the type of the base class, not of the test's template, whose typeid
            // would be a different key.
            steps->setWorkflowData(std::type_index(typeid(TWorkflowDataProductAlbum)), data);
        } else {
            auto data = std::make_shared<TPicturesData<TWorkflowDataProductCard>>(steps.get());
            data->product = &card;
            data->min = c.min;
            data->max = c.max;
            steps->setWorkflowData(std::type_index(typeid(TWorkflowDataProductCard)), data);
        }
        QString title;
        step->OnGetTopBarTitle(title);
        EXPECT_EQ(title, QLatin1String(c.title)) << c.min << "-" << c.max;
    }
}

TEST_F(SelectImageCommonTest, SelectAllChoosesEveryValidPictureWithOneOrderChange)
{
    steps->fWorkflowType = TWorkflowCard;
    TChosenProduct card;
    auto data = std::make_shared<TPicturesData<TWorkflowDataProductCard>>(steps.get());
    data->product = &card;
    // Twice as many as the six valid pictures, so choosing them all still stays below the minimum.
    data->min = 12;
    steps->setWorkflowData(std::type_index(typeid(TWorkflowDataProductCard)), data);
    // The home design lists the order's pictures.
    steps->fDesign = qdrd_home;
    std::vector<TOrderImageBase*> pictures = samplePictures(6);
    for (TOrderImageBase* img : pictures) {
        order->GlobalImageUsedAdd(img);
        adopt(img);
    }
    pictures.push_back(keep(new TDropExampleImage(QStringLiteral("res:/broken"), picture(QStringLiteral("broken"), 90, 60, Qt::gray))));
    // The broken picture goes straight into the order's list: it has to be on offer for "Select
    // All" to pass over it.
    order->usedImagesList().Add(pictures.back());
    adopt(pictures.back());
    int changes = 0;
    // The main window tells the step of each order change.
    steps->onOrderChanged = [&] {
        ++changes;
        step->onOrderChanged();
    };
    open();
    // The picture list fills in timer steps, which are driven by hand here so that all the
    // pictures are present before chooseAll.
    for (int i = 0; i < 20; ++i) {
        step->getCtrlList()->onTimer();
        QApplication::processEvents();
    }
    auto* next = tab->findChild<QPushButton*>(QStringLiteral("btnSelectImageCommonPlaceOrder"));
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isEnabled());
    step->chooseAll(true);
    EXPECT_EQ(card.used.size(), 6u) << "the broken picture cannot be chosen";
    EXPECT_EQ(changes, 1);
    // Six chosen pictures enable the button although the minimum is 12; with none chosen it was
    // disabled.
    EXPECT_TRUE(next->isEnabled());
    QString count;
    step->OnGetTopBarAltInfo(count);
    EXPECT_EQ(count, QStringLiteral("6 Selected"));
    // Clearing removes all six but reports one further change, which brings the total to 2.
    step->chooseAll(false);
    EXPECT_TRUE(card.used.empty());
    EXPECT_EQ(changes, 2);
}

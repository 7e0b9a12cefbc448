/*
 * Exercises the order's register of used pictures, which keeps one object for each picture id and
 * answers with that object when another of the same id is offered. Ownership follows the register:
 * a picture taken in belongs to the order, and one turned away stays with the caller. That is why
 * the tests hold some pictures by plain pointer and others in a unique_ptr. The groups of prints
 * point at the registered objects, so a replacement or a removal has to reach them as well. The
 * count of live pictures shows what was really freed.
 */
#include "OrderTestSupport.h"

#include <gtest/gtest.h>

TEST(Registry, SecondObjectOfARegisteredPictureIsNotTaken)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    TTestImage* first = f.makeImage(QStringLiteral("a"));
    std::unique_ptr<TTestImage> second(f.makeImage(QStringLiteral("a")));
    EXPECT_EQ(order.GlobalImageUsedAdd(first), first);
    // The answer is the first object, so the caller has to go on with the returned pointer and
    // still free its own.
    EXPECT_EQ(order.GlobalImageUsedAdd(second.get()), first);
    EXPECT_EQ(order.ImageUsedCount(), 1);
    EXPECT_EQ(order.ImageUsedFind(first->ImageID()), first);
    EXPECT_EQ(order.ImageUsedFind(first->ImageID().toUpper()), nullptr); // ids compare exactly
}

TEST(Registry, InvalidPictureIsOnlyAnsweredWhenRegistered)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    std::unique_ptr<TTestImage> broken(f.makeImage(QStringLiteral("b")));
    broken->fValid = false;
    // Clears the mark left by earlier changes, so Dirty() below speaks only of the refused
    // picture.
    order.UnsetDirty();
    EXPECT_EQ(order.GlobalImageUsedAdd(broken.get()), nullptr);
    EXPECT_EQ(order.ImageUsedCount(), 0);
    EXPECT_FALSE(order.Dirty());

    TTestImage* valid = f.makeImage(QStringLiteral("b"));
    ASSERT_EQ(order.GlobalImageUsedAdd(valid), valid);
    // The id is looked up before validity counts: the broken object is not taken, but the valid
    // one registered under its id is answered.
    EXPECT_EQ(order.GlobalImageUsedAdd(broken.get()), valid);
}

TEST(Registry, BrowsedPictureRepairsABrokenOneUsedByPrints)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    TTirageProduct* product = order.TirageProductAdd(f.lab, 1);
    TTestImage* stored = f.makeImage(QStringLiteral("c"));
    ASSERT_EQ(product->ImageUsedAdd(stored), stored);
    // A second picture, so that the check on position 0 can tell a replacement in place from one
    // added at the end.
    ASSERT_EQ(product->ImageUsedAdd(f.makeImage(QStringLiteral("d"))) != nullptr, true);
    stored->fValid = false; // reloaded without its file
    // Counted before browsed is made: one picture more for browsed and one less for the broken
    // object leave the number unchanged.
    const int liveBefore = TTestImage::sLive;

    TTestImage* browsed = f.makeImage(QStringLiteral("c"));
    order.UnsetDirty();
    // Starts at the opposite of the expected value, so the check proves that the call set it.
    bool imgToFree = true;
    EXPECT_EQ(order.ImageUsedFindAndRepair(browsed, imgToFree), browsed);
    EXPECT_FALSE(imgToFree);
    EXPECT_EQ(order.ImagesSelectionneesTirage()[0]->Image(), browsed);
    EXPECT_EQ(order.ImageUsedCount(), 2);
    EXPECT_EQ(order.usedImagesList()[0], browsed); // in the broken one's place
    EXPECT_EQ(TTestImage::sLive, liveBefore);       // the broken one was freed
    EXPECT_TRUE(order.Dirty());
}

TEST(Registry, BrowsedPictureDropsABrokenOneNobodyUses)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    TTestImage* stored = f.makeImage(QStringLiteral("e"));
    ASSERT_EQ(order.GlobalImageUsedAdd(stored), stored);
    stored->fValid = false;
    // Held in a unique_ptr because the order does not take it: no print needs the picture, so the
    // broken one is only dropped and the caller is told to free its own.
    std::unique_ptr<TTestImage> browsed(f.makeImage(QStringLiteral("e")));
    bool imgToFree = false;
    EXPECT_EQ(order.ImageUsedFindAndRepair(browsed.get(), imgToFree), nullptr);
    EXPECT_TRUE(imgToFree);
    EXPECT_EQ(order.ImageUsedCount(), 0);

    // Neither valid: the registered one is answered; a stranger: nothing.
    TTestImage* again = f.makeImage(QStringLiteral("e"));
    ASSERT_EQ(order.GlobalImageUsedAdd(again), again);
    again->fValid = false;
    browsed->fValid = false;
    EXPECT_EQ(order.ImageUsedFindAndRepair(browsed.get(), imgToFree), again);
    std::unique_ptr<TTestImage> stranger(f.makeImage(QStringLiteral("z")));
    EXPECT_EQ(order.ImageUsedFindAndRepair(stranger.get(), imgToFree), nullptr);
    EXPECT_EQ(raisedMessage<EappBase>([&] { order.ImageUsedReplace(stranger.get(), browsed.get()); }),
              QStringLiteral("TPrintOrder.ImageUsedReplace: image not found"));
}

TEST(Registry, DetachHandsPicturesBackInOrderWithoutFreeing)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    QList<TOrderImageBase*> added;
    for (const char* name : {"p1", "p2", "p3"}) {
        TTestImage* img = f.makeImage(QString::fromLatin1(name));
        order.GlobalImageUsedAdd(img);
        added << img;
    }
    // Counted after all three pictures exist; the same number after the order is gone proves that
    // it no longer owned them.
    const int live = TTestImage::sLive;
    const QList<TOrderImageBase*> detached = order.usedImagesListDetach();
    EXPECT_EQ(detached, added);
    EXPECT_EQ(order.ImageUsedCount(), 0);
    f.order.reset();
    EXPECT_EQ(TTestImage::sLive, live);
    // Detaching made the test the owner, so it has to free them.
    qDeleteAll(detached);
}

TEST(Registry, PicturesStayRegisteredWhenTheirProductGoes)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    TTirageProduct* product = order.TirageProductAdd(f.lab, 1);
    ASSERT_NE(product->ImageUsedAdd(f.makeImage(QStringLiteral("k"))), nullptr);
    // The product's prints go with it, but the picture belongs to the order's register and stays;
    // a picture left there is enough for the order not to count as empty.
    order.TirageProductDel(product, true);
    EXPECT_EQ(order.ImageUsedCount(), 1);
    EXPECT_EQ(order.ImagesSelectionneesTirage().Count(), 0);
    EXPECT_FALSE(order.IsEmpty());
}

TEST(Registry, UnregisteringHandsThePictureBackAndDropsItsGroup)
{
    TOrderFixture f;
    TPrintOrder& order = *f.order;
    TTirageProduct* product = order.TirageProductAdd(f.lab, 1);
    TTestImage* img = f.makeImage(QStringLiteral("u"));
    ASSERT_EQ(product->ImageUsedAdd(img), img);
    // Takes the picture out of the register and out of the prints that show it, so no group is
    // left pointing at an object the order no longer owns.
    order.GlobalImageUsedDel(img->ImageID());
    EXPECT_EQ(order.ImageUsedCount(), 0);
    EXPECT_EQ(order.ImagesSelectionneesTirage().Count(), 0);
    EXPECT_EQ(img->ImageID().isEmpty(), false); // still alive: ours again
    delete img;
}

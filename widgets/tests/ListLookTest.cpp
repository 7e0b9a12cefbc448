// The picture list as a customer sees it, at a desktop window's size and at a
// phone's width. With QUINDRA_GRAB_DIR set, the shots are written there as
// PNG files to look at.

#include "PictureTestSupport.h"

#include <QDate>
#include <QDir>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

void fillDays(TPictureListInBox& list, int perDay)
{
    const QColor colours[] = {QColor(0x4f, 0x86, 0xc6), QColor(0xd9, 0x8c, 0x3f), QColor(0x5b, 0xa8, 0x6b),
                              QColor(0xb5, 0x4a, 0x6a), QColor(0x8a, 0x6f, 0xc4), QColor(0x3d, 0xa5, 0xa8)};
    const QSize shapes[] = {QSize(400, 300), QSize(300, 400), QSize(500, 500), QSize(600, 300)};
    int n = 0;
    list.view->setContentsMargins(12, 8, 12, 8); // the canvas keeps a border around the tiles
    list.view->Root()->SetItemsSortMode(vdm_sortDesc); // the latest day first
    for (const char* day : {"20240612", "20240611", "20240607"}) {
        for (int i = 1; i <= perDay; ++i, ++n) {
            auto item = list.addPicture(QLatin1Char('/') + QLatin1String(day) + QStringLiteral("/IMG_%1.jpg").arg(1000 + n),
                                        shapes[n % 4], colours[n % 6]);
            if (n % 5 == 0)
                item->SetQty(QStringLiteral("2"));
        }
        IKDguiVarSizeFolderPtr folder = list.view->folderByPath(QLatin1String(day), vf_required);
        folder->SetTitle(QDate::fromString(QLatin1String(day), QStringLiteral("yyyyMMdd")).toString(QStringLiteral("dddd d MMMM yyyy")));
        folder->SetQty(QStringLiteral("%1 photos").arg(perDay));
        folder->SetExpanded(true);
    }
}

void grabTo(TPictureListInBox& list, const QString& name)
{
    const QImage shot = list.shot();
    EXPECT_FALSE(shot.isNull());
    const QByteArray dir = qgetenv("QUINDRA_GRAB_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(name)));
    }
}

} // namespace

TEST(ListLook, DesktopWindowWithDayFoldersAndFileNames)
{
    TPictureListInBox list(1280, 800);
    fillDays(list, 14);
    list.view->setShowFileNames(true);
    list.settle();
    // Pictures of the first day loaded, the others still building.
    int completed = 0;
    for (auto& [key, entry] : list.cache->entries)
        if (completed++ < 10)
            entry->complete(static_cast<TTestPictureSource*>(std::get<0>(key))
                                ->render(std::get<1>(key), std::get<2>(key), TOrderBitmapMode(std::get<3>(key))));
    list.view->onTimer();
    auto selected = std::static_pointer_cast<TTestImgItem>(
        list.view->itemByPath(QStringLiteral("20240612/IMG_1002.jpg"), vf_required));
    selected->SetSelected(true);
    list.view->onTimer();
    grabTo(list, QStringLiteral("list-1280x800.png"));
    // The selected tile wears the accent border of its style.
    QWidget* tile = selected->ControlOrNull();
    ASSERT_TRUE(tile);
    const QPoint edge = tile->mapTo(&list.box, QPoint(tile->width() / 2, 0));
    EXPECT_EQ(list.shot().pixelColor(edge), QColor(0x2f, 0x7d, 0xe1));
    list.box.verticalScrollBar()->setValue(900);
    list.view->repaint();
    list.view->onTimer();
    grabTo(list, QStringLiteral("list-1280x800-scrolled.png"));
    EXPECT_LE(list.view->ControlsCreated(), 60);
}

TEST(ListLook, PhoneWidthEmptyAndFilled)
{
    TPictureListInBox empty(414, 896, qdrd_mobile);
    empty.view->feedStart();
    empty.view->feedEnd();
    empty.settle();
    grabTo(empty, QStringLiteral("list-414-empty.png"));

    TPictureListInBox list(414, 896, qdrd_mobile);
    fillDays(list, 7);
    list.settle();
    list.cache->completeAll();
    list.view->onTimer();
    grabTo(list, QStringLiteral("list-414x896.png"));
    // At least two pictures a line even at a phone's width.
    auto first = list.view->itemByPath(QStringLiteral("20240612/IMG_1000.jpg"), vf_required);
    auto second = list.view->itemByPath(QStringLiteral("20240612/IMG_1001.jpg"), vf_required);
    EXPECT_EQ(first->FinalViewRect(vrt_Item).top(), second->FinalViewRect(vrt_Item).top());
}

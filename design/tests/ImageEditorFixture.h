/*
 * Sets up the stage on which the editor tests act. A test calls openWindow first, since the other
 * helpers reach through window and nav, then addPrint to put a generated picture into the order,
 * then openEditor to edit that print through a test opener. The editor talks back to the opener,
 * which answers from its list and counts the callbacks, while the edits themselves land in the
 * print's effects. paint gives the drawn surface as an image, and TearDown closes the editor
 * before the window goes.
 */
#pragma once
// The picture editor in a real main window (home or mobile design) over an
// order of prints: a small catalogue of print formats, pictures written as
// files with four coloured quarters, and an opener that walks the order's
// prints in a list.
#include "InfoPopupFixture.h"

#include "design/editor/CtrlImageEditor.h"
#include "design/editor/CtrlImageEditorTirageQty.h"
#include "order/catalog/CatalogLists.h"
#include "interfaces/records/Tirage2.h"
#include "order/effects/ImageEffects.h"
#include "order/prints/ImageTirageGroupData.h"
#include "order/products/TirageProduct.h"
#include "sources/disk/OrderImageFile.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataPrint.h"

#include <QPainter>

class TEditorNavi : public TInfoNavi {
public:
    using TInfoNavi::TInfoNavi;
    TTirageList* GetWebSvcPrintProducts() override { return &formats; }
    // A shop printing at 300 dpi.
    QSizeF BitmapSizeMmToPixel(int, QSizeF sizeMm, double* dpiUsed, bool) override
    {
        if (dpiUsed)
            *dpiUsed = 300;
        // Millimetres become inches and then pixels, without rounding: 100 x 150 mm gives about
        // 1181.1 x 1771.7.
        return sizeMm / 25.4 * 300;
    }
    TTirageList formats;
};

// The opener: the order's prints in a list, one of them edited.
class TTestEditorInfo : public ICtrlImageEditor {
public:
    TTestEditorInfo(QWidget* panel, bool prints) : fPanel(panel), fPrints(prints) {}
    QWidget* ImageEditorPanel() override { return fPanel; }
    TImageWithEffects* getCurrentImageData() override { return current; }
    void setCurrentImageData(TImageWithEffects* item) override { current = item; }
    TOrderImageBase* getCurrentOrderImg() override { return current ? current->GetImage() : nullptr; }
    void currentImageDataChanged() override { ++changed; }
    void currentImageDataDestroyed() override { ++destroyed; }
    void currentImageSizeChanged() override { ++sizeChanged; }
    void currentImageQtyChanged() override { ++qtyChanged; }
    void goNextImageData() override { step(1); }
    void goPreviousImageData() override { step(-1); }
    bool hasNextImageData() override { return index() + 1 < int(items.size()); }
    bool hasPreviousImageData() override { return index() > 0; }
    bool IsImageEditorForPrints() override { return fPrints; }

    // Position of current in items, or -1 when it is null or not in the list. With -1 in a filled
    // list there is a next item, the first one, and no previous one.
    int index() const
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == current)
                return int(i);
        return -1;
    }
    // Moves current by delta and leaves it alone when the target lies outside the list, so a step
    // past either end does nothing.
    void step(int delta)
    {
        const int i = index() + delta;
        if (i >= 0 && i < int(items.size()))
            current = items[size_t(i)];
    }

    // Plain pointers to prints that live elsewhere; the opener deletes none of them.
    std::vector<TImageWithEffects*> items;
    TImageWithEffects* current = nullptr;
    // Callback counts of this opener. openEditor makes a new opener, so they start at 0 again with
    // each opening.
    int changed = 0, destroyed = 0, sizeChanged = 0, qtyChanged = 0;

private:
    QWidget* fPanel;
    bool fPrints;
};

class ImageEditorTest : public InfoPopupTest {
protected:
    void SetUp() override
    {
        InfoPopupTest::SetUp();
        StepsWorkflowDataRegister();
    }
    void TearDown() override
    {
        // The editor is closed, pending events are run and the last reference is dropped while the
        // window still exists, because the editor works on the window's widgets.
        if (editor && editor->IsOpened())
            editor->Close();
        settle();
        editor.reset();
        closeWindow();
        InfoPopupTest::TearDown();
    }

    void openWindow(TKDUseMode mode = TKDUseMode::Std, QSize size = QSize(1280, 800))
    {
        // The mode is set before the window is built, as the window receives this config in its
        // options.
        config->SetKDuseMode(mode);
        TMainNaviOptions options;
        options.startLanguageLoad = false;
        options.withWebSvcQueue = false;
        options.config = config.get();
        auto navi = std::make_unique<TEditorNavi>(options);
        // A second, typed pointer to the window, kept because ownership moves to window below. It
        // is valid no longer than the window is.
        nav = navi.get();
        // Three formats: 10x15, 13x18 and 20x30 cm.
        const int sizes[][2] = {{10, 15}, {13, 18}, {20, 30}};
        int id = 1;
        for (const auto& s : sizes) {
            auto* format = new Tirage2;
            format->SetId(id);
            // Each format is its own parent: the ids run 1, 2, 3 and the parent id equals the id.
            format->SetIdTirageParent(id++);
            format->SetLargeur(s[0]);
            format->SetLongueur(s[1]);
            format->SetNomSimple(QStringLiteral("%1x%2").arg(s[0]).arg(s[1]));
            nav->formats.Add(format);
        }
        window = std::move(navi);
        window->order = std::make_unique<TPrintOrder>(static_cast<IMainFrame*>(window.get()));
        window->resize(size);
        window->show();
        settle();
    }

    // A picture of four quarters: red, green / blue, yellow.
    TOrderImageBase* quarters(const QString& name, int width = 120, int height = 80)
    {
        QImage img(width, height, QImage::Format_RGB32);
        QPainter p(&img);
        p.fillRect(0, 0, width / 2, height / 2, QColor(200, 40, 40));
        // The second half takes the remainder, so an odd size is covered too: a width of 5 splits
        // into 2 and 3. This matters because a new QImage holds undefined pixels.
        p.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(40, 180, 60));
        p.fillRect(0, height / 2, width / 2, height - height / 2, QColor(50, 70, 200));
        p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(230, 210, 40));
        // Painting has to end before the image is saved. PNG is lossless, so the colours are read
        // back as drawn.
        p.end();
        const QString path = fDir.filePath(name + QStringLiteral(".png"));
        img.save(path);
        return new TOrderImageFile(QStringLiteral("disk:/") + name + QStringLiteral(".png"), path);
    }

    // A print of a new picture in the product of format index formatIndex.
    TImageTirageData* addPrint(const QString& name, int formatIndex, int qty = 1)
    {
        TPrintOrder* order = window->order.get();
        Tirage2* format = nav->formats[formatIndex];
        TTirageProduct* product = order->TirageProductFind(format);
        // Prints of the same format share one product, which is added at the first of them.
        if (!product)
            product = order->TirageProductAdd(format, 1);
        TOrderImageBase* img = product->ImageUsedSet(quarters(name), qty);
        TImageTirageGroupData* group = order->ImagesSelectionneesTirageFind(img);
        TImageTirageArcList prints = group->TiragesFindByProd(product);
        // The last print of this picture in the product is the one just added. The name should be
        // new within a test, since an equal name writes over the earlier file.
        return (*prints)[prints->Count() - 1];
    }

    void openEditor(TImageWithEffects* item, bool prints = true)
    {
        auto* panel = window->findChild<QWidget*>(QStringLiteral("PanelPopupImageEditor"));
        info = std::make_shared<TTestEditorInfo>(panel, prints);
        // The opener starts with this one item; a test of moving between items adds the others
        // afterwards and refreshes the buttons.
        info->items.push_back(item);
        info->current = item;
        editor = TCtrlImageEditor::Open(window.get(), info);
        settle();
        paint();
    }

    // Paints the drawing area as the screen would and returns it.
    QImage paint()
    {
        TImageEditorSurface* surface = editor->Surface();
        QImage shot(surface->size(), QImage::Format_RGB32);
        shot.fill(Qt::white);
        // The image has the size of the surface, so a position in LastImgFrame can be looked up in
        // it directly.
        surface->render(&shot);
        return shot;
    }

    TEditorNavi* nav = nullptr;
    std::shared_ptr<TTestEditorInfo> info;
    std::shared_ptr<TCtrlImageEditor> editor;
};

// The picture editor on a photograph of this machine, as a print of the
// order in the first print format of the shop's catalogue: "<prefix>image-editor",
// in crop mode "<prefix>image-editor-crop", and the mobile design's panels
// "mobile-image-editor-tools" and "mobile-image-editor-sizes".
#include "PictureStage.h"
#include "ShotStage.h"

#include "design/editor/CtrlImageEditor.h"
#include "design/editor/ImageEditorOrderPrints.h"
#include "order/catalog/CatalogLists.h"
#include "interfaces/records/Tirage2.h"
#include "order/core/PrintOrder.h"
#include "order/products/TirageProduct.h"
#include "order/prints/ImageTirageGroupData.h"
#include "shell/main/MainNavi.h"

#include <QThread>

#include <cstdio>

namespace {

bool saveEditorShot(QWidget* window, const QDir& dir, const QString& name)
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return shots::grabTo(*window, dir, name);
}

} // namespace

bool shootImageEditor(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    const QString folder = QStringLiteral("/usr/share/backgrounds");
    const QStringList photos = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    TPrintOrder* order = window.GetOrder();
    TTirageList* formats = window.GetWebSvcPrintProducts();
    if (photos.isEmpty() || !order || !formats || formats->Count() == 0) {
        std::fprintf(stderr, "image editor: no sample photograph, order or print format\n");
        return true;
    }
    TTirageProduct* product = order->TirageProductAdd((*formats)[0], 1);
    auto* photo = new TSamplePicture(QDir(folder).filePath(photos.value(1, photos.first())), QDateTime::currentDateTime());
    TOrderImageBase* used = product->ImageUsedSet(photo, 2);
    if (used != photo)
        delete photo;
    if (!openImageEditorOnOrderPrints(&window))
        return false;
    auto editor = std::dynamic_pointer_cast<TCtrlImageEditor>(window.popupShownGet(0));
    // The bitmap is built on the data source's queue: wait for it to be drawn.
    for (int i = 0; i < 200 && editor; ++i) {
        editor->Surface()->repaint();
        QCoreApplication::processEvents();
        if (i > 10 && !editor->LastImgFrame().isEmpty())
            break;
        QThread::msleep(20);
    }
    for (int i = 0; i < 30; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    bool ok = saveEditorShot(&window, outDir, prefix + QStringLiteral("image-editor"));
    if (editor) {
        const QRectF frame = editor->LastImgFrame();
        // The mobile design crops from its floating button; elsewhere the
        // first drag of a corner starts cropping.
        if (window.QDRdesign() == qdrd_mobile)
            editor->mobileCropClick();
        editor->mouseDown(frame.topLeft());
        editor->mouseMove(frame.topLeft() + QPointF(frame.width() / 5, frame.height() / 5));
        editor->mouseUp();
        ok &= saveEditorShot(&window, outDir, prefix + QStringLiteral("image-editor-crop"));
        editor->undoClick();
        // The mobile design's two panels: the tools and the print sizes.
        if (window.QDRdesign() == qdrd_mobile) {
            editor->mobileMoreToolsClick();
            ok &= saveEditorShot(&window, outDir, prefix + QStringLiteral("image-editor-tools"));
            editor->mobileAddPrintClick();
            ok &= saveEditorShot(&window, outDir, prefix + QStringLiteral("image-editor-sizes"));
            editor->mobilePanelCancel();
        }
    }
    window.popupCloseAll();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    window.orderReset(false);
    return ok;
}

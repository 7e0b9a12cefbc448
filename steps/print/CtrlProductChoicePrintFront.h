#pragma once
// The date imprint step: when the shop prints the shooting date on the
// front of prints, the customer chooses prints without date, with the date,
// or with date and time, for the whole order. Each tile shows the shop's
// example print for its option, from the bitmap cache; while an example is
// still being downloaded the waiting indicator stays on, and the shop's
// "front print" event repaints the tiles once the examples are there.

#include "interfaces/main/MainObserver.h"
#include "order/cache/OrderBitmap.h"
#include "order/core/PrintOrder.h"
#include "steps/tiles/CtrlTileChoiceBase.h"

class QLabel;
class TCtrlProductChoicePrintFront;
class TOrderImageBase;
class TStyledPaintPart;

class TProductFrontButton : public TProductButton, public IOrderBitmapNotif {
    Q_OBJECT
public:
    TProductFrontButton(TPrintOrder::TPrintDateFormat format, TCtrlProductChoicePrintFront* notif, QWidget* parent);

    TPrintOrder::TPrintDateFormat fDateFormat;
    TCtrlProductChoicePrintFront* fNotif;
    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;
    QWidget* DrawPreviewLayout() const;

protected:
    void ApplyStyle() override;
    void FreeStyle() override;

private:
    void layoutPreviewPaint(QPainter& painter, const QRectF& rect);
    TStyledPaintPart* fDrawPreviewLayout = nullptr;
};

class TCtrlProductChoicePrintFront : public TCtrlProductChoiceBase, public IMainObserver {
    Q_OBJECT
public:
    TCtrlProductChoicePrintFront(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnStepResize(QWidget* tabControl) override;
    void OnGetTopBarTitle(QString& text) override;
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param) override;

    void buttonFrontClick(TProductFrontButton* button);
    void setWaitingForImage(bool waiting);
    bool IsWaitingForImages() const { return fIsWaitingForImages; }
    // The example picture of an option (none when the shop has none).
    TOrderImageBase* examplePicture(TPrintOrder::TPrintDateFormat format);
    // Whether the example file of an option is there.
    bool exampleReady(TPrintOrder::TPrintDateFormat format);
    // Waits while any example is still missing.
    void updateWaiting();
    QLabel* TextPrintFrontCaution() const { return fCaution; }

protected:
    void buildButtonList() override;

private:
    std::shared_ptr<IMainObserver> asObserver();
    void placeCaution();

    bool fIsWaitingForImages = false;
    bool fObserving = false;
    QPointer<QLabel> fCaution;
};

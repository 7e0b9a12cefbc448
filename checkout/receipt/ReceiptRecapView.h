#pragma once
// The order summary of the recap screen ("LayoutRecapOrder"): the receipt
// the order holds paints it (nothing while the order has none), and the view
// takes the height the painting used, so that the scroll box around it
// scrolls the whole summary. The receipt is asked of the order at each
// painting: a new order or a new receipt is painted as it comes.

#include <QWidget>

class IMainFrame;
class TReceipt;

class TReceiptRecapView : public QWidget {
    Q_OBJECT
public:
    explicit TReceiptRecapView(IMainFrame* main, QWidget* parent = nullptr);

    // The receipt of the main window's order, or nothing.
    TReceipt* receipt() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IMainFrame* fMain;
};

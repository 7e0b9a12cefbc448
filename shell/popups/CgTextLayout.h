#pragma once
// The widget on which a long-text popup paints its text: it hands its paint
// and its resizes to the popup's handlers.

#include <QWidget>

#include <functional>

class QPainter;

class TCgTextLayout : public QWidget {
    Q_OBJECT
public:
    using TPaintHandler = std::function<void(QPainter& painter, const QRectF& rect)>;
    using TResizeHandler = std::function<void()>;

    explicit TCgTextLayout(QWidget* parent = nullptr) : QWidget(parent) {}
    void setPaintHandler(TPaintHandler handler) { fPaint = std::move(handler); }
    void setResizeHandler(TResizeHandler handler) { fResize = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TPaintHandler fPaint;
    TResizeHandler fResize;
};

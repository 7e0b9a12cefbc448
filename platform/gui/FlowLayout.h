#pragma once
// A layout that places its visible items left to right and wraps them onto
// the next row when the width runs out (the help popup's action buttons,
// the mobile menu). Hidden widgets take no place, so switched-off actions
// leave no gap.

#include <QLayout>
#include <QList>

namespace platform {

class TFlowLayout : public QLayout {
public:
    explicit TFlowLayout(QWidget* parent = nullptr, int spacing = 8);
    ~TFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(fItems.size()); }
    QLayoutItem* itemAt(int index) const override { return fItems.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return doLayout(QRect(0, 0, width, 0), true); }
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    // Centres each row in the available width.
    void setCentered(bool centered) { fCentered = centered; }

private:
    int doLayout(const QRect& rect, bool testOnly) const;

    QList<QLayoutItem*> fItems;
    int fSpace;
    bool fCentered = true;
};

} // namespace platform

#pragma once
// The print size step: one to-scale tile per distinct print size of the
// shop's catalogue (size, prefix and whether the size label is hidden make a
// size), captioned with the size label and the lowest price of the formats
// behind it ("From ..."). A tap sets the size as the print workflow's filter
// and moves on to the finish step, or in the alternative print workflow
// (group and surface chosen before the size) to the border step.

#include "steps/paging/CtrlProductSizeBase.h"

class Tirage2;

class TProductPrintSizeButton : public TProductSizeButton {
    Q_OBJECT
public:
    explicit TProductPrintSizeButton(QWidget* parent = nullptr);

    // A prefix with a line break shows the text after it as a second caption line.
    void setPrefix(const QString& prefix) override;
    QString Prefix2() const { return fPrefix2; }
    // The second caption line of a prefix (empty without a line break).
    static QString prefixSecondLine(const QString& prefix);

protected:
    void ApplyStyle() override;
    void FreeStyle() override;

private:
    void updatePrefix2();
    QLabel* fTTextPrefix = nullptr;
    QWidget* fTLayoutText = nullptr;
    QString fPrefix2;
};

class TCtrlProductSizePrint : public TCtrlProductSizeBase {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlProductSizePrint(IMainFrame* mainFrame, QWidget* tabItem);

    void OnGetTopBarTitle(QString& text) override;

    // The grouping key of a format: hidden-size flag, width x length, prefix.
    static QString sizeKey(const Tirage2* format);

protected:
    void onChoiceButtonListInit(std::vector<TCtrlPagingTileChoiceButton*>& list, QWidget* parent) override;
    void choiceButtonClick(TCtrlPagingTileChoiceButton* button) override;
};

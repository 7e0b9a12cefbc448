#pragma once
// The first step of the card and designer-print roads: the shop's themes as
// picture tiles (up to five a row). The card road shows the card themes, the
// designer-print road the designer-print ones; a tap keeps the theme in the
// card workflow data and moves on to the size step.

#include "order/cache/OrderBitmap.h"
#include "steps/tiles/CtrlTileChoiceBase.h"

#include <QImage>

class TOrderImageBase;
class TStyledPaintPart;

class TProductThemeButton : public TProductButton, public IOrderBitmapNotif {
    Q_OBJECT
public:
    TProductThemeButton(IMainFrame* main, QWidget* parent);
    ~TProductThemeButton() override;

    int getThemeId() const { return fThemeId; }
    // Takes the main window's picture "card<id, three digits>.jpg"; without
    // one, the theme's first template stands for it.
    void setThemeId(int id);
    TOrderImageBase* ThemeImg() const { return fThemeImg; }

    void OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>& bmp) override;

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    void updateImage() override;

private:
    int fThemeId = 0;
    TStyledPaintPart* fDrawLayout = nullptr;
    TOrderImageBase* fThemeImg = nullptr;
    IMainFrame* fMain;
};

class TCtrlProductChoiceCardGroups : public TCtrlProductChoiceBase {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlProductChoiceCardGroups(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnGetTopBarTitle(QString& text) override;
    void buttonThemeClick(TProductThemeButton* button);

    // Whether a theme belongs to the road of the workflow data's mode.
    static bool themeOfMode(int themeId, bool designerPrint);
    // A theme's name as a tile shows it on one line.
    static QString themeName(int themeId);

protected:
    void buildButtonList() override;
};

#pragma once
// The tile grid inside a popup (the picture sort popup, for one): the same
// centred grid as the tile steps, laid out on the popup's content control
// and again whenever its scroll area or the popup changes size. Unlike the
// steps it keeps its columns below the smallest tile width, tries further
// columns up to the maximum before shrinking, has no caption height, and
// leaves the tiles' visibility to the popup.

#include "shell/controllers/CtrlPopupHard.h"
#include "steps/tiles/TileGrid.h"
#include "widgets/buttons/TileButtons.h"

#include <QPointer>
#include <QScrollArea>

#include <vector>

class TCtrlPopupTileChoiceBase : public TCtrlPopupHard {
    Q_OBJECT
public:
    static constexpr float PopupDesignWidth = 840;
    static constexpr float PopupDesignHeight = 420;

    TCtrlPopupTileChoiceBase(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl = nullptr);
    ~TCtrlPopupTileChoiceBase() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;

    virtual void tileChoiceSizeRecalc();
    virtual const std::vector<TTileButton*>& buttonList();
    virtual TTileButton* getNewTileButton(const QString& text, TSvgDocument picture);

    QScrollArea* ScrollBox() const { return fVertScrollBoxContainer; }
    QWidget* Container() const { return fLayoutContainer; }
    const TTileGridLayout& LastLayout() const { return fLastLayout; }

protected:
    // The control that receives the scroll area.
    virtual QWidget* getContentControl() = 0;
    virtual void buildButtonList() = 0;

    std::vector<TTileButton*> fButtonList;
    bool fButtonListBuilt = false;
    TTileGridParams fGrid;
    QPointer<QScrollArea> fVertScrollBoxContainer;
    QPointer<QWidget> fLayoutContainer;
    TTileGridLayout fLastLayout;

private:
    QPointer<QObject> fResizeWatch;
};

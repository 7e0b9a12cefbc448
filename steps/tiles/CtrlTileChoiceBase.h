#pragma once
// The base of the choice screens that show a few large tiles filling the
// window (home, product kinds, borders, themes...). The step owns a vertical
// scroll area inside its tab item, an optional page title and subtitle above
// it, and lays its tiles out in a centred grid (tileGridLayout) whose tile
// size follows the tab item's size. The tile list is built once per opening,
// on the first size calculation, by the concrete step's buildButtonList; a
// step that must change its tiles later hides or shows them and calls
// tileChoiceSizeRecalc again (or builds the list anew with buttonListRebuild).

#include "shell/controllers/CtrlScreenBase.h"
#include "steps/tiles/TileGrid.h"
#include "widgets/buttons/TileButtons.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSizeF>

#include <vector>

// What a closing tile screen or tile popup lets go: the tiles' clicks, the
// list, and its scroll area, taken out of its parent at once (the next
// opening makes its own, of the same names) and freed once the event that
// closed it ends.
void TileChoiceRelease(std::vector<TTileButton*>& buttons, bool& built, QPointer<QScrollArea>& scroll,
                       QPointer<QWidget>& container);

class TCtrlTileChoiceBase : public TCtrlStepBase {
    Q_OBJECT
public:
    TCtrlTileChoiceBase(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlTileChoiceBase() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnStepResize(QWidget* tabControl) override;

    // Lays the tiles out for the tab item's current size.
    virtual void tileChoiceSizeRecalc();
    // The tiles in display order, built on first use.
    virtual const std::vector<TTileButton*>& buttonList();
    // A plain tile in the grid's container.
    virtual TTileButton* getNewTileButton(const QString& text, TSvgDocument picture);

    void setPageTitle(const QString& text);
    void setPageSubtitle(const QString& text);

    QScrollArea* ScrollBox() const { return fVertScrollBoxContainer; }
    QWidget* Container() const { return fLayoutContainer; }
    QLabel* PageTitle() const { return fPageTitle; }
    QLabel* PageSubtitle() const { return fPageSubtitle; }
    const TTileGridLayout& LastLayout() const { return fLastLayout; }
    // The placeholder picture of a tile whose own picture is not there.
    static TSvgDocument svgDocMountain();

protected:
    // Fills fButtonList with the step's tiles (in display order).
    virtual void buildButtonList() = 0;
    // Builds the list again from buildButtonList. A tile that stays in the
    // list stays shown, so that a tile whose place does not change is neither
    // laid out nor painted again; one that left the list is hidden.
    void buttonListRebuild();
    // The tab item's vertical layout: title, subtitle, scroll area, then
    // what a step adds below (index of the first place below the scroll area).
    int belowScrollIndex() const;
    class QVBoxLayout* tabColumn();

    QSizeF fszFrm;
    double fHeightAlreadyUsed = 0;
    std::vector<TTileButton*> fButtonList;
    bool fButtonListBuilt = false;
    TTileGridParams fGrid;
    QPointer<QLabel> fPageTitle;
    QPointer<QLabel> fPageSubtitle;
    QPointer<QScrollArea> fVertScrollBoxContainer;
    QPointer<QWidget> fLayoutContainer;
    TTileGridLayout fLastLayout;

private:
    QLabel* newTitle(const QString& name, const QString& style, int height, int fontSize, int index);
    void removeTitle(QPointer<QLabel>& title);
    void fitTitle(QLabel* title);
    // A child of the tab item: gone with it if the window goes first.
    QPointer<QObject> fResizeWatch;
};

// A tile step whose tiles are product buttons (picture, name, description, price).
class TCtrlProductChoiceBase : public TCtrlTileChoiceBase {
    Q_OBJECT
public:
    using TCtrlTileChoiceBase::TCtrlTileChoiceBase;
    virtual TProductButton* getNewProductButton(const QString& text, TSvgDocument picture);
};

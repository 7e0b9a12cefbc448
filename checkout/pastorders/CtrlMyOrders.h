#pragma once
// The customer's past orders as the shop's order service knows them (the
// last 100): date, order number, reference (not on the mobile design) and
// status, and a "Load Order" button for each order whose archive lies in the
// order-archive folder. Loading asks first, then replaces the current order
// by the archived one in a task of the "WebSvc Queue".
//
// The popup fills the window (panel "PanelPopupMyOrders"); its form is built
// into the panel the first time it opens. The list comes in a task of the
// "WebSvc Queue" and is shown on the main thread without the task waiting for
// it: a popup closed meanwhile cancels the task without waiting and the late
// answer is dropped, so closing never blocks on the task.

#include "interfaces/tasks/ThreadTask.h"
#include "shell/controllers/CtrlPopupHard.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <memory>
#include <vector>

class HistoConsoCommande2;
class TMainNavi;

// A "Load Order" button of one row; the record is the row's, not owned.
class TLoadButton : public QPushButton {
    Q_OBJECT
public:
    explicit TLoadButton(QWidget* parent = nullptr);
    HistoConsoCommande2* fHistoConsoCommande = nullptr;
};

class TCtrlMyOrders : public TCtrlPopupHard {
    Q_OBJECT
    Q_PROPERTY(QWidget* TopToolBar MEMBER TopToolBar)
public:
    static constexpr int ColumnWidth = 160;
    static constexpr int HeaderHeight = 30;
    static constexpr int RowHeight = 35;
    static constexpr int OrdersCount = 100;

    TCtrlMyOrders(IMainFrame* mainFrame, QWidget* backgroundPanel);
    ~TCtrlMyOrders() override;

    // Builds the popup's form into its panel (once).
    static void BuildForm(QWidget* panel);
    // Makes the popup on the main window's panel and opens it.
    static std::shared_ptr<TCtrlMyOrders> Open(IMainFrame* main);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    bool HasTopBarBtnMenu() override { return true; }
    bool TopBarBtnMenuClick() override;
    bool CanTaskCancel() override;
    bool OnTaskCancelAsked() override;
    void OnWaitStart() override;
    void OnWaitEnd() override;
    void OnPopupResize(QWidget* mainWindow) override;
    // The panel fills the window: a click on it is a click on the list.
    void PanelClick(QObject*) override {}

    void startLoad();
    void loadScreen();
    void clearScreen();
    void LayoutMyOrdersContentResize();
    void buttonLoadOrderClick(QObject* sender);
    void startOrderLoad(const QString& path);

    // The text of a status; "Unknown" for a value outside the five known.
    static QString StatusText(int status);
    // Left and right margin of the table and its scale in a box of this
    // width: centred, or scaled down to fit exactly when too wide.
    struct TFit {
        int margin;
        double scale;
    };
    static TFit FitColumns(int boxWidth, int columnsWidth);

    // Rows shown, for tests: the load buttons still on screen.
    QList<TLoadButton*> LoadButtons() const;
    const std::vector<QWidget*>& Controls() const { return fControlList; }
    double ContentScale() const { return fScale; }
    IThreadTaskPtr LoadTask() const { return fLoadTask; }

signals:
    // The list from the shop is on screen (or its load failed).
    void listShown();

private:
    QLabel* getNewTText(int row, const QString& text, QWidget* column);
    void asyncLoad(int generation);
    void asyncOrderLoad(int generation, const QString& path);
    QList<QWidget*> visibleColumns() const;

    std::vector<QWidget*> fControlList;
    IThreadTaskPtr fLoadTask;
    std::vector<std::unique_ptr<HistoConsoCommande2>> fHisto;
    QString fOrderPathToLoad;
    // Raised at each start and close: an answer of an older task is dropped.
    int fGeneration = 0;
    double fScale = 1;
    QWidget* TopToolBar = nullptr;
    // The popup's own components, found by name in its panel (the form is
    // built after the window's names were collected).
    QScrollArea* VertScrollBoxMyOrder = nullptr;
    QWidget* LayoutMyOrdersContent = nullptr;
    QWidget* LayoutMyOrdersColDate = nullptr;
    QWidget* LayoutMyOrdersColOrderNumber = nullptr;
    QWidget* LayoutMyOrdersColReference = nullptr;
    QWidget* LayoutMyOrdersColStatus = nullptr;
    QWidget* LayoutMyOrdersColActions = nullptr;
    QPushButton* ButtonMyOrdersClose = nullptr;
    QMetaObject::Connection fCloseClick;
};

// The main window opens the popup from its "My Orders" command (the
// application installs it at start).
void installMyOrdersPopup(TMainNavi& window);

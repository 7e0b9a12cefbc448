#pragma once
// One print-size row of the picture editor: the quantity of prints of the
// edited picture in one print format, with less and more buttons and an
// edit field (0 to 9999). Changing a quantity creates the print, and the
// print product of that format when the order has none, on the fly; a print
// left at 0, and a product it leaves empty (unless it is the workflow's
// current one), are removed when the row goes. Tapping the row makes that
// format's print the edited item. Main thread.

#include "design/editor/CtrlImageEditorActions.h"

class TCtrlImageEditor;
class TImageTirageData;
class Tirage2;
class TTirageProduct;

class TCtrlImageEditorTirageQty : public TCtrlImageEditorActionBase {
    Q_OBJECT
public:
    static constexpr int QtyMax = 9999;

    TCtrlImageEditorTirageQty(TCtrlImageEditor* ctrl, Tirage2* tirage, TImageTirageData* tirageData,
                              TTirageProduct* product, QWidget* parent = nullptr);
    // Removes a print left at 0 (see destroyTirageDataIfNotUsed).
    ~TCtrlImageEditorTirageQty() override;

    int GetQty() const;
    void SetQty(int n);
    QString QtyToStr() const;
    void updateText() override;
    void editUpdate();

    void onBtnLess();
    void onBtnMore();
    void onEditChanged(const QString& text);
    void onEditEntered();
    void onEditBlur();
    void onFocused();

    Tirage2* Tirage() const { return fTirage; }
    TImageTirageData* TirageData() const { return fTirageData; }
    TTirageProduct* Product() const { return fProduct; }
    QPushButton* BtnLess() const { return fBtnLess; }
    QPushButton* BtnMore() const { return fBtnMore; }
    QLineEdit* Edit() const { return fEdit; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void createTirageDataIfNot();
    void destroyTirageDataIfNotUsed() noexcept;

    QPushButton* fBtnLess = nullptr;
    QPushButton* fBtnMore = nullptr;
    QLineEdit* fEdit = nullptr;
    TCtrlImageEditor* fCtrl;
    Tirage2* fTirage;
    TImageTirageData* fTirageData;
    TTirageProduct* fProduct;
    bool fUpdating = false;
};

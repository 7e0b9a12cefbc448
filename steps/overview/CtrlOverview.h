#pragma once
// The overview steps: the whole product at once as a strip of page
// thumbnails in a vertical scroll box, where the customer reorders pages by
// dragging them and opens one by touching it, with "Remove All Photos",
// "Autofill" and the button that finishes the product (to the cart), and a
// thumbnail-size slider. TCtrlOverviewBase builds every control itself when
// it opens and frees them when it closes; the calendar and photo-book steps
// add their strip and their texts.

#include "shell/controllers/CtrlScreenBase.h"

#include "steps/overview/OverviewList.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSizeF>
#include <QSlider>

#include <functional>

class TCtrlOverviewBase : public TCtrlStepBase {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 180;
    static constexpr int kButtonWidthAutofillMobile = 130;
    static constexpr int kButtonsHeight = 61;

    TCtrlOverviewBase(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlOverviewBase() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnStepResize(QWidget* tabControl) override;

    virtual void ButtonRemoveAllClick();
    virtual void ButtonAutofillClick();
    // Goes to the shopping cart.
    virtual void ButtonCompleteClick();

    // The strip of the step (made by the product step).
    virtual TQDRguiOverviewBaseList* OverviewList() const = 0;

    QWidget* LayoutContainer() const { return fLayoutContainer; }
    QLabel* TextTitle() const { return fTextTitle; }
    QLabel* TextSubTitle() const { return fTextSubTitle; }
    QScrollArea* VertScrollBoxContent() const { return fVertScrollBoxContent; }
    QWidget* LayoutButtons() const { return fLayoutButtons; }
    QPushButton* ButtonRemoveAll() const { return fButtonRemoveAll; }
    QPushButton* ButtonAutofill() const { return fButtonAutofill; }
    QPushButton* ButtonComplete() const { return fButtonComplete; }
    QSlider* TrackBarThumbSize() const { return fTrackBarThumbSize; }
    // The scale of the button bar.
    double ButtonsScale() const { return fButtonsScale; }

protected:
    // The strip, made by the product step, placed in the scroll box.
    void overviewListPlace(TQDRguiOverviewBaseList* list);
    // The subtitle that says how a drag starts when the strip drags by holding.
    void subTitleForLongTap(TQDRguiOverviewBaseList* list);
    // The texts of the title and the finishing button.
    void titlesSet(const QString& title, const QString& complete);
    // The confirmation, then removal and repaint.
    void removeAllConfirm(const std::function<void()>& remove);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnMargins(QPushButton* button, bool leftEnd, bool rightEnd, int width);
    void layoutButtonsScale();

    QSizeF fszFrm;
    QPointer<QWidget> fLayoutContainer;
    QPointer<QWidget> fLayoutTitle;
    QPointer<QLabel> fTextTitle;
    QPointer<QLabel> fTextSubTitle;
    QPointer<QScrollArea> fVertScrollBoxContent;
    QPointer<QWidget> fLayoutButtons;
    QPointer<QWidget> fLayoutButtonsInner;
    QPointer<QPushButton> fButtonRemoveAll;
    QPointer<QPushButton> fButtonAutofill;
    QPointer<QPushButton> fButtonComplete;
    QPointer<QWidget> fLayoutThumbSize;
    QPointer<QSlider> fTrackBarThumbSize;
    QPointer<QLabel> fLabelThumbSize;
    double fButtonsScale = 1;
};

class TCtrlOverviewCalendar : public TCtrlOverviewBase {
    Q_OBJECT
public:
    using TCtrlOverviewBase::TCtrlOverviewBase;
    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnGetTopBarTitle(QString& text) override;
    void ButtonRemoveAllClick() override;
    void ButtonAutofillClick() override;
    TQDRguiOverviewBaseList* OverviewList() const override;
    TQDRguiOverviewCalendarList* CalendarOverviewList() const { return fCalendarOverviewList; }

private:
    QPointer<TQDRguiOverviewCalendarList> fCalendarOverviewList;
};

#pragma once
// The photo-book page count step, for books whose page count can vary: a
// slider from the book's minimum to its maximum page count (in steps of two
// for books printed front and back), the number of pictures chosen, the
// page count, the price of the pages beyond the minimum, and a warning when
// more pictures are chosen than the book can take. Changing the count of a
// book already built asks first, since the built pages are thrown away.
// While the step is open the order prices the book at the asked count.

#include "shell/controllers/CtrlScreenBase.h"

#include <QPointer>
#include <QSizeF>

class QLabel;
class QSlider;
class TScaledLayout;

class TCtrlAlbumPagesCount : public TCtrlStepBase {
    Q_OBJECT
public:
    Q_INVOKABLE TCtrlAlbumPagesCount(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnGetTopBarTitle(QString& text) override;
    void OnStepResize(QWidget* tabControl) override;

    // The slider moved to value (whole pages).
    void trackBarTracking(int value);
    void infoUpdate();
    // The form's scale for an available size: 1.5, or what fits.
    static double formScale(QSizeF available);

    QSizeF fszFrm;
    QPointer<QLabel> LabelAlbumPagesSelImgValue;
    QPointer<QLabel> LabelAlbumPagesPagesValue;
    QPointer<QWidget> LayoutAlbumPagesRowWarn;
    QPointer<QLabel> LabelAlbumPagesMaxPages;
    QPointer<QLabel> LabelAlbumPagesMinPages;
    QPointer<QSlider> TrackBarAlbumPages;
    QPointer<QLabel> LabelAlbumPagesPriceValue;
    QPointer<TScaledLayout> LayoutAlbumPagesFormContainer;
    QPointer<QWidget> LayoutAlbumPagesRowTitle;

private:
    void buildForm();
    void sliderSet(int value);
    bool fTracking = false;
    bool fSliderUpdating = false;
};

#pragma once
// The picture sort popup: three tiles, "View by date", "View by folder" and
// "View by filename", that set the data source's grouping, tell the step
// and close the popup after the click has run.

#include "steps/tiles/CtrlPopupTileChoiceBase.h"

#include <QPointer>

class ICtrlPopupImageSort {
public:
    virtual ~ICtrlPopupImageSort() = default;
    // The grouping of the pictures changed.
    virtual void onViewChanged() = 0;
};

class QGroupBox;

class TCtrlPopupImageSort : public TCtrlPopupTileChoiceBase {
    Q_OBJECT
public:
    TCtrlPopupImageSort(IMainFrame* mainFrame, QWidget* backgroundPanel, ICtrlPopupImageSort* notif);
    ~TCtrlPopupImageSort() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void ButtonPhotoViewDateClick();
    void ButtonPhotoViewFolderClick();
    void ButtonPhotoViewFilenameClick();

    TTileButton* ButtonPhotoViewDate = nullptr;
    TTileButton* ButtonPhotoViewFolder = nullptr;
    TTileButton* ButtonPhotoViewFilename = nullptr;

protected:
    QWidget* getContentControl() override;
    void buildButtonList() override;
    TTileButton* getNewTileButton(const QString& text, TSvgDocument picture) override;

private:
    void choose(int groupBy);

    ICtrlPopupImageSort* fNotif;
    QPointer<QGroupBox> fBox;
    QPointer<QWidget> fContainer;
};

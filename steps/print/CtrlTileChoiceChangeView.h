#pragma once
// The change view step: from the print picture selection the customer
// chooses how the pictures are grouped (by date, by folder, by file name);
// the choice goes to the picture data source and the workflow returns to
// the step it came from, even when the grouping did not change.

#include "steps/tiles/CtrlTileChoiceBase.h"

// The square picture-and-caption tile styles ("btntilemedia" and its mobile
// variant) of the view change and picture-source steps; registered once.
void TileChoiceMediaStylesRegister();

class TCtrlTileChoiceChangeViewBase : public TCtrlTileChoiceBase {
    Q_OBJECT
public:
    TCtrlTileChoiceChangeViewBase(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    TTileButton* getNewTileButton(const QString& text, TSvgDocument picture) override;

    virtual void buttonDateClick();
    virtual void buttonFolderClick();
    virtual void buttonFilenameClick();

    TTileButton* ButtonPhotoViewDate = nullptr;
    TTileButton* ButtonPhotoViewFolder = nullptr;
    TTileButton* ButtonPhotoViewFilename = nullptr;

    static TSvgDocument svgDocClock();
    static TSvgDocument svgDocFolder();
    static TSvgDocument svgDocFileImage();

protected:
    void buildButtonList() override;
    void tileChoiceSizeRecalc() override;
};

class TCtrlTileChoiceChangeViewPrint : public TCtrlTileChoiceChangeViewBase {
    Q_OBJECT
public:
    using TCtrlTileChoiceChangeViewBase::TCtrlTileChoiceChangeViewBase;
    void buttonDateClick() override { TCtrlTileChoiceChangeViewBase::buttonDateClick(); }
    void buttonFolderClick() override { TCtrlTileChoiceChangeViewBase::buttonFolderClick(); }
    void buttonFilenameClick() override { TCtrlTileChoiceChangeViewBase::buttonFilenameClick(); }
};

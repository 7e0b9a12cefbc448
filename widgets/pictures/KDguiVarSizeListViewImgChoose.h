#pragma once
// The two concrete families of picture lists.
//
// Design selection: the pictures a designed product (card, designer print,
// calendar, photo book) can use, each marked when the product uses it; the
// design steps drag pictures from it onto the page.
//
// Choose: pictures with a check mark the customer toggles by tapping, and
// "Select All" / "Select None" on each folder header. What "chosen" means is
// the subclass's (the picture selection popup, the picture-choice screen).
//
// Each family gives its item, folder, item control and folder control, which
// name the styles. The lists keep no chosen or used state of their own: the
// marks are recomputed from the product whenever a control is refreshed.
// Main thread.

#include "widgets/pictures/KDguiVarSizeListViewImgSelBase.h"

class QPushButton;
class TKDguiVarSizeListViewImgChoose;

// ---- design selection --------------------------------------------------------

class TKDguiVarSizeImgDesignSel : public TKDguiVarSizeImgBase {
public:
    using TKDguiVarSizeImgBase::TKDguiVarSizeImgBase;
    void onUsedUpdated();
};

class TKDguiVarSizeImgFolderDesignSel : public TKDguiVarSizeImgFolderBase {
public:
    using TKDguiVarSizeImgFolderBase::TKDguiVarSizeImgFolderBase;
};

class TKDguiVarSizeListViewImgDesignSelCtrl : public TKDguiVarSizeListViewImgCtrlBase {
    Q_OBJECT
public:
    explicit TKDguiVarSizeListViewImgDesignSelCtrl(QWidget* parent = nullptr);
    // "designSelImgUsed", ".tv" with the title bar.
    QString StyleID(TQDRdesign design, bool titleBarVisible) const override;
    void onContentUpdated() override;
    // The used mark is shown when the product of the workflow uses the picture.
    void onUsedUpdated();
    QWidget* RectCheckOn() const { return fRectCheckOn; }

protected:
    void ApplyStyle() override;
    void FreeStyle() override;

private:
    QWidget* fRectCheckOn = nullptr;
};

// Folder headers of both families.
class TKDguiVarSizeListViewImgFolderDesignSelCtrl : public TKDguiVarSizeListViewImgFolderCtrlBase {
    Q_OBJECT
public:
    explicit TKDguiVarSizeListViewImgFolderDesignSelCtrl(QWidget* parent = nullptr);
    // "designSelFolderExpanded" / "designSelFolderCollapsed", "Mobile" in the
    // mobile design, ".fl" on the first line (margins only).
    QString StyleID(TQDRdesign design, bool expanded, bool onFirstLine) const override;
    static QString FolderStyleID(TQDRdesign design, bool expanded, bool onFirstLine);

protected:
    void ApplyStyle() override;
};

class TKDguiVarSizeListViewImgDesignSel : public TKDguiVarSizeListViewImgSelBase {
    Q_OBJECT
public:
    explicit TKDguiVarSizeListViewImgDesignSel(std::shared_ptr<IMainFrame> mainFrame, QWidget* parent = nullptr);
    // The design screens call it when the order changed.
    void refreshImagesUsed();
};

// ---- choose --------------------------------------------------------------------

class TKDguiVarSizeImgChoose : public TKDguiVarSizeImgBase {
public:
    using TKDguiVarSizeImgBase::TKDguiVarSizeImgBase;
    // The picture fills its square and is cut at its edges.
    TOrderBitmapMode GetBitmapMode() override { return obm_sizeMinForCrop; }
    // Chooses the picture when it is valid and not chosen yet / takes the choice back.
    void selectImg();
    void unselectImg();

private:
    TKDguiVarSizeListViewImgChoose* chooseList();
};

class TKDguiVarSizeImgFolderChoose : public TKDguiVarSizeImgFolderBase {
public:
    using TKDguiVarSizeImgFolderBase::TKDguiVarSizeImgFolderBase;
    // Over the folder's children and sub-folders, depth first in ID order.
    void selectAllImg();
    void selectNoneImg();
};

class TKDguiVarSizeListViewImgChooseCtrl : public TKDguiVarSizeListViewImgCtrlBase {
    Q_OBJECT
public:
    explicit TKDguiVarSizeListViewImgChooseCtrl(QWidget* parent = nullptr);
    // "chooseImgMobile", ".tv" with the title bar, in every design.
    QString StyleID(TQDRdesign design, bool titleBarVisible) const override;
    void onClickAction() override;
    void onContentUpdated() override;
    // Chosen: the "on" mark; not chosen and valid: the "off" mark; a broken
    // picture cannot be chosen and shows neither.
    void onChooseUpdated();
    QWidget* RectCheckOn() const { return fRectCheckOn; }
    QWidget* RectCheckOff() const { return fRectCheckOff; }

protected:
    void ApplyStyle() override;
    void FreeStyle() override;

private:
    QWidget* fRectCheckOff = nullptr;
    QWidget* fRectCheckOn = nullptr;
};

class TKDguiVarSizeListViewImgFolderChooseCtrl : public TKDguiVarSizeListViewImgFolderDesignSelCtrl {
    Q_OBJECT
public:
    explicit TKDguiVarSizeListViewImgFolderChooseCtrl(QWidget* parent = nullptr);
    void onBtnUpdated() override;
    void onBtnSelectAll();
    void onBtnSelectNone();
    QPushButton* BtnSelectAll() const { return fBtnSelectAll; }
    QPushButton* BtnSelectNone() const { return fBtnSelectNone; }

protected:
    void ApplyStyle() override;
    void FreeStyle() override;

private:
    QPushButton* fBtnSelectAll = nullptr;
    QPushButton* fBtnSelectNone = nullptr;
};

class TKDguiVarSizeListViewImgChoose : public TKDguiVarSizeListViewImgSelBase {
    Q_OBJECT
public:
    explicit TKDguiVarSizeListViewImgChoose(std::shared_ptr<IMainFrame> mainFrame, QWidget* parent = nullptr);
    virtual bool HasImageChosen(TOrderImageBase* img) = 0;
    // Toggles the choice of the picture of dragSource.
    virtual void ImageChoose(IDragOrderImage& dragSource) = 0;
    // Select all / none over the whole list (root children).
    void selectAllImg();
    void selectNoneImg();
};

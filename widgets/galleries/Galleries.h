#pragma once
// The design screens' galleries on the thumbnail grid: picture cells of
// 130 x 165 (a 100 x 100 picture in a rounded box) drawn from the bitmap
// cache, and page models drawn as miniature page layouts. A gallery owns no
// data: its receiver (a design screen) gives the entries and gets the choice.

#include "widgets/drag/DraggedImage.h"
#include "widgets/grid/KDguiListViewBase.h"

#include <vector>

class PageModeleQDR;
class TBgAlbumData;
class TImageSource;
class TOrderImageBase;
class TTemplateCalendar;
class TTemplateTervaloData;
class TThreadTaskQueueBase;

// Cell layout in pixels.
namespace qdrGallery {
constexpr double kPictureBox = 100;
constexpr double kOuterMargin = 10;
constexpr double kInnerPadding = 5;
constexpr double kCellWidth = 130;  // 100 + 2 x 10 + 2 x 5
constexpr double kCellHeight = 165; // 100 + 2 x 10 + 3 x 5 + 2 x 15
} // namespace qdrGallery

// What every gallery's receiver gives.
class IQDRguiGalleryNotifBase {
public:
    virtual ~IQDRguiGalleryNotifBase() = default;
    virtual std::shared_ptr<IMainFrame> mainFrame() = 0;
    virtual TThreadTaskQueueBase* bitmapTaskQueue() = 0;
};

class TQDRguiAlbumBackground;
class TQDRguiCalendarBackground;
class TQDRguiCalendarGrid;
class TQDRguiClipartFrame;
class TQDRguiPageModel;

// A decoration picture offered by the clipart gallery.
class IClipart {
public:
    virtual ~IClipart() = default;
    virtual TOrderImageBase* Image() = 0;
};

// A clipart entry: the decoration picture of that name, loaded through the
// main window (which tells whether the entry owns it), handed over when the
// clipart is dragged onto a page. Raises what the main window raises when
// the picture cannot be made.
class TClipartObj : public TDraggedImage, public IClipart {
    Q_OBJECT
public:
    TClipartObj(const QString& name, IMainFrame* main);
    TOrderImageBase* Image() override { return fImage; }
    QString name() const { return fName; }

private:
    QString fName;
};

class IQDRguiClipartNotif : public IQDRguiGalleryNotifBase {
public:
    virtual IClipart* getClipartImageByIndice(int index) = 0;
    virtual std::vector<IClipart*> getClipartImageList() = 0;
    virtual void addImgIntoCustomizedPage(IClipart* clipart) = 0;
};

class IQDRguiClipartFrameNotif : public IQDRguiGalleryNotifBase {
public:
    virtual TOrderImageBase* getBorderImageByIndice(int index) = 0;
    virtual void onBorderImageSelectedChanged(TQDRguiClipartFrame* gallery, TOrderImageBase* picture) = 0;
    virtual std::vector<TOrderImageBase*> getBorderImageList() = 0;
    virtual QObject* getFrameSelected() = 0;
};

class IQDRguiPageModelNotif : public IQDRguiGalleryNotifBase {
public:
    virtual void onPageModelSelectedChanged(TQDRguiPageModel* gallery, PageModeleQDR* model, bool flag) = 0;
    virtual PageModeleQDR* getAlbumPageModelByIndice(int index) = 0;
    virtual std::vector<PageModeleQDR*> getAlbumPageModelList() = 0;
};

// Calendar grids (the catalogue's grid designs, shown by their picture).
class IQDRguiCalendarGridNotif : public IQDRguiGalleryNotifBase {
public:
    virtual TTemplateCalendar* getCalendarGridByIndice(int index) = 0;
    virtual std::vector<TTemplateCalendar*> getCalendarGridList() = 0;
    virtual void onCalendarGridSelectedChanged(TQDRguiCalendarGrid* gallery, TTemplateCalendar* calendar) = 0;
};

// Photo-book backgrounds of the page size in use.
class IQDRguiAlbumBackgroundNotif : public IQDRguiGalleryNotifBase {
public:
    virtual TBgAlbumData* getBgAlbumDataByIndice(int index) = 0;
    virtual std::vector<TBgAlbumData*> getBgAlbumDataList() = 0;
    virtual void onBgAlbumSelectedChanged(TQDRguiAlbumBackground* gallery, TBgAlbumData* background) = 0;
    // Whether a choice goes to every page rather than the current one.
    virtual bool applyToAllPages(TQDRguiAlbumBackground* gallery) = 0;
};

// Calendar backgrounds: the design templates of the calendar's grid, shown
// by their front picture.
class IQDRguiCalendarBackgroundNotif : public IQDRguiGalleryNotifBase {
public:
    virtual TTemplateTervaloData* getBgCalendarDataByIndice(int index) = 0;
    virtual std::vector<TTemplateTervaloData*> getBgCalendarDataList() = 0;
    virtual void onBgCalendarSelectedChanged(TQDRguiCalendarBackground* gallery, TTemplateTervaloData* background) = 0;
    virtual bool applyToAllPages(TQDRguiCalendarBackground* gallery) = 0;
};

// A gallery of picture cells; the entries are picture sources.
class TQDRguiPictureGallery : public TKDguiListViewBase {
    Q_OBJECT
public:
    explicit TQDRguiPictureGallery(QWidget* parent = nullptr);
    ~TQDRguiPictureGallery() override;

    QSizeF onThumbCalcSize() override;
    void onThumbPaint(QPainter& painter, const QRectF& cell, TKDguiThumbEntry entry) override;
    std::shared_ptr<IMainFrame> mainFrame() override;

    // The box and the picture area of a cell.
    static QRectF boxRect(const QRectF& cell);
    static QRectF pictureRect(const QRectF& cell);

protected:
    virtual IQDRguiGalleryNotifBase* galleryNotif() const = 0;
    // The picture of an entry; the entry drawn highlighted.
    virtual TImageSource* entryPicture(TKDguiThumbEntry entry) const = 0;
    virtual bool entryIsSelected(TKDguiThumbEntry) const { return false; }

    QSizeF fimgSize;
};

class TQDRguiClipartFrame : public TQDRguiPictureGallery {
    Q_OBJECT
public:
    explicit TQDRguiClipartFrame(IQDRguiClipartFrameNotif* notif = nullptr, QWidget* parent = nullptr);
    ~TQDRguiClipartFrame() override;
    void setNotif(IQDRguiClipartFrameNotif* notif) { fNotif = notif; }
    TOrderImageBase* selected() const { return fSelected; }
    void SetSelected(TOrderImageBase* picture);

    std::vector<TKDguiThumbEntry> onThumbListEnumerable() override;
    int onThumbListCount() override;
    bool onThumbClick(const TKDguiThumbInfo& info) override;

protected:
    IQDRguiGalleryNotifBase* galleryNotif() const override { return fNotif; }
    TImageSource* entryPicture(TKDguiThumbEntry entry) const override;
    bool entryIsSelected(TKDguiThumbEntry entry) const override;

private:
    IQDRguiClipartFrameNotif* fNotif = nullptr;
    TOrderImageBase* fSelected = nullptr;
};

// Cliparts: a tap adds the clipart to the page, a swipe drags it there.
class TQDRguiClipart : public TQDRguiPictureGallery {
    Q_OBJECT
public:
    explicit TQDRguiClipart(IQDRguiClipartNotif* notif = nullptr, QWidget* parent = nullptr);
    ~TQDRguiClipart() override;
    void setNotif(IQDRguiClipartNotif* notif) { FNotif = notif; }
    void SetSelected(TOrderImageBase* picture);
    bool isInDragOp() const { return fIsInDragOp; }

    std::vector<TKDguiThumbEntry> onThumbListEnumerable() override;
    int onThumbListCount() override;
    bool onThumbClick(const TKDguiThumbInfo& info) override;
    bool onThumbStartDrag(const TKDguiThumbInfo& info) override;

protected:
    IQDRguiGalleryNotifBase* galleryNotif() const override { return FNotif; }
    TImageSource* entryPicture(TKDguiThumbEntry entry) const override;
    bool entryIsSelected(TKDguiThumbEntry entry) const override;

private:
    IQDRguiClipartNotif* FNotif = nullptr;
    TOrderImageBase* FSelected = nullptr;
    bool fIsInDragOp = false;
};

class TQDRguiPageModel : public TKDguiListViewBase {
    Q_OBJECT
public:
    explicit TQDRguiPageModel(IQDRguiPageModelNotif* notif = nullptr, QWidget* parent = nullptr);
    ~TQDRguiPageModel() override;
    void setNotif(IQDRguiPageModelNotif* notif) { fNotif = notif; }

    QSizeF onThumbCalcSize() override;
    std::vector<TKDguiThumbEntry> onThumbListEnumerable() override;
    int onThumbListCount() override;
    void onThumbPaint(QPainter& painter, const QRectF& cell, TKDguiThumbEntry entry) override;
    bool onThumbClick(const TKDguiThumbInfo& info) override;
    std::shared_ptr<IMainFrame> mainFrame() override;

    void selectAlbumPageModel(const TKDguiThumbInfo& info);
    void selectAlbumPageModel(PageModeleQDR* model);
    // The page rectangle of a model drawn in a cell, and its scale (px per mm).
    static QRectF pageRectInCell(const QRectF& cell, const PageModeleQDR& model, double* scale = nullptr);

private:
    IQDRguiPageModelNotif* fNotif = nullptr;
    QSizeF fimgSize;
};

// Calendar grids: a tap chooses the grid, which stays highlighted.
class TQDRguiCalendarGrid : public TQDRguiPictureGallery {
    Q_OBJECT
public:
    explicit TQDRguiCalendarGrid(IQDRguiCalendarGridNotif* notif = nullptr, QWidget* parent = nullptr);
    ~TQDRguiCalendarGrid() override;
    void setNotif(IQDRguiCalendarGridNotif* notif) { FNotif = notif; }
    TTemplateCalendar* selected() const { return FSelected; }
    void SetSelected(TTemplateCalendar* calendar);
    void selectCalendar(const TKDguiThumbInfo& info);

    std::vector<TKDguiThumbEntry> onThumbListEnumerable() override;
    int onThumbListCount() override;
    bool onThumbClick(const TKDguiThumbInfo& info) override;

protected:
    IQDRguiGalleryNotifBase* galleryNotif() const override { return FNotif; }
    TImageSource* entryPicture(TKDguiThumbEntry entry) const override;
    bool entryIsSelected(TKDguiThumbEntry entry) const override;

private:
    IQDRguiCalendarGridNotif* FNotif = nullptr;
    TTemplateCalendar* FSelected = nullptr;
};

// Photo-book backgrounds: a tap hands the background to the screen; no
// highlight (the page itself shows the choice).
class TQDRguiAlbumBackground : public TQDRguiPictureGallery {
    Q_OBJECT
public:
    explicit TQDRguiAlbumBackground(IQDRguiAlbumBackgroundNotif* notif = nullptr, QWidget* parent = nullptr);
    ~TQDRguiAlbumBackground() override;
    void setNotif(IQDRguiAlbumBackgroundNotif* notif) { fNotif = notif; }
    void selectBgAlbum(const TKDguiThumbInfo& info);
    bool applyToAllPages();

    std::vector<TKDguiThumbEntry> onThumbListEnumerable() override;
    int onThumbListCount() override;
    bool onThumbClick(const TKDguiThumbInfo& info) override;

protected:
    IQDRguiGalleryNotifBase* galleryNotif() const override { return fNotif; }
    TImageSource* entryPicture(TKDguiThumbEntry entry) const override;

private:
    IQDRguiAlbumBackgroundNotif* fNotif = nullptr;
};

// Calendar backgrounds, as the photo-book backgrounds.
class TQDRguiCalendarBackground : public TQDRguiPictureGallery {
    Q_OBJECT
public:
    explicit TQDRguiCalendarBackground(IQDRguiCalendarBackgroundNotif* notif = nullptr, QWidget* parent = nullptr);
    ~TQDRguiCalendarBackground() override;
    void setNotif(IQDRguiCalendarBackgroundNotif* notif) { fNotif = notif; }
    void selectBgCalendar(const TKDguiThumbInfo& info);
    bool applyToAllPages();

    std::vector<TKDguiThumbEntry> onThumbListEnumerable() override;
    int onThumbListCount() override;
    bool onThumbClick(const TKDguiThumbInfo& info) override;

protected:
    IQDRguiGalleryNotifBase* galleryNotif() const override { return fNotif; }
    TImageSource* entryPicture(TKDguiThumbEntry entry) const override;

private:
    IQDRguiCalendarBackgroundNotif* fNotif = nullptr;
};

/*
 * Takes the customer from the kind of photo book to its size and puts the chosen book in the
 * order. A tap on a size tile opens the product popup when the book has a description, and
 * otherwise goes straight to executeChoiceButtonClick. If there is already a current book,
 * askReplaceBook lets the customer delete it or keep it beside the new one. These routes end in
 * commitBook, which fills the new book, makes it current and opens the theme step. Popups and
 * questions answer later, so the callbacks hold step and tile weakly and check both before acting.
 */
#include "steps/photobook/CtrlProductSizeAlbum.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/PrixAlbum2.h"
#include "order/core/PrintOrder.h"
#include "order/products/AlbumProduct.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/photobook/AlbumPreview.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"
#include "widgets/styled/StyledControl.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

// ---- tile -------------------------------------------------------------------

TProductAlbumSizeButton::TProductAlbumSizeButton(QWidget* parent)
    : TProductSizeButton(QStringLiteral("productsizealbum"), parent)
{
    // The base constructor was handed the same style name before this registration. Clearing the
    // name in between makes the second lookup a change and not a repeat.
    albumTileStylesRegister();
    // The style was looked up before it was known: build its parts now.
    SetStyleLookup(QString());
    SetStyleLookup(QStringLiteral("productsizealbum"));
}

TProductAlbumSizeButton::~TProductAlbumSizeButton()
{
    // The bitmap cache may still know this tile as a listener, so it is told before the tile goes.
    if (fMain != nullptr)
        fMain->BitmapCacheCtrlDestroyed(this);
}

QString TProductAlbumSizeButton::descriptionText(int pagesMin, int pagesMax, bool frontAndBack)
{
    // 20 and 60 give a range, 24 and 24 a single count. Should the minimum exceed the maximum, the
    // maximum alone is shown.
    QString text = pagesMin < pagesMax ? ltxtFromToPages.Text({pagesMin, pagesMax}) : ltxtNPagesBook.Text({pagesMax});
    text += QLatin1Char('\n');
    text += frontAndBack ? ltxtPagesFrontAndBackPrinted.Text() : ltxtPagesFrontPrinted.Text();
    return text;
}

QString TProductAlbumSizeButton::priceText(IMainFrame* main, const PrixAlbum2* price, bool variablePages)
{
    // A book without a price gets an empty text, as does an undefined tariff below, which returns
    // before the "from" wording could be put around nothing.
    if (price == nullptr)
        return QString();
    QString amount;
    switch (price->TypeDeTarif()) {
    case ServiceEnums::Tarif_TypeTarif::EurosMagasin:
    case ServiceEnums::Tarif_TypeTarif::EurosCB:
        amount = main->priceToStr(true, Currency::fromDouble(price->Cout()));
        break;
    case ServiceEnums::Tarif_TypeTarif::Packs:
        // Packs are counted whole, so the cost is rounded to the nearest integer, halves away from
        // zero: 2.5 becomes 3.
        amount = main->pricePackToStr(int(std::lround(price->Cout())), true);
        break;
    case ServiceEnums::Tarif_TypeTarif::Undef:
        return QString();
    }
    // When the page count can vary the amount is only where the price begins, so it is worded as
    // "from".
    return variablePages ? ltxtFrom.Text({amount}) : amount;
}

void TProductAlbumSizeButton::setSubText(const QString& text)
{
    // The text is kept in a field because the label exists only while a style is applied;
    // ApplyStyle puts it in again after each rebuild.
    fTTextSubTextVal = text;
    updateLabels();
}

void TProductAlbumSizeButton::ApplyStyle()
{
    TProductSizeButton::ApplyStyle();
    fTTextSubText = findPart<QLabel>(QStringLiteral("subtext"));
    // Set after the base class has applied the style, so that the album drawing is the handler
    // left in place.
    if (fDrawLayout)
        fDrawLayout->SetPaintHandler([this](QPainter& painter, const QRectF& rect) {
            guarded("TProductAlbumSizeButton.layoutCalendarPaint", [&] { layoutAlbumPaint(painter, rect); });
        });
    updateLabels();
}

void TProductAlbumSizeButton::FreeStyle()
{
    // Dropped before the base class frees the style's parts, so updateLabels and setSubText find
    // null and not a dead label.
    fTTextSubText = nullptr;
    TProductSizeButton::FreeStyle();
}

void TProductAlbumSizeButton::updateLabels()
{
    if (fTTextSubText) {
        fTTextSubText->setText(fTTextSubTextVal);
        // An empty text hides the label, so it takes no room in the tile.
        fTTextSubText->setVisible(!fTTextSubTextVal.isEmpty() && !fHideLabel);
    }
    // These two parts are hidden here and never shown again, so clearing fHideLabel on a live tile
    // would not bring them back by itself.
    if (fHideLabel) {
        if (auto* text = findPart<QLabel>(QStringLiteral("text")))
            text->hide();
        if (auto* description = findPart<QWidget>(QStringLiteral("layoutDescription")))
            description->hide();
    }
}

void TProductAlbumSizeButton::hideEvent(QHideEvent* event)
{
    TProductSizeButton::hideEvent(event);
    // A tile out of sight keeps its preview book but none of its page bitmaps.
    if (fMain != nullptr)
        fMain->BitmapCacheCtrlDestroyed(this);
}

TAlbumProduct* TProductAlbumSizeButton::AlbumPreview()
{
    // Built on first need, which may be the first paint or commitBook asking for the seed. The
    // tile owns the book and keeps it while hidden, so repeated calls return the same one.
    if (!fAlbumPreview && fChoiceAlbumProduct != nullptr && fMain != nullptr)
        fAlbumPreview = WorkflowDataAlbum(fMain)->getPreview(fChoiceAlbumProduct);
    return fAlbumPreview.get();
}

void TProductAlbumSizeButton::layoutAlbumPaint(QPainter& painter, const QRectF& area)
{
    QRectF rect = area;
    // A picture narrower than the area is centred across it: 120 in 200 starts 40 from the left. A
    // width of zero, or one at least as wide as the area, uses the whole area.
    if (PictureWidth() > 0 && PictureWidth() < area.width())
        rect = QRectF(area.left() + (area.width() - PictureWidth()) / 2, area.top(), PictureWidth(), area.height());
    // Building the preview on first use can fail as well as drawing it. Either failure is traced,
    // and the tile can still be tapped.
    try {
        TAlbumProduct* book = AlbumPreview();
        albumPreviewPaint(fMain, this, book, albumPreviewPage(book), painter, rect.adjusted(1, 1, -1, -1), true);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TProductAlbumSizeButton.layoutCalendarPaint"), &e);
    }
}

void TProductAlbumSizeButton::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&)
{
    if (fDrawLayout)
        fDrawLayout->update();
}

// ---- size step ------------------------------------------------------------------

TCtrlProductSizeAlbum::TCtrlProductSizeAlbum(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlProductSizeBase(mainFrame, tabItem)
{
}

void TCtrlProductSizeAlbum::OnGetTopBarTitle(QString& text)
{
    text = fMain->QDRdesign() == qdrd_mobile ? ltxtSelectPhotobookSize.Text() : ltxtChooseABookSize.Text();
}

TCtrlPagingTileChoiceScrollBox* TCtrlProductSizeAlbum::onCreateScrollBox(QWidget* parent)
{
    if (fMain->QDRdesign() == qdrd_mobile)
        return new TCtrlPagingTileChoiceScrollBox(this, parent, true, false, 1);
    return TCtrlProductSizeBase::onCreateScrollBox(parent);
}

void TCtrlProductSizeAlbum::onChoiceButtonListInit(std::vector<TCtrlPagingTileChoiceButton*>& list, QWidget* parent)
{
    auto album = WorkflowDataAlbum(fMain);
    for (TChoiceAlbumProduct* choice : album->getChoiceAlbumProductList()) {
        AlbumPhotographe2* book = choice->fAlbum;
        auto* tile = new TProductAlbumSizeButton(parent);
        tile->hide();
        tile->fMain = fMain;
        tile->setObjectName(QStringLiteral("ButtonAlbumSize_%1").arg(book->AlbumPhotographeId()));
        tile->fChoiceAlbumProduct = choice;
        tile->fId = book->AlbumPhotographeId();
        // A size tile is proportioned as a single page, the same view its paint handler asks for
        // with albumPreviewPage.
        tile->fX = book->LargeurPage();
        tile->fY = book->HauteurPage();
        tile->fDisplayOrder = book->PositionAffichage();
        tile->setText(fMain->albumFmtSizeLabel(book, plm_full_2_lines));
        tile->setSubText(book->NomAlbumPhotographe());
        // Decides the "from" wording of the price, by the same comparison descriptionText uses, so
        // the two texts on a tile agree.
        const bool variable = book->NombrePagesMini() < book->NombrePagesMaxi();
        tile->setDescription(
            TProductAlbumSizeButton::descriptionText(book->NombrePagesMini(), book->NombrePagesMaxi(), book->RectoVerso()));
        tile->setPriceTxt(TProductAlbumSizeButton::priceText(fMain, choice->fPrice, variable));
        list.push_back(tile);
    }
    // Stable, so books that compare equal keep the order in which the workflow data listed them.
    std::stable_sort(list.begin(), list.end(), &TCtrlPagingTileChoiceBase::Compare);
}

void TCtrlProductSizeAlbum::choiceButtonClick(TCtrlPagingTileChoiceButton* button)
{
    auto* tile = dynamic_cast<TProductAlbumSizeButton*>(button);
    if (tile == nullptr || tile->fChoiceAlbumProduct == nullptr)
        return;
    // A book with a description is only presented here; nothing is ordered yet. The popup gets the
    // step as a shared pointer, along with the price text the tile shows.
    if (!tile->fChoiceAlbumProduct->fAlbum->DescriptionAlbumPhotographe().isEmpty()) {
        TCtrlPopupProductInfo::Open(std::dynamic_pointer_cast<IProductInfoPopup>(shared_from_this()), tile,
                                    tile->getPriceTxt());
        return;
    }
    executeChoiceButtonClick(tile, false);
}

QString TCtrlProductSizeAlbum::choiceButtonTitle(TTileButton* button)
{
    auto* tile = dynamic_cast<TProductAlbumSizeButton*>(button);
    if (tile == nullptr || tile->fChoiceAlbumProduct == nullptr)
        return QString();
    const AlbumPhotographe2* book = tile->fChoiceAlbumProduct->fAlbum;
    QString title = fMain->albumFmtSizeLabel(book, plm_full);
    // The name goes on a second line, and only when there is one, so the title never ends in an
    // empty line.
    if (!book->NomAlbumPhotographe().isEmpty())
        title += QLatin1Char('\n') + book->NomAlbumPhotographe();
    return title;
}

QString TCtrlProductSizeAlbum::choiceButtonDescription(TTileButton* button)
{
    auto* tile = dynamic_cast<TProductAlbumSizeButton*>(button);
    if (tile == nullptr || tile->fChoiceAlbumProduct == nullptr)
        return QString();
    const AlbumPhotographe2* book = tile->fChoiceAlbumProduct->fAlbum;
    QString text = book->DescriptionAlbumPhotographe();
    // Empty details are skipped, so they leave no blank lines: a description with only a binding
    // type filled in gives two lines.
    for (const QString& more : {book->CouleurMatierePhotographe(), book->DescriptionReliurePhotographe(),
                                book->TypeReliurePhotographe()})
        if (!more.isEmpty())
            text += QLatin1Char('\n') + more;
    return text;
}

TTileButton* TCtrlProductSizeAlbum::choiceButtonPreview(TTileButton* button)
{
    auto* tile = dynamic_cast<TProductAlbumSizeButton*>(button);
    if (tile == nullptr)
        return nullptr;
    // Made without a parent, so the caller has to take ownership. It builds its own preview book
    // from the same choice and shares neither book nor bitmaps with the tile it copies.
    auto* preview = new TProductAlbumSizeButton();
    preview->fMain = fMain;
    preview->fChoiceAlbumProduct = tile->fChoiceAlbumProduct;
    preview->fDisplayOrder = tile->fDisplayOrder;
    preview->fId = tile->fId;
    preview->fX = tile->fX;
    preview->fY = tile->fY;
    preview->fHideLabel = true;
    // The copy is only for looking at: disabled and transparent to the mouse, it cannot start
    // another choice.
    preview->setEnabled(false);
    preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    return preview;
}

QSizeF TCtrlProductSizeAlbum::choiceButtonSizeRef(TTileButton* button)
{
    auto* tile = dynamic_cast<TProductAlbumSizeButton*>(button);
    // -1 by -1 is an invalid size, which lets the caller tell a foreign tile from a real one.
    return tile != nullptr ? QSizeF(tile->fX, tile->fY) : QSizeF(-1, -1);
}

void TCtrlProductSizeAlbum::executeChoiceButtonClick(TTileButton* button, bool)
{
    auto* tile = dynamic_cast<TProductAlbumSizeButton*>(button);
    if (tile == nullptr || tile->fChoiceAlbumProduct == nullptr)
        return;
    auto album = WorkflowDataAlbum(fMain);
    TAlbumProduct* current = album->getCurrentAlbumProduct();
    // With no book to lose there is nothing to ask, and the new one starts without pictures.
    if (current == nullptr) {
        commitBook(tile, {});
        return;
    }
    // Even for the same model: the customer may want a fresh book. Asked
    // once the product information popup that may have brought us here has
    // closed, so that its closing does not take the question with it.
    QPointer<TProductAlbumSizeButton> guardTile(tile);
    // The call runs later from the queue, when the step or the tile may be gone. Both are held
    // weakly, and if either is missing the question is not asked.
    std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
    fMain->GuiQueueAddCall([self, guardTile]() {
        auto step = std::dynamic_pointer_cast<TCtrlProductSizeAlbum>(self.lock());
        if (step && guardTile)
            step->askReplaceBook(guardTile);
    }, false);
}

void TCtrlProductSizeAlbum::askReplaceBook(TProductAlbumSizeButton* tile)
{
    QPointer<TProductAlbumSizeButton> guardTile(tile);
    // Held weakly again, since the customer may take any time to answer and the screen can be
    // rebuilt meanwhile.
    std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
    fMain->ConfirmYesNo(
        ltxtDoYouWantToDeleteTheCurrentBook.Text(),
        [self, guardTile]() {
            auto step = std::dynamic_pointer_cast<TCtrlProductSizeAlbum>(self.lock());
            if (!step || !guardTile)
                return;
            auto album = WorkflowDataAlbum(step->fMain);
            // Read again at the moment of the answer instead of being captured with the question,
            // so no pointer to a book is kept while the customer decides. If there is none by
            // then, the new book starts empty.
            TAlbumProduct* book = album->getCurrentAlbumProduct();
            QList<TOrderImageBase*> pictures;
            if (book != nullptr) {
                // Copied out before the deletion, because the list belongs to the book that is
                // about to go.
                for (TOrderImageBase* img : *book->ImgsAvailableList())
                    pictures << img;
                // The workflow data lets go of the book before the order deletes it, so it is
                // never left pointing at a deleted one.
                album->setCurrentAlbumProduct(nullptr);
                step->fMain->GetOrder()->AlbumProductDel(book, false);
            }
            step->commitBook(guardTile, pictures);
        },
        [self, guardTile]() {
            auto step = std::dynamic_pointer_cast<TCtrlProductSizeAlbum>(self.lock());
            if (!step || !guardTile)
                return;
            // The book stays in the order; a new one is started beside it.
            WorkflowDataAlbum(step->fMain)->setCurrentAlbumProduct(nullptr);
            step->commitBook(guardTile, {});
        });
}

void TCtrlProductSizeAlbum::commitBook(TProductAlbumSizeButton* tile, const QList<TOrderImageBase*>& pictures)
{
    auto album = WorkflowDataAlbum(fMain);
    TChoiceAlbumProduct* choice = tile->fChoiceAlbumProduct;
    TAlbumProduct* book = fMain->GetOrder()->AlbumProductAdd(choice->fAlbum, 1);
    // The book built later takes the page models and backgrounds of the
    // preview the customer saw; a preview that could not be made does not
    // stop the order of the book.
    try {
        // If the tile was never painted, its preview is built now. When there is none, the
        // remembered seed is left as it was.
        if (TAlbumProduct* preview = tile->AlbumPreview())
            album->SetRandomSeedMem(preview->RandomSeedMem());
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCtrlProductSizeAlbum.executeChoiceButtonClick"), &e);
    }
    // After a replacement these come from the book just deleted, so this counts on the pictures
    // outliving the book that used them.
    for (TOrderImageBase* img : pictures)
        book->ImageUsedAdd(img);
    // If several ranges are marked as default the last one wins, and with none marked the book
    // keeps what it was created with. The theme step can change it afterwards.
    for (const TChoiceBackgroundRange& range : choice->fChoiceBackgroundRangeList)
        if (range.fIsDefault)
            book->SetBackgroundRange(range.fBackgroundRange);
    // Set once the book is filled and before the move, because the theme step reads the current
    // book to list its ranges and to proportion its tiles.
    album->setCurrentAlbumProduct(book);
    fMain->orderChanged();
    fMain->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlAlbumTheme")), true);
}

// ---- type step --------------------------------------------------------------------

TCtrlTileChoiceAlbumTypes::TCtrlTileChoiceAlbumTypes(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlTileChoiceBase(mainFrame, tabItem)
{
    fGrid.buttonWidthMax = 520;
}

void TCtrlTileChoiceAlbumTypes::OnOpen(IMainFrame* mainFrame)
{
    TCtrlTileChoiceBase::OnOpen(mainFrame);
    setPageTitle(ltxtSomeDayBooksOrPremiumBooks.Text());
}

void TCtrlTileChoiceAlbumTypes::buildButtonList()
{
    // Either way the same size screen: the choice only tells the kinds apart.
    auto add = [this](const char* name, const TLangText& text, const TLangText& description) {
        TTileButton* tile = getNewTileButton(text.Text(), svgDocMountain());
        tile->setObjectName(QLatin1String(name));
        tile->setDescription(description.Text());
        // The slot captures only the step, so the name and texts passed by reference need not
        // outlive this call. With the step as context, the connection ends when the step does.
        connect(tile, &TFloatingButtonImage::clicked, this, [this] {
            fMain->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlProductSizeAlbum")), true);
        });
        fButtonList.push_back(tile);
        return tile;
    };
    ButtonAlbumTypes1Day = add("ButtonAlbumTypes1Day", ltxtSameDayPhotoBooks, ltxtMadeOnSiteForYourConvenience);
    ButtonAlbumTypesPremium =
        add("ButtonAlbumTypesPremium", ltxtPremiumPhotoBooks, ltxtOurHighestQualityBooksMadeBySpecialistPhoto);
    fGrid.buttonWidth = 400;
    fGrid.buttonHeight = 320;
}

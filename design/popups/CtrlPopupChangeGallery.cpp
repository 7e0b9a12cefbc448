/*
 * Builds the shared frame of the gallery popups on the background widget: group box, content
 * widget, optional header and a scroll box holding the gallery. The box and its content are made
 * only while missing, whereas header, scroll box and gallery are made at each OnOpen and given up
 * in OnClose. Subclasses plug in through title, buildHeader, createGallery and freeControls.
 */
#include "design/popups/CtrlPopupChangeGallery.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "platform/gui/StyleLookup.h"
#include "widgets/grid/KDguiListViewBase.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

TCtrlPopupChangeGallery::TCtrlPopupChangeGallery(IMainFrame* mainFrame, QWidget* hostPanel, const QString& name,
                                                 std::shared_ptr<void> keepAlive)
    : TCtrlPopupHard(mainFrame, hostPanel), fName(name), fKeepAlive(std::move(keepAlive))
{
    fOriginalWidth = kPreferredWidth;
    fOriginalHeight = kPreferredHeight;
}

TCtrlPopupChangeGallery::~TCtrlPopupChangeGallery()
{
    // The background may have taken the box with it as its child; the QPointer is then null and
    // the delete does nothing.
    delete fGroupBox.data();
}

void TCtrlPopupChangeGallery::OnOpen(IMainFrame* mainFrame)
{
    if (fbg && !fGroupBox) {
        auto* centre = qobject_cast<QGridLayout*>(fbg->layout());
        // A widget takes only one layout, so a grid is made only when there is none; with a layout
        // of another kind the box is left unplaced.
        if (centre == nullptr && fbg->layout() == nullptr)
            centre = new QGridLayout(fbg);
        fGroupBox = new QGroupBox(fbg);
        fGroupBox->setObjectName(QStringLiteral("GroupBoxPopUp") + fName);
        platform::setStyleLookup(fGroupBox, QStringLiteral("GroupBoxSimpleStyle"));
        const QSize room = fbg->size() - QSize(int(fMarginsWidth), int(fMarginsHeight));
        // A room of 360 x 500 gives a box of 360 x 300, and one 150 wide still gives 200.
        fGroupBox->setFixedSize(std::clamp(room.width(), 200, kPreferredWidth),
                                std::clamp(room.height(), 200, kPreferredHeight));
        auto* boxLayout = new QVBoxLayout(fGroupBox);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        fContent = new QWidget(fGroupBox);
        fContent->setObjectName(QStringLiteral("LayoutPopUp") + fName);
        auto* contentLayout = new QVBoxLayout(fContent);
        contentLayout->setContentsMargins(10, 60, 10, 10);
        contentLayout->setSpacing(6);
        boxLayout->addWidget(fContent);
        if (centre != nullptr)
            centre->addWidget(fGroupBox, 0, 0, Qt::AlignCenter);
    }
    TCtrlPopupHard::OnOpen(mainFrame);
    if (fGroupBox)
        fGroupBox->setTitle(title());
    auto* content = fContent ? qobject_cast<QVBoxLayout*>(fContent->layout()) : nullptr;
    // Without a background no box was built, so there is nothing to fill.
    if (content == nullptr)
        return;
    // The header goes in before the scroll box, which puts it above; the scroll box's stretch of 1
    // then takes the height left over.
    buildHeader(content);
    fScrollBox = new QScrollArea(fContent);
    fScrollBox->setObjectName(QStringLiteral("VertScrollBoxPresentationLayoutList") + fName);
    fScrollBox->setFrameShape(QFrame::NoFrame);
    fScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content->addWidget(fScrollBox, 1);
    fScrollBox->setWidgetResizable(true);
    fGallery = createGallery();
    if (fGallery)
        fScrollBox->setWidget(fGallery);
    OnPopupResize(nullptr);
}

void TCtrlPopupChangeGallery::OnClose()
{
    // The scroll box owns the gallery.
    delete fScrollBox.data();
    // Header widgets sit in fContent, not in the scroll box, so the delete above does not reach
    // them.
    freeControls();
    TCtrlPopupHard::OnClose();
}

void TCtrlPopupChangeGallery::closeQueued()
{
    // Held weakly, the popup may be gone before the call runs; IsOpened makes a second queued
    // close do nothing.
    std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
    fMain->GuiQueueAddCall(
        [self]() {
            if (auto popup = std::dynamic_pointer_cast<TCtrlPopupBase>(self.lock()); popup && popup->IsOpened())
                popup->Close();
        },
        false);
}

// Fills the caller's box and button pointers and returns the line unplaced, for the caller to add
// to its layout. clickName is kept as a bare pointer and read at each click, so it must outlive
// the button, as a string literal does.
QWidget* TCtrlPopupChangeGallery::buildBackgroundAllLine(const QString& lineName, QPointer<QCheckBox>& box,
                                                         QPointer<QPushButton>& button, const char* clickName,
                                                         std::function<void()> onPhoto)
{
    auto* lineWidget = new QWidget(fContent);
    lineWidget->setObjectName(lineName);
    auto* line = new QVBoxLayout(lineWidget);
    line->setContentsMargins(10, 0, 10, 4);
    line->setSpacing(6);
    box = new QCheckBox(ltxtApplyToAllPages.Text(), lineWidget);
    box->setObjectName(QStringLiteral("CheckBoxBackgroundAll"));
    box->setChecked(false);
    line->addWidget(box);
    button = new QPushButton(ltxtChooseAPhotoAsBackground.Text(), lineWidget);
    button->setObjectName(QStringLiteral("ButtonPhotoBackground"));
    platform::setStyleLookup(button, QStringLiteral("btnfloatinglow"));
    button->setFixedHeight(35);
    button->setCursor(Qt::PointingHandCursor);
    line->addWidget(button, 0, Qt::AlignLeft);
    connect(button.data(), &QPushButton::clicked, this,
            [clickName, onPhoto = std::move(onPhoto)] { guarded(clickName, onPhoto); });
    return lineWidget;
}

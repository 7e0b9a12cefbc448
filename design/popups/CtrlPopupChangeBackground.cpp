#include "design/popups/CtrlPopupChangeBackground.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "platform/gui/StyleLookup.h"

#include <QVBoxLayout>

TCtrlPopupChangeBackground::TCtrlPopupChangeBackground(IMainFrame* mainFrame, QWidget* hostPanel,
                                                       std::shared_ptr<IQDRguiCalendarBackgroundNotif> notif,
                                                       ICtrlPopupImageJumpNotifPtr jumpNotif)
    : TCtrlPopupChangeGallery(mainFrame, hostPanel, QStringLiteral("Background"), notif), fNotif(std::move(notif)),
      fJumpNotif(std::move(jumpNotif))
{
}

void TCtrlPopupChangeBackground::buildHeader(QVBoxLayout* content)
{
    fLayoutPresentationCheckBoxBackgroundAll = new QWidget(fContent);
    fLayoutPresentationCheckBoxBackgroundAll->setObjectName(QStringLiteral("LayoutPresentationCheckBoxBackgroundAll"));
    // The box and the button stand one under the other: side by side a
    // phone's width cut the button's text.
    auto* line = new QVBoxLayout(fLayoutPresentationCheckBoxBackgroundAll);
    line->setContentsMargins(10, 0, 10, 4);
    line->setSpacing(6);
    fCheckBoxBackgroundAll = new QCheckBox(ltxtApplyToAllPages.Text(), fLayoutPresentationCheckBoxBackgroundAll);
    fCheckBoxBackgroundAll->setObjectName(QStringLiteral("CheckBoxBackgroundAll"));
    fCheckBoxBackgroundAll->setChecked(false);
    line->addWidget(fCheckBoxBackgroundAll);
    fButtonPhotoBackground =
        new QPushButton(ltxtChooseAPhotoAsBackground.Text(), fLayoutPresentationCheckBoxBackgroundAll);
    fButtonPhotoBackground->setObjectName(QStringLiteral("ButtonPhotoBackground"));
    platform::setStyleLookup(fButtonPhotoBackground, QStringLiteral("btnfloatinglow"));
    fButtonPhotoBackground->setFixedHeight(35);
    fButtonPhotoBackground->setCursor(Qt::PointingHandCursor);
    line->addWidget(fButtonPhotoBackground, 0, Qt::AlignLeft);
    connect(fButtonPhotoBackground.data(), &QPushButton::clicked, this, [this] {
        guarded("TCtrlPopupChangeBackground.ButtonPhotoBackgroundClick", [this] { ButtonPhotoBackgroundClick(); });
    });
    content->addWidget(fLayoutPresentationCheckBoxBackgroundAll);
}

QWidget* TCtrlPopupChangeBackground::createGallery()
{
    auto* gallery = new TQDRguiCalendarBackground(this);
    gallery->setObjectName(QStringLiteral("CtrlBackground"));
    return gallery;
}

void TCtrlPopupChangeBackground::freeControls()
{
    delete fLayoutPresentationCheckBoxBackgroundAll.data();
}

void TCtrlPopupChangeBackground::onBgCalendarSelectedChanged(TQDRguiCalendarBackground* gallery,
                                                             TTemplateTervaloData* background)
{
    // The step applies the background now, reading this popup's check box
    // through the gallery; only then may the popup go.
    fNotif->onBgCalendarSelectedChanged(gallery, background);
    closeQueued();
}

bool TCtrlPopupChangeBackground::applyToAllPages(TQDRguiCalendarBackground*)
{
    return fCheckBoxBackgroundAll && fCheckBoxBackgroundAll->isChecked();
}

void TCtrlPopupChangeBackground::ButtonPhotoBackgroundClick()
{
    const TCtrlPopupImageJumpOp op =
        applyToAllPages(nullptr) ? cpijo_changeBackgroundAllPages : cpijo_changeBackgroundThisPage;
    IMainFrame* main = fMain;
    ICtrlPopupImageJumpNotifPtr jumpNotif = fJumpNotif;
    main->GuiQueueAddCall(
        [main, jumpNotif, op]() {
            auto* host = qobject_cast<QWidget*>(main->GetFieldValueByName(QStringLiteral("PanelPopupImageJump")));
            if (!host || !jumpNotif)
                return;
            main->popupAdd(ctrlCreate<TCtrlPopupImageJump>(main, op, jumpNotif, host));
        },
        false);
    Close();
}

QString TCtrlPopupChangeBackground::title() const
{
    return ltxtChooseABackground.Text();
}

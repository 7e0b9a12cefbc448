/*
 * Ties a popup to its background panel: opening shows and raises the panel, closing hides it, and
 * a click on a clickable panel goes to PanelClick. Opening also sets the keyboard focus and adapts
 * the margins of a simple-styled group box to the mobile or desktop design. On a resize the box is
 * fitted into the room the panel leaves. The panel is held by a QPointer, so the later steps do
 * nothing once it is gone.
 */
#include "shell/controllers/CtrlPopupHard.h"

#include "foundation/core/Guard.h"
#include "platform/gui/ClickablePanel.h"
#include "platform/gui/StyleLookup.h"

#include <QApplication>
#include <QGroupBox>
#include <QLayout>

#include <stdexcept>

TCtrlPopupHard::TCtrlPopupHard(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl)
    : TCtrlPopupBase(mainFrame, backgroundPanel), fbg(backgroundPanel), fnewFocus(focusControl)
{
    fpopupRequiredLevel = mainFrame->calcPopupLevel(backgroundPanel);
    if (fpopupRequiredLevel < 0)
        throw std::runtime_error("TCtrlPopupHard.Create: bg panel must be a direct child of TMainNavi");
    if (auto* clickable = qobject_cast<platform::TClickablePanel*>(backgroundPanel))
        fPanelClick = connect(clickable, &platform::TClickablePanel::clicked, this, [this](QWidget* sender) {
            guarded("TCtrlPopupHard.PanelClick", [&]() {
                // The popup may be released by its own close: hold it meanwhile.
                std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
                PanelClick(sender);
            });
        });
}

TCtrlPopupHard::~TCtrlPopupHard()
{
    // Cut here, before the base destructors run, so that no click reaches a partly destroyed
    // popup.
    disconnect(fPanelClick);
}

void TCtrlPopupHard::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupBase::OnOpen(mainFrame);
    if (fbg) {
        fbg->show();
        fbg->raise();
    }
    // Without a focus control the focus is still taken away, or typing would go on into the field
    // below the popup.
    if (fnewFocus)
        fnewFocus->setFocus();
    else if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QGroupBox* box = getGroupBox();
    QWidget* container = getGroupBoxContainer();
    if (box == nullptr || container == nullptr)
        return;
    const QString style = platform::styleLookup(box).toLower();
    if (style != QLatin1String("groupboxsimplemobilestyle") && style != QLatin1String("groupboxsimplestyle"))
        return;
    const bool mobile = fMain != nullptr && fMain->QDRdesign() == qdrd_mobile;
    QMargins boxMargins = box->contentsMargins();
    // The top margins of box and container are fixed values, not added to the old ones, so opening
    // again gives the same result. Both container values are above zero, which
    // getGroupBoxContainer needs to find the container next time.
    boxMargins.setTop(mobile ? 50 : 120);
    box->setContentsMargins(boxMargins);
    platform::setStyleLookup(box, mobile ? QStringLiteral("groupboxsimplemobilestyle") : QStringLiteral("groupboxsimplestyle"));
    QMargins inner = container->layout()->contentsMargins();
    inner.setTop(mobile ? 40 : 120);
    container->layout()->setContentsMargins(inner);
}

void TCtrlPopupHard::OnClose()
{
    TCtrlPopupBase::OnClose();
    if (fbg)
        fbg->hide();
}

void TCtrlPopupHard::OnPopupResize(QWidget* mainWindow)
{
    QGroupBox* box = getGroupBox();
    if (box == nullptr || !fbg)
        return;
    // The design size is preset, so the box is measured only if a derived popup has set
    // fOriginalWidth to zero.
    if (fOriginalWidth == 0) {
        fOriginalWidth = box->width();
        fOriginalHeight = box->height();
    }
    const float w = fbg->width() - fMarginsWidth;
    const float h = fbg->height() - fMarginsHeight;
    // With the default margins a 600 x 500 panel leaves 560 x 420; 560 is below 654, so the box
    // takes 560 x 420. When the panel grows to 1000 x 800 there is room for 960 x 720, and the box
    // returns to 654 x 434. A panel smaller than its margins gives size 0, not a negative one.
    if (box->width() > w || box->height() > h || w < fOriginalWidth || h < fOriginalHeight)
        box->setFixedSize(int(std::max(0.0f, w)), int(std::max(0.0f, h)));
    else if (fOriginalWidth != 0 && w > fOriginalWidth && h > fOriginalHeight)
        box->setFixedSize(int(fOriginalWidth), int(fOriginalHeight));
}

QGroupBox* TCtrlPopupHard::getGroupBox()
{
    if (!fbg)
        return nullptr;
    platform::repolish(fbg);
    return fbg->findChild<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
}

QWidget* TCtrlPopupHard::getGroupBoxContainer()
{
    QGroupBox* box = getGroupBox();
    if (box == nullptr)
        return nullptr;
    const QList<QWidget*> children = box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        if (!child->objectName().isEmpty() && child->layout() != nullptr && child->layout()->contentsMargins().top() > 0)
            return child;
    return nullptr;
}

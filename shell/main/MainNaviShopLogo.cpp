// What the window does once the shop's common part is there: the shop's logo
// in the top bar, the shop's kiosk settings, whether the shop can take
// orders, the privacy policy accepted once per change, and the shop's
// messages to the customer.
#include "shell/main/MainNavi.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/serializer/XSDateTime.h"
#include "foundation/settings/Config.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/ServiceRecords.h"
#include "interfaces/service/VXTLabService.h"
#include "service/catalog/ShopCommonInfo.h"
#include "service/catalog/ShopInfo.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/navigation/WorkflowTable.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

// A missing date is written as "nil", so a trace line can take a date pointer without testing it
// first.
QString serviceDateText(const TXSDateTime* date)
{
    return date != nullptr ? date->NativeToXS() : QStringLiteral("nil");
}

// Paints the logo into its layout.
class TLogoPaintFilter : public QObject {
public:
    // The window is the filter's Qt parent and so owns it: the filter is freed with the window,
    // and fMain needs no check of its own.
    explicit TLogoPaintFilter(TMainNavi* main) : QObject(main), fMain(main) {}

    // Returning true for a paint event ends it here, so the widget's own painting does not run
    // over the logo. Other events go on to the widget untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            QPainter painter(widget);
            // The whole widget rectangle is passed, not the part to repaint: the logo is scaled
            // and centred from it, and a partial repaint must give the same picture.
            fMain->OnPaintPhotographerLogo(painter, QRectF(widget->rect()));
            return true;
        }
        return false;
    }

private:
    TMainNavi* fMain;
};

} // namespace

void TMainNavi::onCommonInfoLoaded()
{
    // The logo comes first because it does not depend on whether the shop takes orders. The policy
    // comes last, and only if checkPhotographer agrees: nobody is asked to accept the policy of a
    // shop that cannot serve them.
    photographerLogoUpdate();
    if (const Consommateur2* customer = GetWebSvcConsumerFull(); customer != nullptr && fCfg != nullptr) {
        fCfg->SetKioskReceiptCopyNumber(customer->KioskQtyReceipts());
        fCfg->SetKioskTurnOverTimer(customer->KioskDelayReset());
    }
    if (checkPhotographer())
        privacyPolicyCheck();
}

// The answer is immediate, while the warning that explains a refusal is queued and appears later.
// A missing shop record also gives false, but without any message.
bool TMainNavi::checkPhotographer()
{
    const Photographe2* shop = GetWebSvcPhotographer();
    if (shop == nullptr)
        return false;
    const QString shopName = WebSvcPhotographerName();
    const PhotographerStatus status = shop->AccountStatus();
    // An explicit status wins over the older flag: CompteActif counts only when the status is
    // novalue. So enabled passes even with CompteActif false, and locked passes only in connection
    // mode 21.
    const bool takesOrders = status == PhotographerStatus::enabled
                             || (status == PhotographerStatus::novalue && shop->CompteActif())
                             || (status == PhotographerStatus::locked && KDConnectionMode() == 21);
    if (!takesOrders) {
        GuiQueueAddCall(
            [this, shopName]() {
                popupNoneCheck();
                ShowWarning(ltxtCurrentlyThisShopCannotTakeAnyInternetOrder.Text({shopName}));
            },
            false);
        return false;
    }
    const Consommateur2* customer = GetWebSvcConsumerFull();
    // The online payment mode matters only to customers on the EurosCB tariff; for others an
    // unknown or empty mode does not block the shop.
    if (customer != nullptr && customer->TypeTarif() == ServiceEnums::Tarif_TypeTarif::EurosCB) {
        const QString paymentMode = shop->TypeOnlinePaymentMode();
        // Without a fPaymentModeSupported callback, a mode that is not empty is accepted as it is.
        const bool supported = fPaymentModeSupported ? fPaymentModeSupported(paymentMode) : !paymentMode.isEmpty();
        if (!supported) {
            const QString text = paymentMode.isEmpty() ? ltxtWebPaymentModeInvalid.Text({shopName})
                                                       : ltxtWebPaymentModeNotSupported.Text({shopName, paymentMode});
            // The text is built before queuing and captured by value, so it still names the shop
            // and mode that were tested, whatever is loaded when the call runs.
            GuiQueueAddCall(
                [this, text]() {
                    popupNoneCheck();
                    ShowWarning(text);
                },
                false);
            return false;
        }
    }
    return true;
}

void TMainNavi::showPhotographerMessage(const QString& message, bool checkPopups)
{
    // With checkPopups set, the message is dropped in the kiosk design and otherwise shown only
    // after the popup check. With it false, it is shown in every design and skips that check.
    if (checkPopups && fDesign == qdrd_kiosk)
        return;
    const QString text = ltxtMessageFrom.Text({WebSvcPhotographerName(), message});
    GuiQueueAddCall(
        [this, text, checkPopups]() {
            if (checkPopups)
                popupNoneCheck();
            ShowInfo(text);
        },
        false);
}

// ---- privacy policy ------------------------------------------------------------

void TMainNavi::privacyPolicyCheck()
{
    if (GetLaunchMode() != TLaunchMode::Normal || IsKiosk() || !IsOnline())
        return;
    QDRconsumer2* boot = GetWebSvcConsumerBoot();
    if (boot == nullptr || boot->PrivacyPolicyUrl().isEmpty() || boot->PrivacyPolicyModifDate() == nullptr)
        return;
    const TXSDateTime* changed = boot->PrivacyPolicyModifDate();
    // Only calendar days are compared. An acceptance at 08:00 and a change at 17:00 on the same
    // day count as equal and nothing is asked; a missing acceptance or another day, earlier or
    // later, leads to the question.
    const TXSDateTime* accepted = boot->PrivacyPolicyConsumerDate();
    if (accepted == nullptr) {
        debugTrace(QStringLiteral("TMainNavi.privacyPolicyCheck: to update (user: nil) <> (svc: %s)"), {serviceDateText(changed)});
    } else if (accepted->AsDateTime().date() == changed->AsDateTime().date()) {
        debugTrace(QStringLiteral("TMainNavi.privacyPolicyCheck: no change (user: %s) = (svc: %s)"),
                   {serviceDateText(accepted), serviceDateText(changed)});
        // The policy is already accepted here, but the shop record may still hold an old address.
        // It is aligned with the boot record without asking the customer again.
        Photographe2* shop = GetWebSvcPhotographer();
        if (shop != nullptr && shop->PolitiqueConfidentialiteUrl() != boot->PrivacyPolicyUrl()) {
            debugTrace(QStringLiteral("TMainNavi.privacyPolicyCheck: url corrected (old: %s) <> (new: %s)"),
                       {shop->PolitiqueConfidentialiteUrl(), boot->PrivacyPolicyUrl()});
            shop->SetPolitiqueConfidentialiteUrl(boot->PrivacyPolicyUrl());
            privacyPolicyCommonSave();
        }
        return;
    } else {
        debugTrace(QStringLiteral("TMainNavi.privacyPolicyCheck: to update (user: %s) <> (svc: %s)"),
                   {serviceDateText(accepted), serviceDateText(changed)});
    }

    GuiQueueAddCall(
        [this]() {
            popupNoneCheck();
            // The records are fetched again because this runs later from the queue: the pointers
            // read before queuing may no longer be valid, or may be gone after a disconnection.
            QDRconsumer2* boot = GetWebSvcConsumerBoot();
            Photographe2* shop = GetWebSvcPhotographer();
            if (boot == nullptr || shop == nullptr)
                return;
            if (shop->PolitiqueConfidentialiteUrl() != boot->PrivacyPolicyUrl()) {
                debugTrace(QStringLiteral("TMainNavi.privacyPolicyCheck: url changed (old: %s) <> (new: %s)"),
                           {shop->PolitiqueConfidentialiteUrl(), boot->PrivacyPolicyUrl()});
                // The address is set before any popup opens, since the popup factory receives the
                // shop record and not the boot record.
                shop->SetPolitiqueConfidentialiteUrl(boot->PrivacyPolicyUrl());
                privacyPolicyCommonSave();
            }
            const TThreadProc accept = [this]() { privacyPolicyAccepted(); };
            const TThreadProc refuse = [this]() { privacyPolicyRefused(); };
            if (fPrivacyPolicyPopupFactory) {
                fPrivacyPolicyPopupFactory(*this, shop, accept, refuse);
                return;
            }
            // Agree is the box's primary answer; closing it otherwise refuses.
            messageDlgCusto(QStringLiteral("msgbox_question"), ltxtPrivacyPolicy2.Text(),
                            ltxtIfYouHaveReadAndAgreeThePrivacy.Text() + QStringLiteral("\n\n") + boot->PrivacyPolicyUrl(),
                            ltxtDisagree.Text(), refuse, ltxtAgree.Text(), accept, false, refuse);
        },
        false);
}

// The shop record sits in the common part: the corrected address is kept in
// its cache file.
void TMainNavi::privacyPolicyCommonSave()
{
    // The local shared pointer keeps the shop information alive until the save has ended.
    std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
    if (!root || !root->CommonLoaded() || fCfg == nullptr)
        return;
    root->Common()->SetDirty();
    try {
        root->Common()->Save(fCfg);
    } catch (const std::exception& e) {
        // A failed save is only traced. The record in memory keeps the new address, and the policy
        // question that follows still opens.
        errorTrace(QStringLiteral("TMainNavi.privacyPolicyCheck: shop information not saved"), &e);
    }
}

void TMainNavi::privacyPolicyAccepted()
{
    debugTrace(QStringLiteral("TMainNavi.privacyPolicyAccepted: starting"));
    QDRconsumer2* boot = GetWebSvcConsumerBoot();
    if (boot == nullptr || boot->PrivacyPolicyModifDate() == nullptr)
        return;
    const int customerId = boot->Id();
    // The task keeps its own copy: the catalogue may change meanwhile.
    auto changed = std::make_shared<TXSDateTime>();
    // The date sent is that of the policy change, not the moment of the click, because
    // privacyPolicyCheck compares the two days. For a policy changed on a Monday and accepted on
    // Thursday, Monday is sent.
    changed->XSToNative(boot->PrivacyPolicyModifDate()->NativeToXS());
    WebSvcAddCall([customerId, changed]() {
        // The task captures no window pointer. It reaches the service through the queue that runs
        // it, which must itself implement IMainFrame; run anywhere else, it throws.
        IMainFrame* facade = TThreadTaskQueueWithoutThread::Current() != nullptr
                                 ? dynamic_cast<IMainFrame*>(TThreadTaskQueueWithoutThread::Current())
                                 : nullptr;
        if (facade == nullptr)
            throw EappBase(QStringLiteral("TMainNavi.privacyPolicyAccepted: no web service queue"));
        const bool done = facade->GetWebSvcVXT()->ModifyConsumerPrivacyPolicyDate(facade->GetWebSvcAsker(), customerId,
                                                                                   changed.get());
        if (done)
            debugTrace(QStringLiteral("TMainNavi.privacyPolicyAccepted: done (svc: %s)"), {changed->NativeToXS()});
        else
            errorTrace(QStringLiteral("TMainNavi.privacyPolicyAccepted: error (svc: %s)"), {changed->NativeToXS()});
    });
}

// Refusing the policy ends the connection: the customer is back on the
// connection step.
void TMainNavi::privacyPolicyRefused()
{
    debugTrace(QStringLiteral("TMainNavi.privacyPolicyRefused: called"));
    onCtrlDisconnected();
    if (const TWorkflowStep connec = TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")))
        goWorkflowStep(connec, false);
}

// ---- logo --------------------------------------------------------------------------

bool TMainNavi::HasPhotographerLogo()
{
    if (fCfg == nullptr)
        return false;
    std::shared_ptr<TShopInfo> root = GetWebSvcShopInfo();
    if (!root)
        return false;
    // Once the common part is loaded, an empty MD5 means no logo, even if a file is still on disk.
    // Before that, the file alone decides, so a logo kept from earlier can already show.
    if (root->CommonLoaded() && root->Common()->PhotographerLogoMD5().isEmpty())
        return false;
    return QFileInfo::exists(fCfg->CalcLogoPath());
}

void TMainNavi::photographerLogoUpdate()
{
    // A new logo file is read again at the next paint.
    fPhotographerLogoPainted = QImage();
    updateTopBarInfo();
    // The pointer stays null until topBarLogoApply has found the widget. One already visible needs
    // an explicit repaint, as a changed file alone triggers none.
    if (fTopBarLayoutLogo != nullptr && fTopBarLayoutLogo->isVisible())
        fTopBarLayoutLogo->update();
}

void TMainNavi::OnPaintPhotographerLogo(QPainter& painter, const QRectF& rect)
{
    // Painting runs inside a Qt event handler, which exceptions must not leave, so they are traced
    // here.
    try {
        const QSize box(int(std::lround(rect.width())), int(std::lround(rect.height())));
        // Scaling with the aspect ratio kept fills one side of the box, so one matching side is
        // enough to reuse the image. A 400x100 logo in a 200x60 box becomes 200x50 and is kept; in
        // a 300x60 box neither side matches, and it is read again and scaled to 240x60.
        if (fPhotographerLogoPainted.isNull() || (fPhotographerLogoPainted.width() != box.width()
                                                  && fPhotographerLogoPainted.height() != box.height())) {
            QImageReader reader(fCfg != nullptr ? fCfg->CalcLogoPath() : QString());
            // Applies the orientation stored in the picture's metadata, which the reader ignores
            // by default.
            reader.setAutoTransform(true);
            QImage image = reader.read();
            // The kept image stays as it was, so an unreadable file is tried again at the next
            // paint.
            if (image.isNull())
                return;
            fPhotographerLogoPainted = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setOpacity(1.0);
        // The logo is aligned left and centred in height: 50 pixels in a box of 60 start 5 below
        // the top.
        const qreal y = rect.top() + (rect.height() - fPhotographerLogoPainted.height()) / 2;
        painter.drawImage(QPointF(rect.left(), y), fPhotographerLogoPainted);
        painter.restore();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TMainNavi.OnPaintPhotographerLogo"), &e);
    }
}

// The logo or the application's name at the left of the top bar (desktop
// designs, no screen title shown).
void TMainNavi::topBarLogoApply(bool titleShown)
{
    if (fTopBarLayoutLogo == nullptr) {
        fTopBarLayoutLogo = findChild<QWidget*>(QStringLiteral("layoutlogo"));
        if (fTopBarLayoutLogo == nullptr)
            return;
        // Installed only when the widget is first found; doing it at each call would pile up
        // filters.
        fTopBarLayoutLogo->installEventFilter(new TLogoPaintFilter(this));
    }
    auto* app1 = findChild<QLabel*>(QStringLiteral("textapp1"));
    // HasPhotographerLogo comes last because it looks at the disk, which a shown title or the
    // mobile design makes needless.
    const bool logo = !titleShown && fDesign != qdrd_mobile && HasPhotographerLogo();
    fTopBarLayoutLogo->setVisible(logo);
    // The label's parent is switched, so whatever shares that container goes with it. It shows
    // only when neither title nor logo does, which includes the mobile design without a title.
    if (app1 != nullptr)
        app1->parentWidget()->setVisible(!titleShown && !logo);
}

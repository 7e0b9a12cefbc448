/*
 * Lets a customer walk through a product workflow whose screens have no content yet. The work is
 * in TCtrlStepEmpty::OnOpen: after the base class has opened the step, it queues a call that hands
 * the step to setWorkflowStepNextMax. The classes in emptystep add their own meta object and
 * inherit everything else. workflowStepClassOf takes that meta object as the step's identity, and
 * workflowStepShortName cuts the namespace off to get the name the step table uses. A class here
 * must therefore be spelled exactly like the ctrlClass of its row.
 */
#pragma once
// The empty step controllers: every step of the step table has a controller
// class of its own name from the start, so that the table, the breadcrumb and
// the moves work before the step's real screen exists. A step's real
// controller replaces its empty one in TWorkflowStepClasses.

#include "shell/controllers/CtrlScreenBase.h"

// A step that shows its tab item and lets the customer go on to the next
// step (nothing on it to choose), so that the steps behind it can be reached.
class TCtrlStepEmpty : public TCtrlStepBase {
    Q_OBJECT
public:
    using TCtrlStepBase::TCtrlStepBase;
    // Opens the step as the base class does, then queues the release of the next step. Nothing is
    // queued when fMain is null after the base call. The classes in emptystep inherit this method
    // unchanged, so a change here reaches all of them.
    void OnOpen(IMainFrame* mainFrame) override
    {
        TCtrlStepBase::OnOpen(mainFrame);
        if (!fMain)
            return;
        // Once the step is current: the limit only ever moves forward here.
        IMainFrame* main = fMain;
        // metaObject() is virtual, so this is the meta object of the concrete step, such as
        // TCtrlConnec, although the code stands in the shared base class. Meta objects are static
        // data, so the pointer stays valid in the queued call.
        const QMetaObject* step = metaObject();
        // The lambda holds the main frame and the meta object, not this. The queued call touches
        // no member of the controller, so the controller need not live until it runs; the main
        // frame must.
        main->GuiQueueAddCall(
            [main, step] {
                // Both tests are made when the queued call runs, not when it is queued. If another
                // step has become current in the meantime, WorkflowStep() differs and the limit
                // stays as it is. It also stays when hasActionNextClick() is true.
                if (main->WorkflowStep() == step && !main->hasActionNextClick())
                    main->setWorkflowStepNextMax(step);
            },
            false);
    }
};

namespace emptystep {

// Q_OBJECT cannot be left out of these classes. Without it the meta object would be that of
// TCtrlStepEmpty, the short name would be "TCtrlStepEmpty", and a lookup of "TCtrlConnec" would
// throw. moc does not accept Q_OBJECT in a class template, so each step is written out as a class.
class TCtrlConnec : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlTileChoiceHomeProducts : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

// Several table rows name this class as their parentClass, so renaming it means changing those
// rows as well as its own.
class TCtrlTileChoiceSourceMedia : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlTileChoiceSourcePhone : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlMediaGuidanceAppInstall : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlMediaGuidanceWifiConnection : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlMediaGuidanceAppSend : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlMediaGuidanceAirPrintSend : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlMediaGuidanceUsbPhone : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

// A side step of TCtrlTileChoiceSourcePhone; TCtrlMediaGuidanceBluetoothPhoneUnknown is a separate
// step directly under TCtrlTileChoiceSourceMedia.
class TCtrlMediaGuidanceBluetooth : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlMediaGuidanceUsb : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlMediaGuidanceCameraCard : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlMediaGuidanceDisc : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlSocialLogin : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlMediaGuidanceBluetoothPhoneUnknown : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlProductChoicePrintGroup : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlProductChoicePrintSurface : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlProductSizePrint : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlProductChoicePrintFinish : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlProductChoicePrintBorder : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlProductChoicePrintFront : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlTileChoiceCalendarTypes : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlProductSizeCalendar : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlStartDate : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlProductChoiceCardGroups : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlProductSizeCard : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlCardBackground : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlTileChoiceAlbumTypes : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlProductSizeAlbum : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlAlbumTheme : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlAlbumFramesPerPage : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlSelectImageCommon : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlSelectImagePrint : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlTileChoiceChangeViewPrint : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlOverviewCalendar : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlDesignCalendar : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlDesignCard : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlAlbumPagesCount : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlOverviewAlbum : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlDesignAlbum : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlPrintCropCheck : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlTileChoiceAddMedia : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlShoppingCart : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

// Its table row starts with visible false, as do those of TCtrlOrderTransfert, TCtrlOnlinePayment
// and TCtrlOrderInfosAskExpress.
class TCtrlDeliveryInformations : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlCustomerDetails : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlOrderTransfert : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlOnlinePayment : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlOrderInfosAskExpress : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlOrderRecap : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

class TCtrlImgSend : public TCtrlStepEmpty {
    Q_OBJECT
public:
    using TCtrlStepEmpty::TCtrlStepEmpty;
};

} // namespace emptystep

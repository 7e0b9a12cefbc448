#include "steps/StepsScreens.h"

#include "shell/navigation/WorkflowTable.h"
#include "steps/calendar/CtrlProductSizeCalendar.h"
#include "steps/calendar/CtrlStartDate.h"
#include "steps/calendar/CtrlTileChoiceCalendarTypes.h"
#include "steps/card/CtrlCardBackground.h"
#include "steps/card/CtrlProductChoiceCardGroups.h"
#include "steps/card/CtrlProductSizeCard.h"
#include "steps/home/CtrlTileChoiceHomeProducts.h"
#include "steps/media/CtrlMediaGuidance.h"
#include "steps/media/CtrlTileChoiceSourceMedia.h"
#include "steps/overview/CtrlOverview.h"
#include "steps/photobook/CtrlAlbumFramesPerPage.h"
#include "steps/photobook/CtrlAlbumPagesCount.h"
#include "steps/photobook/CtrlAlbumTheme.h"
#include "steps/photobook/CtrlProductSizeAlbum.h"
#include "steps/print/CtrlProductChoicePrint.h"
#include "steps/print/CtrlProductChoicePrintBorder.h"
#include "steps/print/CtrlProductChoicePrintFront.h"
#include "steps/print/CtrlProductSizePrint.h"
#include "steps/print/CtrlTileChoiceChangeView.h"
#include "steps/print/CtrlOrderInfosAskExpress.h"
#include "steps/print/CtrlPrintCropCheck.h"
#include "steps/select/CtrlSelectImageCommon.h"
#include "steps/select/CtrlSelectImagePrint.h"

void StepsScreensRegister()
{
    TWorkflowStepClasses::Register<TCtrlTileChoiceHomeProducts>();
    // The print road: group, surface, size, finish, border, date imprint, view change.
    TWorkflowStepClasses::Register<TCtrlProductChoicePrintGroup>();
    TWorkflowStepClasses::Register<TCtrlProductChoicePrintSurface>();
    TWorkflowStepClasses::Register<TCtrlProductSizePrint>();
    TWorkflowStepClasses::Register<TCtrlProductChoicePrintFinish>();
    TWorkflowStepClasses::Register<TCtrlProductChoicePrintBorder>();
    TWorkflowStepClasses::Register<TCtrlProductChoicePrintFront>();
    TWorkflowStepClasses::Register<TCtrlTileChoiceChangeViewPrint>();
    // Where the pictures come from (kiosk design) and the media guidance
    // screens; the mobile design browses the demo pictures instead.
    TWorkflowStepClasses::Register<TCtrlTileChoiceSourceMedia>();
    TWorkflowStepClasses::Register<TCtrlTileChoiceSourcePhone>();
    TWorkflowStepClasses::Register<TCtrlMediaGuidanceUsb>();
    TWorkflowStepClasses::Register<TCtrlMediaGuidanceCameraCard>();
    TWorkflowStepClasses::Register<TCtrlMediaGuidanceDisc>();
    TWorkflowStepClasses::Register<TCtrlMediaGuidanceUsbPhone>();
    TWorkflowStepClasses::Register<TCtrlMediaGuidanceBluetooth>();
    TWorkflowStepClasses::Register<TCtrlMediaGuidanceBluetoothPhoneUnknown>();
    TWorkflowStepClasses::RegisterMobileImageBrowse(&TCtrlTileChoiceSourceMedia::StartMobileImageBrowse);
    // The calendar road: kind, size, start month, and the overview.
    TWorkflowStepClasses::Register<TCtrlTileChoiceCalendarTypes>();
    TWorkflowStepClasses::Register<TCtrlProductSizeCalendar>();
    TWorkflowStepClasses::Register<TCtrlStartDate>();
    // The card and designer-print roads: theme, format, design.
    TWorkflowStepClasses::Register<TCtrlProductChoiceCardGroups>();
    TWorkflowStepClasses::Register<TCtrlProductSizeCard>();
    TWorkflowStepClasses::Register<TCtrlCardBackground>();
    // The calendar road's overview.
    TWorkflowStepClasses::Register<TCtrlOverviewCalendar>();
    // Choosing the pictures: prints, and every other product.
    TWorkflowStepClasses::Register<TCtrlSelectImagePrint>();
    TWorkflowStepClasses::Register<TCtrlSelectImageCommon>();
    // The end of the print road before the cart: the crop check, the express question.
    TWorkflowStepClasses::Register<TCtrlPrintCropCheck>();
    TWorkflowStepClasses::Register<TCtrlOrderInfosAskExpress>();
    // The photo-book choices before the pictures: type, size, theme, photos
    // per page, and the page count after the pictures.
    TWorkflowStepClasses::Register<TCtrlTileChoiceAlbumTypes>();
    TWorkflowStepClasses::Register<TCtrlProductSizeAlbum>();
    TWorkflowStepClasses::Register<TCtrlAlbumTheme>();
    TWorkflowStepClasses::Register<TCtrlAlbumFramesPerPage>();
    TWorkflowStepClasses::Register<TCtrlAlbumPagesCount>();
}

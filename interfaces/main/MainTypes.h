#pragma once
// Enumerations that the main frame interface speaks and that subsystems below
// the shell need to name. Values are in the order the program stores and
// compares them.

// The use mode, Bluetooth mode and launch mode are the settings' own.
#include "foundation/settings/Config.h"

#include <QtGlobal>

#include <utility>
#include <vector>

// The product workflow in progress.
enum TWorkflowType {
    TWorkflowNone,
    TWorkflowPrint,
    TWorkflowCard,
    TWorkflowDesignerPrint,
    TWorkflowCalendarMonthly,
    TWorkflowCalendarAnnual,
    TWorkflowAlbum,
    TWorkflowGift
};

// Main events; observers register per event.
enum TMainObservedEvent {
    moe_language,
    moe_devices,
    moe_thumbnailsSize,
    moe_templateTervaloInfoLoaded,
    moe_observedStart,
    moe_observedEnd,
    moe_cartEmptiedOrReloaded,
    moe_imagesLoading,
    moe_imagesWorking,
    moe_QDRdesign,
    moe_orderChanged,
    moe_debugMode,
    moe_frontPrint,
    moe_productVisibility,
    moe_actionVisibility
};

// The screen design that follows from the use mode.
enum TQDRdesign { qdrd_noop, qdrd_home, qdrd_kiosk, qdrd_mobile };

// Product families and their visibility on the home screen.
enum TProductVisibilityType { pvt_common, pvt_print, pvt_card, pvt_photoprod, pvt_calendar, pvt_book, pvt_all };
enum TProductVisibilityMode { pvm_hidden, pvm_loading, pvm_visible, pvm_error };
// Several families' modes set at once, in this order.
using TProductVisibilities = std::vector<std::pair<TProductVisibilityType, TProductVisibilityMode>>;

// Length of a product's size label.
enum TProductLabelMode { plm_short, plm_std, plm_full, plm_full_2_lines };

// How a picture may be sent to the lab: rendered, as it is, or as it is in JPEG.
enum TImgRawMode { irm_noop, irm_rawKeepFmt, irm_rawAsJpeg };

// Sizes a cached bitmap can be asked in.
enum TOrderBitmapMode { obm_sizeMax, obm_sizeMaxNoRender, obm_sizeMaxNoRotate, obm_sizeMinForCrop, obm_sizeMaxNoCrop };

// Connection mode byte: 10 personal online, 11 personal offline, 20 kiosk over
// the internet, 21 kiosk local, 22 kiosk offline.
using KDConnectionModeValue = quint8;

#pragma once
// Snap guides for frames moved, resized or rotated on a designed page. One
// target serves one page canvas or both canvases of a double page. It looks
// for the edges and middle lines of the other frames (the facing page's as
// their mirror images) and of the page, corrects the frame when snapping is
// on, paints guide lines, the aligned frames and the design-margin band, and
// fades everything out over one second once the gesture ends. Geometry is in
// millimetres of the page (origin top-left, y downwards); painting in pixels.
// Main thread only.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QTimer>

#include <memory>
#include <vector>

class QPainter;
class TCustomizedFrame;
class TCustomizedPageBase;
class IKDguiMagnetTarget;

enum class TKDguiMagnetTargetMode { TargetNone, TargetOk, TargetAligned, TargetAlignedMiddle };

// The zone of a frame that a gesture started on; the eight handles resize,
// every other zone moves.
enum class TPointClickLocation {
    TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight,
    Border, Inner, None, Rotate, Delete, Foreground, DragOver, PopupEdit, FrameSwap
};

struct TPointClickInfo {
    TCustomizedFrame* frame = nullptr;
    TPointClickLocation loc = TPointClickLocation::None;
};

using TMagnetFrameList = std::vector<TCustomizedFrame*>; // null stands for the page itself

// A page canvas as the target sees it.
class IKDguiMagnetTargetNotif {
public:
    virtual ~IKDguiMagnetTargetNotif() = default;
    virtual void InvalidateMagnetTarget(IKDguiMagnetTarget* target) = 0;
    // The frames of the page shown, in paint order; empty without a page.
    virtual TMagnetFrameList GetMagnetTargetFrames(IKDguiMagnetTarget* target) = 0;
    virtual TCustomizedPageBase* GetMagnetTargetPage(IKDguiMagnetTarget* target) = 0;
    // Applies the snap correction (mm) to the frame of info according to its zone.
    virtual void OnMagnetTargetMoveCorrec(IKDguiMagnetTarget* target, const TPointClickInfo& info,
                                          const QPointF& delta) = 0;
    // Refreshes the frame's placement matrix for this control and gives the
    // frame's rectangle in its local pixels.
    virtual void OnMagnetTargetUpdateLocMatrix(IKDguiMagnetTarget* target, TCustomizedFrame* frame,
                                               QRectF& localRect) = 0;
};

using IKDguiMagnetTargetNotifPtr = std::shared_ptr<IKDguiMagnetTargetNotif>;

class IKDguiMagnetTarget {
public:
    virtual ~IKDguiMagnetTarget() = default;
    virtual float GetDesignMargin() const = 0;
    virtual void SetDesignMargin(float margin) = 0;
    // k: millimetres per pixel of the control notif.
    virtual void OnRender(QPainter& canvas, const QRectF& pageRect, const IKDguiMagnetTargetNotifPtr& notif,
                          float k) = 0;
    virtual void registerNotif(const IKDguiMagnetTargetNotifPtr& notif) = 0;
    virtual void unregisterNotif(const IKDguiMagnetTargetNotifPtr& notif) = 0;
    virtual void targetMove(const IKDguiMagnetTargetNotifPtr& notif, const TPointClickInfo& info, bool snap) = 0;
    virtual void targetImageMove(const IKDguiMagnetTargetNotifPtr& notif, const TPointClickInfo& info) = 0;
    virtual void targetHide() = 0;
    virtual void targetShowLock() = 0;
    virtual void targetShowUnlock() = 0;
};

class TKDguiMagnetTarget;

class TKDguiMagnetTargetPoint {
public:
    explicit TKDguiMagnetTargetPoint(TKDguiMagnetTarget* target) : m_target(target) {}
    void Reset();
    bool IsValid() const;
    bool ChangeFrom(const TKDguiMagnetTargetPoint& source);
    static bool ptEqual(double a, double b) { return std::abs(a - b) <= 0.05; }
    void OnRender(QPainter& canvas, const QRectF& pageRect, const IKDguiMagnetTargetNotifPtr& notif, float k);

    TKDguiMagnetTargetMode m_ptXalign = TKDguiMagnetTargetMode::TargetNone;
    TKDguiMagnetTargetMode m_ptYalign = TKDguiMagnetTargetMode::TargetNone;
    QPointF m_pt;
    TMagnetFrameList m_alignedFrameListX;
    TMagnetFrameList m_alignedFrameListY;

private:
    void OnRenderFrameList(QPainter& canvas, const QRectF& pageRect, const IKDguiMagnetTargetNotifPtr& notif,
                           const TMagnetFrameList& list, TMagnetFrameList& painted);
    TKDguiMagnetTarget* m_target;
};

class TKDguiMagnetTarget : public IKDguiMagnetTarget {
public:
    static constexpr int kFadeSteps = 10;
    static constexpr float kToleranceSnap = 2.5f;
    static constexpr float kToleranceNoSnap = 0.4f;

    TKDguiMagnetTarget();
    ~TKDguiMagnetTarget() override;

    float GetDesignMargin() const override { return m_designMargin; }
    void SetDesignMargin(float margin) override { m_designMargin = margin; }
    void OnRender(QPainter& canvas, const QRectF& pageRect, const IKDguiMagnetTargetNotifPtr& notif,
                  float k) override;
    void registerNotif(const IKDguiMagnetTargetNotifPtr& notif) override;
    void unregisterNotif(const IKDguiMagnetTargetNotifPtr& notif) override;
    void targetMove(const IKDguiMagnetTargetNotifPtr& notif, const TPointClickInfo& info, bool snap) override;
    void targetImageMove(const IKDguiMagnetTargetNotifPtr&, const TPointClickInfo&) override {}
    void targetHide() override;
    void targetShowLock() override;
    void targetShowUnlock() override;

    // The state, for the page canvases and the tests.
    bool isHidden() const { return m_targetHidden; }
    int closeStep() const { return m_cCloseStep; }
    bool fadeRunning() const { return _timerClose.isActive(); }
    const TKDguiMagnetTargetPoint* displayedPoint(int index) const;
    // One tick of the fade (the timer's handler).
    void TimerClose_Elapsed();
    QColor colorAlign(bool aligned) const;
    QColor colorMargin() const;

    // The frame's bounding rectangle in mm; null: the page of notif. Frames
    // of another page than notif's take part as their mirror image.
    QRectF alignRectInMm(TCustomizedFrame* frame, IKDguiMagnetTargetNotif* notif) const;
    // The frame's rectangle in pixels of the control that shows its page.
    QRectF alignRectInPx(TCustomizedFrame* frame, const QRectF& pageRect);
    IKDguiMagnetTargetNotif* movedPage() const { return m_targetMovedPage.lock().get(); }

    // The searches; y chooses the twin on the vertical axis.
    int tryPointAlign(bool y, IKDguiMagnetTargetNotif* notif, double& v, const TMagnetFrameList& excluded,
                      TMagnetFrameList& alignedList, float tolerance);
    int tryPointAlign(bool y, IKDguiMagnetTargetNotif* notif, double& lo, const TMagnetFrameList& excluded,
                      TMagnetFrameList& hiList, TMagnetFrameList& loList, float tolerance, double& hi);
    int tryPointAlign(bool y, IKDguiMagnetTargetNotif* notif, QRectF& rect, const TMagnetFrameList& excluded,
                      TMagnetFrameList& hiList, TMagnetFrameList& loList, float tolerance);

private:
    struct TBest {
        double distance = 0;
        bool set = false;
    };
    static bool toleranceOk(TCustomizedFrame* frame, TBest& best, TMagnetFrameList& list, float tolerance,
                            double candidate, double v);
    bool tryEdges(bool y, IKDguiMagnetTargetNotif* notif, TCustomizedFrame* frame, TMagnetFrameList& list,
                  TBest& best, float tolerance, double& snapped, double v) const;
    bool tryMiddle(bool y, IKDguiMagnetTargetNotif* notif, TCustomizedFrame* frame, TMagnetFrameList& list,
                   TBest& best, float tolerance, double& snapped, double v) const;
    template <class Fn>
    void forEachCandidate(const TMagnetFrameList& excluded, Fn&& fn);
    void targetPointsPrepareStart();
    void targetPointsPrepareEnd(const IKDguiMagnetTargetNotifPtr& notif);
    void startShow();
    void invalidateVisual();

    QTimer _timerClose;
    int m_cCloseStep = 0;
    bool m_targetHidden = true;
    std::vector<std::unique_ptr<TKDguiMagnetTargetPoint>> m_targetList;
    std::vector<std::unique_ptr<TKDguiMagnetTargetPoint>> m_targetPrepareList;
    float m_designMargin = 0;
    std::vector<IKDguiMagnetTargetNotifPtr> m_lstNotif;
    std::weak_ptr<IKDguiMagnetTargetNotif> m_targetMovedPage;
    int m_cTargetShowLock = 0;
};

// Holds the guides at full colour while the mouse button is down.
class TKDguiMagnetTargetLock {
public:
    TKDguiMagnetTargetLock() = default;
    explicit TKDguiMagnetTargetLock(std::shared_ptr<IKDguiMagnetTarget> target) { Lock(std::move(target)); }
    ~TKDguiMagnetTargetLock();
    TKDguiMagnetTargetLock(const TKDguiMagnetTargetLock&) = delete;
    TKDguiMagnetTargetLock& operator=(const TKDguiMagnetTargetLock&) = delete;
    void Lock(std::shared_ptr<IKDguiMagnetTarget> target);
    void Unlock();
    bool isLocked() const { return fTarget != nullptr; }

private:
    std::shared_ptr<IKDguiMagnetTarget> fTarget;
};

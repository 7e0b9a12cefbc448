#pragma once
// The log of edit operations of one picture in one print or frame. The log
// is the stored form of the edit: every bitmap is rebuilt by replaying it, so
// undo is removing operations. New edits merge into the last operation of
// their kind where that keeps the log short; groups are undone whole.
//
// Threads: the log takes no lock and is changed on the main thread only.
// A replay on a worker thread works on a TImageEffectsSnapshot, a value copy
// of the operations taken on the main thread, never on the live log.

#include "order/effects/ImageEffectInfo.h"
#include "order/effects/ImageEffectOpItem.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <memory>
#include <vector>

class IMainFrame;
class TImageWithEffects;
class TQDRbitmap;

// A value copy of a log's operations: what workers replay.
class TImageEffectsSnapshot {
public:
    TImageEffectsSnapshot() = default;
    explicit TImageEffectsSnapshot(std::vector<TImageEffectOpValue> operations);

    const std::vector<TImageEffectOpValue>& Operations() const { return fOps; }
    bool isEmpty() const { return fOps.empty(); }

    // Fills the info with the geometry of the log.
    void play(TImageEffectInfo& effectInfo) const;
    // Also applies the colour operations to the surface when it is not null.
    // A read-only surface (one shared with the bitmap cache) is replaced by
    // an owned copy before any pixel changes, and the flag cleared.
    void play(QImage& bitmapSurface, bool& bitmapSurfaceReadOnly, TImageEffectInfo& effectInfo) const;
    void generateFinalBitmap(IMainFrame* main, QImage& bitmapSurface, bool& bitmapSurfaceReadOnly,
                             std::unique_ptr<TQDRbitmap>& bitmap, const TImageEffectInfo& effectInfo) const;
    // play followed by generateFinalBitmap, with the same result, but the
    // point colour effects are applied only to the part of the source that
    // the frame shows. The road for rendering a framed picture.
    void renderFinalBitmap(IMainFrame* main, QImage& bitmapSurface, bool& bitmapSurfaceReadOnly,
                           std::unique_ptr<TQDRbitmap>& bitmap, TImageEffectInfo& effectInfo) const;

    bool requiresTransfo() const;
    bool requiresCrop() const;
    bool HasOnlyMoves() const;

private:
    std::vector<TImageEffectOpValue> fOps;
};

class TImageEffects : public TXMLSerializable {
    Q_OBJECT
    // The stored form: reading gives the log's own items, writing replaces
    // the whole list and takes ownership of the given items.
    Q_PROPERTY(QList<TImageEffectOpItem*> Operations READ GetOperations WRITE SetOperations)

public:
    Q_INVOKABLE explicit TImageEffects(QObject* parent = nullptr);
    ~TImageEffects() override;

    static constexpr float ZoomMin = 0.1f;
    static constexpr float ZoomMax = 10.0f;
    static constexpr float ZoomMaxMax = ZoomMax * 2.3f;
    static constexpr float BrightnessMin = -100;
    static constexpr float BrightnessMax = 100;
    static constexpr float BrightnessDefault = 0;
    static constexpr float LightnessMin = 0;
    static constexpr float LightnessMax = 100;
    static constexpr float LightnessDefault = 0;

    // Raw list.
    void Add(TImageEffectOpItem* op); // takes ownership; stamps the open group's id
    void Remove(TImageEffectOpItem* op);
    bool isEmpty() const { return fOpList.empty(); }
    bool CanUndo() const { return !fOpList.empty(); }
    int Count() const { return static_cast<int>(fOpList.size()); }
    TImageEffectOpItem* Item(int index) const { return fOpList.at(index).get(); }
    QList<TImageEffectOpItem*> GetOperations() const;
    void SetOperations(const QList<TImageEffectOpItem*>& operations);

    // Finding.
    TImageEffectOpItem* FindLast(TImageEffectOpType opType) const;
    TImageEffectOpItem* FindLastToAdd(TImageEffectOpType opType);

    // The state that the log describes.
    float GetAngle() const;
    QPointF GetOffset() const;
    float GetBrightness() const;
    float GetLightness() const;
    float GetAspectRatioAdjust() const;
    bool GetSepia() const;
    bool GetBlackAndWhite() const;
    bool GetOilPainting() const;
    bool GetRedEyes() const;
    bool GetRotateFrame() const;
    float GetZoomReal() const;
    TImageEffectFrameLimit FrameLimit() const;
    bool FillInMode() const { return FrameLimit() == TImageEffectFrameLimit::StayFillIn; }
    bool FitInMode() const { return FrameLimit() == TImageEffectFrameLimit::StayFitIn; }
    bool FramingFreeMode() const { return FrameLimit() == TImageEffectFrameLimit::StayFree; }

    // Recording edits.
    void SetOffset(const QPointF& point);
    void OffsetAdd(float x, float y);
    void SetZoom(float value);
    void ZoomMultiply(float val);
    bool CanZoomMultiply(float val) const;
    void SetAngle(float value);
    void AngleAdd(float val);
    void FillIn();
    void FitIn();
    void FramingFree();
    void SetSepia(bool value);
    void SetBlackAndWhite(bool value);
    void SetOilPainting(bool value);
    void SetRedEyes(bool value);
    void SetRotateFrame(bool value);
    void SetBrightness(float value);
    void BrightnessAdd(float val);
    bool CanBrightnessAdd(float val) const;
    void SetLightness(float value);
    void LightnessAdd(float val);
    bool CanLightnessAdd(float val) const;
    void SetAspectRatioAdjust(float value);

    // Groups and undo.
    void GroupOpStart();
    void GroupOpEnd();
    bool isInGroupOp() const { return fGroupOpCount > 0; }
    void Undo();
    void Reset();

    // Classification.
    bool requiresTransfo() const;
    bool requiresCrop() const;
    bool HasOnlyMoves() const;

    // Replay. Snapshot is taken on the thread that edits the log.
    TImageEffectsSnapshot Snapshot() const;
    void play(TImageEffectInfo& effectInfo) const;
    void play(QImage& bitmapSurface, bool& bitmapSurfaceReadOnly, TImageEffectInfo& effectInfo) const;
    void generateFinalBitmap(IMainFrame* main, QImage& bitmapSurface, bool& bitmapSurfaceReadOnly,
                             std::unique_ptr<TQDRbitmap>& bitmap, const TImageEffectInfo& effectInfo) const;

    // Framing correction after a geometric edit: keeps the picture covering
    // (fill-in) or inside (fit-in) a frame of frameSizeMm. Never raises.
    void framingCorrect(const QSizeF& sourceSize, const QSizeF& frameSizeMm, bool imageRotateIfBetter);
    // The same for the picture whose log this is: its source picture's size
    // and its printed size in mm. Never raises either.
    void framingCorrect(IMainFrame* main, TImageWithEffects* img);
    // Corrections recorded chained to the edit before them (or in the open group).
    void offsetIfAnyZoomCorrec(float factor);
    void offsetAddCorrec(float dx, float dy);
    void zoomCorrec(float factor);
    void fillInCorrec(TImageEffectInfo& info);
    void fitInCorrec(TImageEffectInfo& info);
    void fillInCorrec(TImageEffectInfo& info, const QPointF& move, bool userMove);
    void fitInCorrec(TImageEffectInfo& info, const QPointF& move, bool userMove);

private:
    int IndexOf(const TImageEffectOpItem* op) const;
    void AddCorrection(TImageEffectOpItem* op);
    void SetFlagOp(TImageEffectOpType opType, bool value, bool ignoreGroups);
    void SetSingleArgOp(TImageEffectOpType opType, float value);
    void framingCorrectInner(const QSizeF& sourceSize, const QSizeF& frameSizeMm, bool imageRotateIfBetter);
    void correcWithMove(TImageEffectInfo& info, const QPointF& move, bool userMove, bool fitIn);

    std::vector<std::unique_ptr<TImageEffectOpItem>> fOpList;
    int fGroupOpCount = 0;
    int fGroupOpId = 0;
};

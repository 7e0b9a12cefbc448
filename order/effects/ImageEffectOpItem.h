#pragma once
// One operation of a picture's edit log, and its plain value form that
// replays copy out of the log.

#include "foundation/serializer/XMLSerializable.h"
#include "order/effects/ImageEffectInfo.h"

#include <QImage>

// Group id of a correction chained to the operation before it.
constexpr int ImageEffectChainedGroupId = -1;

bool isFramingOpType(TImageEffectOpType t);
bool isColourOpType(TImageEffectOpType t);

// The four stored fields of one operation as a plain value: what a replay
// works on, so that a worker never reads the live log.
struct TImageEffectOpValue {
    TImageEffectOpType OpType = TImageEffectOpType::Move;
    int OpGroupId = 0;
    float OpArg1 = 0;
    float OpArg2 = 0;

    // Applies this operation to the info and, for colour operations, to the
    // surface when one is given. A read-only surface is replaced by an owned
    // copy before any pixel changes.
    void play(QImage* bitmapSurface, bool& bitmapSurfaceReadOnly, TImageEffectInfo& effectInfo) const;

    bool operator==(const TImageEffectOpValue&) const = default;
};

// Owned by its log (TImageEffects); lives on the thread that edits the log.
class TImageEffectOpItem : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(qdrEffects::TImageEffectOpType OpType READ OpType WRITE SetOpType)
    Q_PROPERTY(float OpArg1 READ OpArg1 WRITE SetOpArg1)
    Q_PROPERTY(float OpArg2 READ OpArg2 WRITE SetOpArg2)
    Q_PROPERTY(int OpGroupId READ OpGroupId WRITE SetOpGroupId)

public:
    // Used when loading: every field zero.
    Q_INVOKABLE explicit TImageEffectOpItem(QObject* parent = nullptr);
    TImageEffectOpItem(TImageEffectOpType opType, float opArg1, float opArg2);
    explicit TImageEffectOpItem(const TImageEffectOpValue& value);

    TImageEffectOpType OpType() const { return fOpType; }
    void SetOpType(TImageEffectOpType v) { fOpType = v; }
    int OpGroupId() const { return fOpGroupId; }
    void SetOpGroupId(int v) { fOpGroupId = v; }
    float OpArg1() const { return fOpArg1; }
    void SetOpArg1(float v) { fOpArg1 = v; }
    float OpArg2() const { return fOpArg2; }
    void SetOpArg2(float v) { fOpArg2 = v; }

    TImageEffectOpValue Value() const;
    void play(QImage* bitmapSurface, bool& bitmapSurfaceReadOnly, TImageEffectInfo& effectInfo) const;

private:
    TImageEffectOpType fOpType = TImageEffectOpType::Move;
    int fOpGroupId = 0;
    float fOpArg1 = 0;
    float fOpArg2 = 0;
};

/*
 * Keeps a picture's edits as an ordered log, merges new edits into recent ones, undoes them, and
 * replays them into geometry and pixels. Setters look for an operation to merge into with
 * FindLastToAdd and otherwise append; group ids decide what may merge and what one Undo removes.
 * Replays run on a snapshot, a plain copy of the log. After an edit, framingCorrect replays the
 * log, measures how far the picture misses its framing rule, and records a move or zoom that
 * repairs it, chained to the edit outside a group.
 */
#include "order/effects/ImageEffects.h"

#include "foundation/core/AppException.h"
#include "foundation/helpers/NumberTools.h"
#include "foundation/trace/Trace.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/effects/EffectsMainFrame.h"
#include "order/effects/PrintOrderEffects.h"
#include "order/images/ImageWithEffects.h"

#include <algorithm>
#include <cmath>

namespace {

using Op = TImageEffectOpType;

bool isGeometricEdit(Op t)
{
    return t == Op::Move || t == Op::Zoom || t == Op::Rotate;
}

// Whether an adjusted value may be taken: inside [lo, hi], or moving back
// towards the range from outside it.
bool canReach(float newValue, float val, float lo, float hi)
{
    if (lo <= newValue && newValue <= hi)
        return true;
    return (val > lo && newValue < lo) || (val < hi && newValue > hi);
}

// Converts a move in frame units to percentages: 5 in a frame 200 wide gives 2.5. An empty side
// counts as 1, which avoids a division by zero.
QPointF percentOfFrame(const TImageEffectInfo& info, const QPointF& move)
{
    const QRectF f = info.frameRect();
    const double w = f.width() != 0 ? f.width() : 1;
    const double h = f.height() != 0 ? f.height() : 1;
    return QPointF(move.x() * 100 / w, move.y() * 100 / h);
}

// Zoom factors are compared in whole hundredths so that tiny float differences cause no
// correction: 1.004 becomes 100, 1.006 becomes 101.
long round100(float z)
{
    return std::lround(double(z) * 100);
}

} // namespace

// ---- snapshot: the replay ----

TImageEffectsSnapshot::TImageEffectsSnapshot(std::vector<TImageEffectOpValue> operations) : fOps(std::move(operations))
{
}

// A null image makes the full replay pass no surface to the operations, so colour operations are
// skipped and only the info is filled.
void TImageEffectsSnapshot::play(TImageEffectInfo& effectInfo) const
{
    QImage none;
    bool readOnly = false;
    play(none, readOnly, effectInfo);
}

// The caller sets src and dst in the info first. Every replay starts from the fill-in framing, the
// same mode that FrameLimit reports for a log without a framing operation.
void TImageEffectsSnapshot::play(QImage& bitmapSurface, bool& bitmapSurfaceReadOnly,
                                 TImageEffectInfo& effectInfo) const
{
    // A marker that cannot be a valid zoom, so the test after FillIn can tell whether a usable
    // start zoom was found.
    effectInfo.zoomFillInStart = -1;
    TPrintOrderEffects::FillIn(effectInfo);
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(effectInfo.zoomFillInStart > 0)) {
        throw EappBase(FormatSafe(QStringLiteral("TImageEffects.play: zoom start problem(%f, src=%fx%f, dst=%fx%f)"),
                                  {double(effectInfo.zoomFillInStart), effectInfo.src.width(),
                                   effectInfo.src.height(), effectInfo.dst.width(), effectInfo.dst.height()}));
    }
    QImage* surface = bitmapSurface.isNull() ? nullptr : &bitmapSurface;
    for (const TImageEffectOpValue& op : fOps)
        op.play(surface, bitmapSurfaceReadOnly, effectInfo);
}

void TImageEffectsSnapshot::generateFinalBitmap(IMainFrame* main, QImage& bitmapSurface, bool& bitmapSurfaceReadOnly,
                                                std::unique_ptr<TQDRbitmap>& bitmap,
                                                const TImageEffectInfo& effectInfo) const
{
    TPrintOrderEffects::GenerateFinalBitmap(main, bitmapSurface, bitmapSurfaceReadOnly, bitmap, effectInfo);
}

// The result comes back in one of two places: normally in bitmap, with bitmapSurface left null,
// or, for a turned frame on the partial path, in bitmapSurface with bitmap empty. The partial path
// colours no more than the visible region, while a log with an oil painting goes through play and
// generateFinalBitmap.
void TImageEffectsSnapshot::renderFinalBitmap(IMainFrame* main, QImage& bitmapSurface, bool& bitmapSurfaceReadOnly,
                                              std::unique_ptr<TQDRbitmap>& bitmap, TImageEffectInfo& effectInfo) const
{
    const bool neighbourEffect = std::any_of(fOps.begin(), fOps.end(),
                                             [](const auto& op) { return op.OpType == Op::OilPainting; });
    if (neighbourEffect) {
        // The oil painting reads beyond each pixel: the whole surface is coloured first.
        play(bitmapSurface, bitmapSurfaceReadOnly, effectInfo);
        generateFinalBitmap(main, bitmapSurface, bitmapSurfaceReadOnly, bitmap, effectInfo);
        return;
    }
    // Geometry comes first, without pixels, because the visible source region depends on the final
    // zoom, angle and displacement.
    play(effectInfo);
    // This is tested before the caller's surface is touched, so on this path the source is still
    // there after the exception.
    if (!effectsRenderingReady(main))
        throw ETaskNotReady(QStringLiteral("TPrintOrderEffects.GenerateFinalBitmap: 2D rendering not ready"));
    TQDRbitmap::CheckSize(static_cast<int>(std::lround(effectInfo.dst.width())),
                          static_cast<int>(std::lround(effectInfo.dst.height())));
    auto result = std::make_unique<TQDRbitmap>();

    // Only the part of the source that the frame shows is coloured, into a
    // surface of its own: the source is never changed.
    const QImage source = bitmapSurface;
    const QRect region = TPrintOrderEffects::neededSourceRect(effectInfo, source.size());
    QImage part = TPrintOrderEffects::sourcePart(source, region);
    // The part is treated as shared, so the first colour operation writes into a new surface and
    // clears the flag; the following ones reuse that surface.
    bool partReadOnly = true;
    TImageEffectInfo scratch;
    for (const TImageEffectOpValue& op : fOps) {
        // Geometric operations were already played into effectInfo above and must not be applied
        // twice. The part is null when there is nothing to colour.
        if (isColourOpType(op.OpType) && !part.isNull())
            op.play(&part, partReadOnly, scratch);
    }
    // The region's corner tells the drawing where the part lay in the full source, since the
    // geometry in effectInfo refers to the whole picture.
    QImage canvas = TPrintOrderEffects::drawFramed(part, region.topLeft(), effectInfo);
    bitmapSurface = QImage();
    bitmapSurfaceReadOnly = false;
    if (effectInfo.rotate90) {
        bitmapSurface = TPrintOrderEffects::Rotate90(
            effectInfo.transparencyAllowed ? canvas.convertToFormat(QImage::Format_ARGB32) : canvas);
        bitmap.reset();
        return;
    }
    result->SetImage(std::move(canvas));
    bitmap = std::move(result);
}

// Red-eye marks alone need no transformation, and neither does an empty log. The other marks,
// RotateFrame and AspectRatioAdjust, do count.
bool TImageEffectsSnapshot::requiresTransfo() const
{
    return std::any_of(fOps.begin(), fOps.end(), [](const auto& op) { return op.OpType != Op::RedEyes; });
}

// Colour changes that work on single pixels need no crop. Oil painting is not in the list and
// therefore counts as needing one, as do all geometric and framing operations.
bool TImageEffectsSnapshot::requiresCrop() const
{
    return std::any_of(fOps.begin(), fOps.end(), [](const auto& op) {
        return op.OpType != Op::Sepia && op.OpType != Op::BlackAndWhite && op.OpType != Op::Brightness
            && op.OpType != Op::Lightness && op.OpType != Op::RedEyes;
    });
}

// An empty log also gives true, as all_of does for an empty range.
bool TImageEffectsSnapshot::HasOnlyMoves() const
{
    return std::all_of(fOps.begin(), fOps.end(), [](const auto& op) {
        return op.OpType == Op::Move || op.OpType == Op::RedEyes || op.OpType == Op::RotateFrame
            || op.OpType == Op::AspectRatioAdjust;
    });
}

// ---- the log ----

TImageEffects::TImageEffects(QObject* parent) : TXMLSerializable(parent)
{
}

// Each GroupOpStart must have been matched by a GroupOpEnd before the log is destroyed.
TImageEffects::~TImageEffects()
{
    if (fGroupOpCount != 0)
        fatalTrace(QStringLiteral("TImageEffects.Destroy: fGroupOpCount<>0"));
}

// The log takes ownership of op and overwrites its group id: 0 outside a group, the open group's
// id inside one.
void TImageEffects::Add(TImageEffectOpItem* op)
{
    op->SetOpGroupId(fGroupOpId);
    fOpList.emplace_back(op);
}

// Inside a group the correction keeps the group's id and is undone with it. Outside, the chained
// id makes Undo remove it together with the operation before it, so the user never sees the
// correction as a step of its own.
void TImageEffects::AddCorrection(TImageEffectOpItem* op)
{
    Add(op);
    if (!isInGroupOp())
        op->SetOpGroupId(ImageEffectChainedGroupId);
}

int TImageEffects::IndexOf(const TImageEffectOpItem* op) const
{
    for (int i = 0; i < Count(); ++i) {
        if (fOpList[i].get() == op)
            return i;
    }
    return -1;
}

// Removing deletes the item, so pointers to it must not be used afterwards. An item that is not in
// the log is left alone.
void TImageEffects::Remove(TImageEffectOpItem* op)
{
    const int i = IndexOf(op);
    if (i >= 0)
        fOpList.erase(fOpList.begin() + i);
}

// The returned pointers stay owned by the log and end with their items, for example on Undo or
// Remove.
QList<TImageEffectOpItem*> TImageEffects::GetOperations() const
{
    QList<TImageEffectOpItem*> list;
    list.reserve(Count());
    for (const auto& op : fOpList)
        list.append(op.get());
    return list;
}

// Takes ownership of the listed items and keeps their group ids. Null entries are skipped.
void TImageEffects::SetOperations(const QList<TImageEffectOpItem*>& operations)
{
    std::vector<std::unique_ptr<TImageEffectOpItem>> fresh;
    fresh.reserve(operations.size());
    for (TImageEffectOpItem* op : operations) {
        if (op == nullptr)
            continue;
        // Writing back the log's own items keeps them.
        const int i = IndexOf(op);
        // The unique_ptr itself is moved over, because the old list would otherwise delete the
        // item when it is replaced below. Old items missing from the new list are deleted at that
        // point.
        if (i >= 0)
            fresh.push_back(std::move(fOpList[i]));
        else
            fresh.emplace_back(op);
    }
    fOpList = std::move(fresh);
}

// Searches from the end and ignores groups. With the log Zoom, FillIn a search for Zoom gives
// null, while a search for Rotate passes over framing operations.
TImageEffectOpItem* TImageEffects::FindLast(TImageEffectOpType opType) const
{
    for (int i = Count() - 1; i >= 0; --i) {
        TImageEffectOpItem* op = fOpList[i].get();
        if (op->OpType() == opType)
            return op;
        // A framing operation resets earlier moves and zooms.
        if ((opType == Op::Move || opType == Op::Zoom) && isFramingOpType(op->OpType()))
            return nullptr;
    }
    return nullptr;
}

// Finds the operation that a new edit of this type may overwrite, or null when a new one has to be
// added. It is more than a lookup: it can reorder a zoom and a rotation and change their
// arguments, so callers must read the current zoom before calling it.
TImageEffectOpItem* TImageEffects::FindLastToAdd(TImageEffectOpType opType)
{
    for (int i = Count() - 1; i >= 0; --i) {
        TImageEffectOpItem* op = fOpList[i].get();
        const int gid = op->OpGroupId();
        // Inside a group only the group's own operations merge; outside, only
        // plain or chained ones.
        if (gid != fGroupOpId && (isInGroupOp() || gid > 0))
            return nullptr;
        if (op->OpType() == opType)
            return op;
        // A framing choice made right after another replaces it; the callers then change the type
        // of the returned item.
        if (isFramingOpType(opType) && isFramingOpType(op->OpType()))
            return op;
        // A chained move only repairs the edit before it. Skipping it lets repeated zooms or
        // rotations merge: in Rotate, chained Move, a new angle goes into that Rotate.
        if (gid == ImageEffectChainedGroupId && op->OpType() == Op::Move
            && (opType == Op::Zoom || opType == Op::Rotate))
            continue;
        // A chained zoom stops a rotation from merging across it, but a move may look further
        // back.
        if (gid == ImageEffectChainedGroupId && op->OpType() == Op::Zoom) {
            if (opType == Op::Rotate)
                return nullptr;
            if (opType == Op::Move)
                continue;
        }
        if (i > 0 && (opType == Op::Zoom || opType == Op::Rotate)) {
            const Op other = opType == Op::Zoom ? Op::Rotate : Op::Zoom;
            TImageEffectOpItem* earlier = fOpList[i - 1].get();
            if (op->OpType() == other && earlier->OpType() == opType) {
                // Swapping puts the edited operation last, where the framing correction looks for
                // it. From Zoom 2, Rotate with correction 1.1, a search for Zoom leaves Rotate
                // with correction 0, Zoom 2.2, so GetZoomReal still gives 2.2.
                if (opType == Op::Zoom) {
                    // The rotation's zoom correction goes into the zoom.
                    if (op->OpArg2() != 0) {
                        earlier->SetOpArg1(earlier->OpArg1() * op->OpArg2());
                        op->SetOpArg2(0);
                    }
                } else {
                    // A rotation before a zoom adds nothing in GetZoomReal. Once moved behind the
                    // zoom its old correction would multiply the zoom, so it is dropped.
                    earlier->SetOpArg2(0);
                }
                std::swap(fOpList[i - 1], fOpList[i]);
                return earlier;
            }
        }
        // Colour operations and marks may be found behind operations of other kinds. For moves,
        // zooms, rotations and framings, an unrelated operation in between ends the search.
        if (isColourOpType(opType) || opType == Op::RedEyes || opType == Op::RotateFrame
            || opType == Op::AspectRatioAdjust)
            continue;
        return nullptr;
    }
    return nullptr;
}

// ---- state ----

float TImageEffects::GetAngle() const
{
    const TImageEffectOpItem* op = FindLast(Op::Rotate);
    return op ? op->OpArg1() : 0;
}

QPointF TImageEffects::GetOffset() const
{
    const TImageEffectOpItem* op = FindLast(Op::Move);
    return op ? QPointF(op->OpArg1(), op->OpArg2()) : QPointF(0, 0);
}

float TImageEffects::GetBrightness() const
{
    const TImageEffectOpItem* op = FindLast(Op::Brightness);
    return op ? op->OpArg1() : 0;
}

float TImageEffects::GetLightness() const
{
    const TImageEffectOpItem* op = FindLast(Op::Lightness);
    return op ? op->OpArg1() : 0;
}

float TImageEffects::GetAspectRatioAdjust() const
{
    const TImageEffectOpItem* op = FindLast(Op::AspectRatioAdjust);
    return op ? op->OpArg1() : 1;
}

bool TImageEffects::GetSepia() const
{
    return FindLast(Op::Sepia) != nullptr;
}

bool TImageEffects::GetBlackAndWhite() const
{
    return FindLast(Op::BlackAndWhite) != nullptr;
}

bool TImageEffects::GetOilPainting() const
{
    return FindLast(Op::OilPainting) != nullptr;
}

bool TImageEffects::GetRedEyes() const
{
    return FindLast(Op::RedEyes) != nullptr;
}

bool TImageEffects::GetRotateFrame() const
{
    return FindLast(Op::RotateFrame) != nullptr;
}

float TImageEffects::GetZoomReal() const
{
    float zoom = 1;
    float correction = 1;
    for (int i = Count() - 1; i >= 0; --i) {
        const TImageEffectOpItem* op = fOpList[i].get();
        if (op->OpType() == Op::Zoom) {
            zoom = op->OpArg1();
            break;
        }
        if (isFramingOpType(op->OpType()))
            break;
        if (op->OpType() == Op::Rotate && op->OpArg2() != 0)
            correction *= op->OpArg2();
    }
    return zoom * correction;
}

TImageEffectFrameLimit TImageEffects::FrameLimit() const
{
    for (int i = Count() - 1; i >= 0; --i) {
        switch (fOpList[i]->OpType()) {
        case Op::FillIn:
            return TImageEffectFrameLimit::StayFillIn;
        case Op::FitIn:
            return TImageEffectFrameLimit::StayFitIn;
        case Op::FramingFree:
            return TImageEffectFrameLimit::StayFree;
        default:
            break;
        }
    }
    return TImageEffectFrameLimit::StayFillIn;
}

// ---- recording edits ----

void TImageEffects::SetSingleArgOp(TImageEffectOpType opType, float value)
{
    TImageEffectOpItem* op = FindLastToAdd(opType);
    if (op != nullptr && op->OpGroupId() == ImageEffectChainedGroupId)
        op = nullptr; // a user edit never merges into a correction
    if (op != nullptr)
        op->SetOpArg1(value);
    else
        Add(new TImageEffectOpItem(opType, value, 0));
}

// A Move stores the whole displacement, not a step, so overwriting its arguments is enough. A
// chained move is left as it is and a new operation follows it, which keeps the user's move a
// separate undo step.
void TImageEffects::SetOffset(const QPointF& point)
{
    TImageEffectOpItem* op = FindLastToAdd(Op::Move);
    if (op != nullptr && op->OpGroupId() == ImageEffectChainedGroupId)
        op = nullptr;
    if (op != nullptr) {
        op->SetOpArg1(point.x());
        op->SetOpArg2(point.y());
    } else {
        Add(new TImageEffectOpItem(Op::Move, point.x(), point.y()));
    }
}

void TImageEffects::OffsetAdd(float x, float y)
{
    SetOffset(GetOffset() + QPointF(x, y));
}

// The setter limits the value to ZoomMaxMax, whereas CanZoomMultiply tests against ZoomMax.
void TImageEffects::SetZoom(float value)
{
    SetSingleArgOp(Op::Zoom, std::clamp(value, ZoomMin, ZoomMaxMax));
}

void TImageEffects::ZoomMultiply(float val)
{
    SetZoom(GetZoomReal() * val);
}

bool TImageEffects::CanZoomMultiply(float val) const
{
    return canReach(GetZoomReal() * val, val, ZoomMin, ZoomMax);
}

// A merged rotation keeps the zoom correction in OpArg2. It belongs to the previous angle until
// framingCorrect rescales it.
void TImageEffects::SetAngle(float value)
{
    value = dmod(value, 360);
    TImageEffectOpItem* op = FindLastToAdd(Op::Rotate);
    if (op != nullptr)
        op->SetOpArg1(value);
    else
        Add(new TImageEffectOpItem(Op::Rotate, value, 0));
}

void TImageEffects::AngleAdd(float val)
{
    SetAngle(GetAngle() + val);
}

// Merges only when a framing operation is the last one and its group allows it. After any later
// edit a new FillIn is appended, which resets the moves and zooms before it.
void TImageEffects::FillIn()
{
    TImageEffectOpItem* op = FindLastToAdd(Op::FillIn);
    if (op != nullptr)
        op->SetOpType(Op::FillIn);
    else
        Add(new TImageEffectOpItem(Op::FillIn, 0, 0));
}

void TImageEffects::FitIn()
{
    TImageEffectOpItem* op = FindLastToAdd(Op::FitIn);
    if (op != nullptr)
        op->SetOpType(Op::FitIn);
    else
        Add(new TImageEffectOpItem(Op::FitIn, 0, 0));
}

void TImageEffects::FramingFree()
{
    TImageEffectOpItem* op = FindLastToAdd(Op::FramingFree);
    if (op != nullptr)
        op->SetOpType(Op::FramingFree);
    else
        Add(new TImageEffectOpItem(Op::FramingFree, 0, 0));
}

// The presence of the operation is the flag, so setting it twice or clearing it when absent
// changes nothing. With ignoreGroups the operation is found even inside a closed group; otherwise
// the merge rules of FindLastToAdd apply.
void TImageEffects::SetFlagOp(TImageEffectOpType opType, bool value, bool ignoreGroups)
{
    TImageEffectOpItem* op = ignoreGroups ? FindLast(opType) : FindLastToAdd(opType);
    if (op != nullptr && !value)
        Remove(op);
    else if (op == nullptr && value)
        Add(new TImageEffectOpItem(opType, 0, 0));
}

void TImageEffects::SetSepia(bool value)
{
    // The call passes false, so the other setter does not call back and the mutual exclusion ends
    // after one step.
    if (value)
        SetBlackAndWhite(false); // the two exclude each other
    SetFlagOp(Op::Sepia, value, false);
}

void TImageEffects::SetBlackAndWhite(bool value)
{
    if (value)
        SetSepia(false);
    SetFlagOp(Op::BlackAndWhite, value, false);
}

void TImageEffects::SetOilPainting(bool value)
{
    SetFlagOp(Op::OilPainting, value, false);
}

void TImageEffects::SetRedEyes(bool value)
{
    SetFlagOp(Op::RedEyes, value, true);
}

void TImageEffects::SetRotateFrame(bool value)
{
    SetFlagOp(Op::RotateFrame, value, true);
}

// Zero means no effect and is stored as no operation at all. Changing an existing value in place
// is possible only at the end of the log, since colour operations are replayed in log order.
void TImageEffects::SetBrightness(float value)
{
    value = std::clamp(value, BrightnessMin, BrightnessMax);
    TImageEffectOpItem* op = FindLastToAdd(Op::Brightness);
    if (op != nullptr) {
        if (value == 0) {
            Remove(op);
            return;
        }
        if (op == fOpList.back().get()) {
            op->SetOpArg1(value);
            return;
        }
        // Moved to the end, where the effect now applies.
        Remove(op);
    }
    if (value != 0)
        Add(new TImageEffectOpItem(Op::Brightness, value, 0));
}

void TImageEffects::BrightnessAdd(float val)
{
    SetBrightness(GetBrightness() + val);
}

bool TImageEffects::CanBrightnessAdd(float val) const
{
    const float current = GetBrightness();
    const float next = (current == 0 && val > 0) ? BrightnessDefault : current + val;
    return canReach(next, val, BrightnessMin, BrightnessMax);
}

void TImageEffects::SetLightness(float value)
{
    // No lower limit is needed here, because zero and negative values remove the operation or add
    // none.
    value = std::min(value, LightnessMax);
    TImageEffectOpItem* op = FindLastToAdd(Op::Lightness);
    if (op != nullptr) {
        if (value <= 0) {
            Remove(op);
            return;
        }
        if (op == fOpList.back().get()) {
            op->SetOpArg1(value);
            return;
        }
        Remove(op);
    }
    if (value > 0)
        Add(new TImageEffectOpItem(Op::Lightness, value, 0));
}

void TImageEffects::LightnessAdd(float val)
{
    SetLightness(GetLightness() + val);
}

bool TImageEffects::CanLightnessAdd(float val) const
{
    const float current = GetLightness();
    const float next = (current == 0 && val > 0) ? LightnessDefault : current + val;
    return canReach(next, val, LightnessMin, LightnessMax);
}

void TImageEffects::SetAspectRatioAdjust(float value)
{
    SetSingleArgOp(Op::AspectRatioAdjust, value);
}

// ---- groups and undo ----

void TImageEffects::GroupOpStart()
{
    ++fGroupOpCount;
    if (fGroupOpCount != 1)
        return;
    int largest = 0;
    for (const auto& op : fOpList)
        largest = std::max(largest, op->OpGroupId());
    fGroupOpId = largest + 1;
}

void TImageEffects::GroupOpEnd()
{
    if (fGroupOpCount <= 0)
        throw EappBase(QStringLiteral("TImageEffects.GroupOpEnd: invalid context"));
    --fGroupOpCount;
    // The id is given up only when the outermost group ends, so edits made after an inner end
    // still belong to the group.
    if (fGroupOpCount == 0)
        fGroupOpId = 0;
}

void TImageEffects::Undo()
{
    if (fOpList.empty())
        throw EappBase(QStringLiteral("TImageEffects.Undo: nothing to undo"));
    if (isInGroupOp())
        throw EappBase(QStringLiteral("TImageEffects.Undo: invalid context"));
    // g is the id of the operation removed last and decides whether the one before it goes too: 0
    // stops, a chained id takes the previous one whatever its id, and a positive id takes its
    // neighbours of the same group. With ids 2, 2, -1 all three are removed.
    int g = fOpList.back()->OpGroupId();
    fOpList.pop_back();
    while (!fOpList.empty() && g != 0) {
        if (g == ImageEffectChainedGroupId) {
            g = fOpList.back()->OpGroupId();
            fOpList.pop_back();
        } else if (g > 0 && fOpList.back()->OpGroupId() == g) {
            fOpList.pop_back();
        } else {
            break;
        }
    }
}

void TImageEffects::Reset()
{
    if (isInGroupOp())
        throw EappBase(QStringLiteral("TImageEffects.Reset: invalid context"));
    fOpList.clear();
}

// ---- classification and replay ----

bool TImageEffects::requiresTransfo() const
{
    return Snapshot().requiresTransfo();
}

bool TImageEffects::requiresCrop() const
{
    return Snapshot().requiresCrop();
}

bool TImageEffects::HasOnlyMoves() const
{
    return Snapshot().HasOnlyMoves();
}

// Copies the fields in log order, so the result stays valid and unchanged while the log is edited
// further.
TImageEffectsSnapshot TImageEffects::Snapshot() const
{
    std::vector<TImageEffectOpValue> ops;
    ops.reserve(fOpList.size());
    for (const auto& op : fOpList)
        ops.push_back(op->Value());
    return TImageEffectsSnapshot(std::move(ops));
}

void TImageEffects::play(TImageEffectInfo& effectInfo) const
{
    Snapshot().play(effectInfo);
}

void TImageEffects::play(QImage& bitmapSurface, bool& bitmapSurfaceReadOnly, TImageEffectInfo& effectInfo) const
{
    Snapshot().play(bitmapSurface, bitmapSurfaceReadOnly, effectInfo);
}

void TImageEffects::generateFinalBitmap(IMainFrame* main, QImage& bitmapSurface, bool& bitmapSurfaceReadOnly,
                                        std::unique_ptr<TQDRbitmap>& bitmap, const TImageEffectInfo& effectInfo) const
{
    TPrintOrderEffects::GenerateFinalBitmap(main, bitmapSurface, bitmapSurfaceReadOnly, bitmap, effectInfo);
}

// ---- corrections ----

void TImageEffects::offsetIfAnyZoomCorrec(float factor)
{
    const TImageEffectOpItem* move = FindLast(Op::Move);
    if (move == nullptr)
        return;
    const float x = move->OpArg1() * factor;
    const float y = move->OpArg2() * factor;
    TImageEffectOpItem* target = FindLastToAdd(Op::Move);
    if (target != nullptr) {
        target->SetOpArg1(x);
        target->SetOpArg2(y);
    } else {
        AddCorrection(new TImageEffectOpItem(Op::Move, x, y));
    }
}

// The sum is stored as a new total. Unlike SetOffset, this may overwrite a chained move, so
// repeated corrections do not pile up in the log.
void TImageEffects::offsetAddCorrec(float dx, float dy)
{
    const QPointF p = GetOffset() + QPointF(dx, dy);
    TImageEffectOpItem* target = FindLastToAdd(Op::Move);
    if (target != nullptr) {
        target->SetOpArg1(p.x());
        target->SetOpArg2(p.y());
    } else {
        AddCorrection(new TImageEffectOpItem(Op::Move, p.x(), p.y()));
    }
}

void TImageEffects::zoomCorrec(float factor)
{
    // Read before FindLastToAdd, which may fold a rotation's correction into the zoom. With Zoom
    // 2, correction 1.1 and factor 1.5, z is 3.3 and replaces the folded 2.2. Unlike SetZoom, no
    // limits are applied.
    const float z = GetZoomReal() * factor;
    TImageEffectOpItem* target = FindLastToAdd(Op::Zoom);
    if (target != nullptr)
        target->SetOpArg1(z);
    else
        AddCorrection(new TImageEffectOpItem(Op::Zoom, z, 0));
}

void TImageEffects::fillInCorrec(TImageEffectInfo& info)
{
    const float z = TPrintOrderEffects::fillInZoom(info);
    // A factor from just above 0 to 1 means that the picture already covers the frame. Zero or
    // less means that no zoom was found, and a move is tried.
    if (z > 0 && z <= 1)
        return;
    const QPointF m = TPrintOrderEffects::calcFillInMove(info);
    const QPointF mp = percentOfFrame(info, m);
    debugTrace(QStringLiteral("TImageEffects.fillInCorrec: fill-in zoom (=%f), move correc=%f%%,%f%%"),
               {double(z), mp.x(), mp.y()});
    fillInCorrec(info, m, false);
}

void TImageEffects::fitInCorrec(TImageEffectInfo& info)
{
    const float z = TPrintOrderEffects::fitInZoom(info);
    // At 1 or more the picture already fits into the frame.
    if (!(z < 1))
        return;
    const QPointF m = TPrintOrderEffects::calcFitInMove(info);
    const QPointF mp = percentOfFrame(info, m);
    debugTrace(QStringLiteral("TImageEffects.fitInCorrec: fit-in zoom (=%f), move correc=%f%%,%f%%"),
               {double(z), mp.x(), mp.y()});
    fitInCorrec(info, m, false);
}

void TImageEffects::fillInCorrec(TImageEffectInfo& info, const QPointF& move, bool userMove)
{
    correcWithMove(info, move, userMove, false);
}

void TImageEffects::fitInCorrec(TImageEffectInfo& info, const QPointF& move, bool userMove)
{
    correcWithMove(info, move, userMove, true);
}

// Tries the move in info first and then decides what to record. A user move is always recorded,
// plus a zoom if the move is not enough. Otherwise the log gets either the move alone or, when
// that is not enough, a zoom alone. The info is a trial area: its offset is restored on every way
// out, and the log carries the result.
void TImageEffects::correcWithMove(TImageEffectInfo& info, const QPointF& move, bool userMove, bool fitIn)
{
    const QString name = fitIn ? QStringLiteral("fitInCorrec: fit-in") : QStringLiteral("fillInCorrec: fill-in");
    auto zoomOf = [fitIn](const TImageEffectInfo& i) {
        return fitIn ? TPrintOrderEffects::fitInZoom(i) : TPrintOrderEffects::fillInZoom(i);
    };
    // A zoom correction is needed when the moved picture still does not cover
    // (fill-in: factor above 1) or does not fit (fit-in: factor below 1).
    auto needsZoom = [fitIn](float z) { return fitIn ? round100(z) < 100 : round100(z) > 100; };

    const QPointF saved = info.offset;
    const QPointF mp = percentOfFrame(info, move);
    const double zc = info.ZoomCalc();
    try {
        // offsetCalc multiplies by the zoom, so the percentage is divided by it here. In a frame
        // 200 wide, a move of 10 is 5 percent; at zoom 2 the offset grows by 2.5, and 200 * 2.5 /
        // 100 * 2 gives 10 again. The log receives the undivided percentage.
        info.offset += QPointF(mp.x() / zc, mp.y() / zc);
        const float z2 = zoomOf(info);
        debugTrace(QStringLiteral("TImageEffects.") + name + QStringLiteral(" zoom after move=%f"), {double(z2)});
        if (z2 <= 0) {
            throw EappBase(FormatSafe(QStringLiteral("TImageEffects.") + name + QStringLiteral(" failed, calcZoom=%.2f"),
                                      {double(z2)}));
        }
        if (userMove) {
            OffsetAdd(mp.x(), mp.y());
            if (needsZoom(z2))
                zoomCorrec(z2);
        } else if (!needsZoom(z2)) {
            offsetAddCorrec(mp.x(), mp.y());
        } else {
            // The zoom is measured again from the original offset, because the move is not
            // recorded. If that yields no positive factor, the one found after the move is used.
            info.offset = saved;
            const float z3 = zoomOf(info);
            const float applied = z3 > 0 ? z3 : z2;
            debugTrace(QStringLiteral("TImageEffects.") + name
                           + QStringLiteral(" zoom / move cancelled, calcZoom=%f, applied=%f"),
                       {double(z3), double(applied)});
            zoomCorrec(applied);
        }
    } catch (...) {
        info.offset = saved;
        throw;
    }
    info.offset = saved;
}

// Failures are traced and not passed on, so an edit never fails because its framing could not be
// corrected. Changes already made to the log stay.
void TImageEffects::framingCorrect(const QSizeF& sourceSize, const QSizeF& frameSizeMm, bool imageRotateIfBetter)
{
    try {
        framingCorrectInner(sourceSize, frameSizeMm, imageRotateIfBetter);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TImageEffects.framingCorrect"), &e);
    } catch (...) {
        errorTrace(QStringLiteral("TImageEffects.framingCorrect"));
    }
}

void TImageEffects::framingCorrect(IMainFrame* main, TImageWithEffects* img)
{
    if (!img || isEmpty() || FramingFreeMode())
        return;
    try {
        framingCorrect(img->GetImageSize(), img->GetImageSizeInMm(main), img->GetImageRotateIfBetter());
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TImageEffects.framingCorrect"), &e);
    }
}

// Replays the log with the given sizes, finds the edit to correct and repairs the framing in the
// way that disturbs this edit least: a moved picture keeps its move, a zoomed one is shifted
// first, and a rotated one gets a zoom factor stored in the rotation.
void TImageEffects::framingCorrectInner(const QSizeF& sourceSize, const QSizeF& frameSizeMm,
                                        bool imageRotateIfBetter)
{
    if (isEmpty() || FrameLimit() == TImageEffectFrameLimit::StayFree)
        return;
    TImageEffectInfo info;
    info.src = sourceSize;
    QSizeF frame = frameSizeMm;
    bool rot = GetRotateFrame();
    if (imageRotateIfBetter && frame.width() != frame.height()) {
        // The mark and the better orientation cancel out when both ask for a turn. A 600 x 400
        // picture in a 100 x 150 frame turns it to 150 x 100, unless RotateFrame is set too. A
        // square frame gains nothing from turning.
        if ((sourceSize.width() >= sourceSize.height()) != (frame.width() >= frame.height()))
            rot = !rot;
    }
    if (rot) {
        frame.transpose();
        info.rotate90 = true;
    }
    info.dst = frame;
    play(info);

    const bool fitIn = FrameLimit() == TImageEffectFrameLimit::StayFitIn;
    int lastIndex = Count() - 1;
    TImageEffectOpItem* last = fOpList[lastIndex].get();
    // After a colour, mark or framing operation there is no move, zoom or rotation to adjust, so a
    // general correction is recorded.
    if (!isGeometricEdit(last->OpType())) {
        if (fitIn)
            fitInCorrec(info);
        else
            fillInCorrec(info);
        return;
    }
    // A chained correction stands for the edit it follows.
    while (last->OpGroupId() == ImageEffectChainedGroupId && lastIndex > 0) {
        TImageEffectOpItem* before = fOpList[lastIndex - 1].get();
        if (!isGeometricEdit(before->OpType()))
            break;
        --lastIndex;
        last = before;
    }
    const bool tracing = debugTraceEnabled();

    if (fitIn) {
        const float z = TPrintOrderEffects::fitInZoom(info);
        debugTrace(QStringLiteral("TImageEffects.framingCorrect: fit-in zoom=%f"), {double(z)});
        if (z >= 1) {
            // The picture fits with room to spare, so a correction made for an earlier angle is
            // relaxed: 0.8 with z = 1.25 becomes 1. A rotation without a correction is left alone,
            // which keeps the user's own zoom.
            if (last->OpType() == Op::Rotate && last->OpArg2() != 0) {
                last->SetOpArg2(last->OpArg2() * z);
                offsetIfAnyZoomCorrec(z);
            }
            return;
        }
        const QPointF m = TPrintOrderEffects::calcFitInMove(info);
        const QPointF mp = percentOfFrame(info, m);
        if (last->OpType() == Op::Move) {
            debugTrace(QStringLiteral("TImageEffects.framingCorrect: fit-in, move correc=%f%%,%f%%"), {mp.x(), mp.y()});
            fitInCorrec(info, m, true);
        } else if (z <= 0) {
            debugTrace(QStringLiteral("TImageEffects.framingCorrect: fit-in failed(calc zoom=%f), move correc=%f%%,%f%%"),
                       {double(z), mp.x(), mp.y()});
            fitInCorrec(info, m, false);
        } else if (last->OpType() == Op::Zoom) {
            debugTrace(QStringLiteral("TImageEffects.framingCorrect: fit-in zoom(=%f), move correc instead=%f%%,%f%%"),
                       {double(z), mp.x(), mp.y()});
            // A shift is preferred after a zoom because it leaves the chosen zoom intact;
            // correcWithMove falls back to a zoom when shifting is not enough.
            fitInCorrec(info, m, false);
        } else if (!CanZoomMultiply(info.zoomUser * z)) {
            debugTrace(QStringLiteral("TImageEffects.framingCorrect: fit-in zoom out of bounds(=%f), move correc=%f%%,%f%%"),
                       {double(z), mp.x(), mp.y()});
            fitInCorrec(info, m, false);
        } else if (last->OpType() == Op::Rotate) {
            // 0 stands for no correction, so the first factor is stored as it is and later ones
            // are multiplied in: 0.9 followed by 0.95 gives 0.855.
            last->SetOpArg2(last->OpArg2() != 0 ? last->OpArg2() * z : z);
            offsetIfAnyZoomCorrec(z);
        } else {
            throw EappBase(QStringLiteral("TImageEffects.framingCorrect: fit-in: Unexpected case"));
        }
        return;
    }

    const float z = TPrintOrderEffects::fillInZoom(info);
    debugTrace(QStringLiteral("TImageEffects.framingCorrect: fill-in zoom=%f"), {double(z)});
    if (z > 0 && z <= 1) {
        // The picture covers more than it has to, so the rotation's enlargement is reduced:
        // correction 1.3 with z = 0.9 becomes 1.17. This lets the zoom shrink again as the user
        // turns the picture back.
        if (last->OpType() == Op::Rotate && last->OpArg2() != 0) {
            last->SetOpArg2(last->OpArg2() * z);
            offsetIfAnyZoomCorrec(z);
        }
        return;
    }
    // Only for the trace: applies the factor to check the outcome. zoomUser must be put back, as
    // the move computed next depends on the info as replayed.
    if (tracing && z > 1) {
        const float keep = info.zoomUser;
        info.zoomUser *= z;
        debugTrace(QStringLiteral("TImageEffects.framingCorrect: fill-in zoom2=%f"),
                   {double(TPrintOrderEffects::fillInZoom(info))});
        info.zoomUser = keep;
    }
    const QPointF m = TPrintOrderEffects::calcFillInMove(info);
    const QPointF mp = percentOfFrame(info, m);
    bool zoomOrRotateBranch = false;
    if (last->OpType() == Op::Move) {
        debugTrace(QStringLiteral("TImageEffects.framingCorrect: fill-in, move correc=%f%%,%f%%"), {mp.x(), mp.y()});
        // With userMove true the adjustment is added to the user's displacement through OffsetAdd,
        // and a zoom is added only if still needed.
        fillInCorrec(info, m, true);
    } else if (z <= 0) {
        debugTrace(QStringLiteral("TImageEffects.framingCorrect: fill-in failed(calc zoom=%f), move correc=%f%%,%f%%"),
                   {double(z), mp.x(), mp.y()});
        fillInCorrec(info, m, false);
    } else if (last->OpType() == Op::Zoom) {
        zoomOrRotateBranch = true;
        debugTrace(QStringLiteral("TImageEffects.framingCorrect: fill-in zoom(=%f), move correc instead=%f%%,%f%%"),
                   {double(z), mp.x(), mp.y()});
        fillInCorrec(info, m, false);
    } else {
        zoomOrRotateBranch = true;
        if (!CanZoomMultiply(info.zoomUser * z)) {
            debugTrace(QStringLiteral("TImageEffects.framingCorrect: fill-in zoom out of bounds(=%f), move correc=%f%%,%f%%"),
                       {double(z), mp.x(), mp.y()});
            fillInCorrec(info, m, false);
        } else if (last->OpType() == Op::Rotate) {
            last->SetOpArg2(last->OpArg2() != 0 ? last->OpArg2() * z : z);
            offsetIfAnyZoomCorrec(z);
        } else {
            throw EappBase(QStringLiteral("TImageEffects.framingCorrect: fill-in: Unexpected case"));
        }
    }
    if (tracing && zoomOrRotateBranch) {
        // Reset leaves src, dst and rotate90 in place, so the corrected log can be replayed into
        // the same record. This check, including its exception, runs only while tracing is on.
        info.Reset();
        play(info);
        const float z3 = TPrintOrderEffects::fillInZoom(info);
        debugTrace(QStringLiteral("TImageEffects.framingCorrect: fill-in zoom3=%f"), {double(z3)});
        if (z3 <= 0) {
            throw EappBase(FormatSafe(QStringLiteral("TImageEffects.framingCorrect: fill-in failed, calcZoom3=%.2f"),
                                      {double(z3)}));
        }
    }
}

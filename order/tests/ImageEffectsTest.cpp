// The edit-operation log: merging, groups, undo, classification and replay.
#include "foundation/core/AppException.h"
#include "order/effects/ImageEffects.h"

#include <QMetaProperty>
#include <gtest/gtest.h>

namespace {

using Op = TImageEffectOpType;

// Lists the operation types from oldest to newest. Comparing the whole list shows merges, removals
// and reordering in one check.
std::vector<Op> types(const TImageEffects& log)
{
    std::vector<Op> out;
    for (int i = 0; i < log.Count(); ++i)
        out.push_back(log.Item(i)->OpType());
    return out;
}

// Returns a null string when nothing is raised. Exceptions outside the EappBase family are not
// caught here and fail the test.
QString raisedMessage(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const EappBase& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(ImageEffects, AnglesStayWithinOneTurnAndMergeIntoOneRotation)
{
    TImageEffects log;
    // 370 - 360 = 10, and further down -90 + 360 = 270. The second call changes the existing
    // rotation, so the count stays at 1.
    log.SetAngle(370);
    EXPECT_FLOAT_EQ(log.GetAngle(), 10);
    log.SetAngle(-90);
    EXPECT_FLOAT_EQ(log.GetAngle(), 270);
    EXPECT_EQ(log.Count(), 1);

    TImageEffects turns;
    // Four quarter turns make 360, which comes back to 0. The rotation stays in the log with angle
    // 0; it is not removed.
    for (int i = 0; i < 4; ++i)
        turns.AngleAdd(90);
    ASSERT_EQ(turns.Count(), 1);
    EXPECT_EQ(turns.Item(0)->OpType(), Op::Rotate);
    EXPECT_FLOAT_EQ(turns.Item(0)->OpArg1(), 0);
}

TEST(ImageEffects, SettersClampOutOfRangeValues)
{
    TImageEffects log;
    log.SetZoom(50);
    EXPECT_FLOAT_EQ(log.GetZoomReal(), 23); // the largest zoom, not the slider's 10
    log.SetZoom(0.01f);
    EXPECT_FLOAT_EQ(log.GetZoomReal(), 0.1f);
    EXPECT_EQ(log.Count(), 1);

    log.SetBrightness(150);
    EXPECT_FLOAT_EQ(log.GetBrightness(), 100);
    // Brightness 0 means no effect, so the operation leaves the log instead of staying with a zero
    // argument.
    log.SetBrightness(0);
    EXPECT_EQ(log.FindLast(Op::Brightness), nullptr);

    log.SetLightness(30);
    EXPECT_FLOAT_EQ(log.GetLightness(), 30);
    // A value below the range leaves no operation behind either, so the zoom is all that remains
    // at the end.
    log.SetLightness(-5);
    EXPECT_EQ(log.FindLast(Op::Lightness), nullptr);
    EXPECT_EQ(types(log), std::vector<Op>{Op::Zoom});
}

TEST(ImageEffects, BrightnessNotLastMovesToTheEnd)
{
    TImageEffects log;
    log.SetBrightness(20);
    log.SetSepia(true);
    // The sepia stands between the two settings, so the old brightness cannot be changed in place:
    // the entry of 20 goes and 40 is placed after the sepia. There is still one brightness in the
    // log.
    log.SetBrightness(40);
    EXPECT_EQ(types(log), (std::vector<Op>{Op::Sepia, Op::Brightness}));
    EXPECT_FLOAT_EQ(log.GetBrightness(), 40);
}

TEST(ImageEffects, SepiaAndBlackAndWhiteExcludeEachOther)
{
    TImageEffects log;
    log.SetBlackAndWhite(true);
    // Switching one effect on takes the other out, so the log never holds both here. Switching the
    // active one off then leaves the log empty.
    log.SetSepia(true);
    EXPECT_EQ(types(log), std::vector<Op>{Op::Sepia});
    log.SetBlackAndWhite(true);
    EXPECT_EQ(types(log), std::vector<Op>{Op::BlackAndWhite});
    log.SetBlackAndWhite(false);
    EXPECT_TRUE(log.isEmpty());
}

TEST(ImageEffects, FramingOperationsReplaceEachOtherUnlessAMoveIsBetween)
{
    TImageEffects log;
    log.FillIn();
    // Nothing lies between the two framings, so the second makes the first pointless and takes its
    // place.
    log.FitIn();
    EXPECT_EQ(types(log), std::vector<Op>{Op::FitIn});
    EXPECT_TRUE(log.FitInMode());

    TImageEffects moved;
    moved.FillIn();
    moved.SetOffset(QPointF(10, 5));
    // The move depends on the framing before it, so FillIn is kept and FitIn is appended.
    moved.FitIn();
    EXPECT_EQ(types(moved), (std::vector<Op>{Op::FillIn, Op::Move, Op::FitIn}));
    EXPECT_EQ(moved.GetOffset(), QPointF(0, 0)); // the framing resets the earlier move
}

TEST(ImageEffects, ConsecutiveMovesMergeButAMoveAfterAZoomIsNew)
{
    TImageEffects log;
    log.OffsetAdd(1, 2);
    // Adds to the last move: (1 + 3, 2 + 4) = (4, 6).
    log.OffsetAdd(3, 4);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.GetOffset(), QPointF(4, 6));
    log.SetZoom(2);
    // The zoom is now last, so a second move is appended. GetOffset still reports the total, (4 +
    // 1, 6 + 0).
    log.OffsetAdd(1, 0);
    EXPECT_EQ(types(log), (std::vector<Op>{Op::Move, Op::Zoom, Op::Move}));
    EXPECT_EQ(log.GetOffset(), QPointF(5, 6));
}

TEST(ImageEffects, ZoomAfterRotationSwapsBackAndFoldsTheCorrection)
{
    TImageEffects log;
    log.SetZoom(2);
    // The second argument of a rotation is a zoom correction that multiplies the user's zoom: 2 x
    // 1.5 = 3.
    log.Add(new TImageEffectOpItem(Op::Rotate, 30, 1.5f));
    EXPECT_FLOAT_EQ(log.GetZoomReal(), 3);

    // The zoom moves behind the rotation, and the rotation's correction is cleared so that 4 is
    // the real zoom and not 4 x 1.5 = 6. A correction of 0 stands for none; it is not used as a
    // factor.
    log.SetZoom(4);
    ASSERT_EQ(types(log), (std::vector<Op>{Op::Rotate, Op::Zoom}));
    EXPECT_FLOAT_EQ(log.Item(0)->OpArg2(), 0);
    EXPECT_FLOAT_EQ(log.Item(1)->OpArg1(), 4);
    EXPECT_FLOAT_EQ(log.GetZoomReal(), 4);

    // And the other way round: a rotation after a zoom merges into the earlier rotation.
    log.SetAngle(45);
    EXPECT_EQ(types(log), (std::vector<Op>{Op::Zoom, Op::Rotate}));
    EXPECT_FLOAT_EQ(log.GetAngle(), 45);
}

TEST(ImageEffects, UndoRemovesAChainedCorrectionWithItsEdit)
{
    TImageEffects log;
    log.SetSepia(true);
    log.SetOffset(QPointF(10, 0));
    // The group id -1 ties this entry to the one before it. One undo therefore removes entries 2
    // and 1, and the user does not see a half-undone move.
    log.zoomCorrec(1.2f);
    ASSERT_EQ(log.Item(2)->OpGroupId(), -1);
    log.Undo();
    EXPECT_EQ(types(log), std::vector<Op>{Op::Sepia});
}

TEST(ImageEffects, UndoRemovesAClosedGroupWhole)
{
    TImageEffects log;
    log.SetSepia(true);
    // The three edits up to GroupOpEnd share the id 1, which is how one undo finds them. The sepia
    // before them has its own undo step, and a third undo on the empty log is an error.
    log.GroupOpStart();
    log.SetZoom(2);
    log.SetAngle(90);
    log.SetOffset(QPointF(5, 5));
    log.GroupOpEnd();
    EXPECT_EQ(log.Count(), 4);
    EXPECT_EQ(log.Item(1)->OpGroupId(), 1);
    log.Undo();
    EXPECT_EQ(types(log), std::vector<Op>{Op::Sepia});
    log.Undo();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(raisedMessage([&] { log.Undo(); }), QStringLiteral("TImageEffects.Undo: nothing to undo"));
}

TEST(ImageEffects, GroupsNestAndRefuseUndoAndResetWhileOpen)
{
    TImageEffects log;
    log.GroupOpStart();
    log.SetZoom(2);
    log.GroupOpEnd();
    log.GroupOpStart();
    // A nested start joins the group already open. The sepia gets id 2, next after the zoom's 1,
    // and the group closes at the second GroupOpEnd.
    log.GroupOpStart();
    log.SetSepia(true);
    log.GroupOpEnd();
    EXPECT_TRUE(log.isInGroupOp());
    EXPECT_EQ(log.Item(1)->OpGroupId(), 2); // 1 + the largest id present
    // Undo and Reset must refuse before they touch the list, which is why both entries are still
    // counted after the two errors.
    EXPECT_EQ(raisedMessage([&] { log.Undo(); }), QStringLiteral("TImageEffects.Undo: invalid context"));
    EXPECT_EQ(raisedMessage([&] { log.Reset(); }), QStringLiteral("TImageEffects.Reset: invalid context"));
    EXPECT_EQ(log.Count(), 2);
    log.GroupOpEnd();
    EXPECT_FALSE(log.isInGroupOp());
    EXPECT_EQ(raisedMessage([&] { log.GroupOpEnd(); }), QStringLiteral("TImageEffects.GroupOpEnd: invalid context"));
    log.Reset();
    EXPECT_TRUE(log.isEmpty());
}

TEST(ImageEffects, EditsDoNotMergeAcrossAGroupBoundary)
{
    // Moves normally merge when they are neighbours. A group boundary stops this, otherwise
    // undoing the group would also take back an edit made outside it.
    TImageEffects log;
    log.GroupOpStart();
    log.SetOffset(QPointF(1, 1));
    log.GroupOpEnd();
    log.SetOffset(QPointF(2, 2)); // outside: a new operation, the group stays whole
    EXPECT_EQ(log.Count(), 2);
    log.GroupOpStart();
    log.SetOffset(QPointF(3, 3));
    log.SetOffset(QPointF(4, 4)); // inside: merges into the group's own move
    log.GroupOpEnd();
    EXPECT_EQ(log.Count(), 3);
    // Takes back the second group, whose two moves had become one entry, and the offset returns to
    // the value set between the groups.
    log.Undo();
    EXPECT_EQ(log.GetOffset(), QPointF(2, 2));
}

TEST(ImageEffects, ClassifiesWhatARenderingNeeds)
{
    // Red eye correction alone counts as needing no transformation and as moves only. Oil painting
    // needs the crop, while sepia needs a transformation without a crop.
    TImageEffects redEyes;
    redEyes.SetRedEyes(true);
    EXPECT_FALSE(redEyes.requiresTransfo());
    EXPECT_TRUE(redEyes.HasOnlyMoves());

    TImageEffects oil;
    oil.SetOilPainting(true);
    EXPECT_TRUE(oil.requiresCrop());

    TImageEffects sepia;
    sepia.SetSepia(true);
    EXPECT_TRUE(sepia.requiresTransfo());
    EXPECT_FALSE(sepia.requiresCrop());
    EXPECT_FALSE(sepia.HasOnlyMoves());
}

TEST(ImageEffects, CanZoomMultiplyKeepsTheSliderRange)
{
    TImageEffects log;
    log.SetZoom(5);
    // 5 x 2 = 10 is exactly the slider's largest zoom, so the limit itself is allowed. 5 x 0.5 =
    // 2.5 lies well inside.
    EXPECT_TRUE(log.CanZoomMultiply(2));
    EXPECT_TRUE(log.CanZoomMultiply(0.5f));
    EXPECT_FALSE(log.CanZoomMultiply(0.01f)); // 0.05 is below the smallest zoom
    EXPECT_FALSE(log.CanBrightnessAdd(-300));
}

TEST(ImageEffects, PlayWithoutSurfaceFillsTheGeometryOnly)
{
    TImageEffects log;
    log.SetSepia(true);
    log.SetZoom(2);
    log.SetOffset(QPointF(10, 0));
    log.SetAngle(90);
    TImageEffectInfo info;
    // The source and frame sizes are inputs and must be set before play, which works out the rest
    // from them.
    info.src = QSizeF(400, 300);
    info.dst = QSizeF(200, 150);
    QImage none;
    bool readOnly = false;
    // With a null image there are no pixels for the sepia to change, so it is passed over while
    // zoom, angle and offset are still worked out. The offset is 10 % of 200 = 20.
    log.play(none, readOnly, info);
    EXPECT_TRUE(none.isNull());
    EXPECT_FLOAT_EQ(info.zoomUser, 2);
    EXPECT_FLOAT_EQ(info.angle, 90);
    EXPECT_NEAR(info.offsetCalc().x(), 20, 1e-4); // 10 % of the frame width
}

TEST(ImageEffects, PlayRefusesAnEmptySource)
{
    TImageEffects log;
    TImageEffectInfo info;
    info.dst = QSizeF(200, 150);
    // info.src was left empty, so no starting zoom can be worked out. Only the beginning of the
    // message is compared.
    const QString message = raisedMessage([&] { log.play(info); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("TImageEffects.play: zoom start problem("))) << message.toStdString();
}

TEST(ImageEffects, ReplayDoesNotChangeAReadOnlySurface)
{
    TImageEffects log;
    log.SetBrightness(50);
    QImage cached(4, 4, QImage::Format_RGB32);
    cached.fill(QColor(100, 100, 100));
    const QImage before = cached.copy();
    // Shares its pixels with cached, and readOnly tells play so. Before the first change play must
    // make its own copy and clear the flag, or the cached picture would be altered for its other
    // users.
    QImage surface = cached;
    bool readOnly = true;
    TImageEffectInfo info;
    info.src = QSizeF(4, 4);
    info.dst = QSizeF(4, 4);
    log.play(surface, readOnly, info);
    EXPECT_FALSE(readOnly);
    EXPECT_EQ(cached, before);
    // Brightness 50 is the factor 0.5, a shift of 128: 100 + 128 = 228.
    EXPECT_EQ(qRed(surface.pixel(1, 1)), 228);
}

TEST(ImageEffects, OperationsPropertyGivesAndReplacesTheList)
{
    TImageEffects log;
    log.SetZoom(2);
    log.SetSepia(true);
    const int index = TImageEffects::staticMetaObject.indexOfProperty("Operations");
    // indexOfProperty gives -1 for an unknown name, and property() must not be used with that.
    ASSERT_GE(index, 0);
    const QMetaProperty prop = TImageEffects::staticMetaObject.property(index);
    const auto items = prop.read(&log).value<QList<TImageEffectOpItem*>>();
    ASSERT_EQ(items.size(), 2);
    // The property hands out the log's own items, not copies, so a reader must not delete them.
    EXPECT_EQ(items[0], log.Item(0));

    QList<TImageEffectOpItem*> loaded{new TImageEffectOpItem(Op::Rotate, 90, 0)};
    // Writing replaces the whole list. The pointers read above belong to the former list and are
    // not used after this point.
    ASSERT_TRUE(prop.write(&log, QVariant::fromValue(loaded)));
    EXPECT_EQ(types(log), std::vector<Op>{Op::Rotate});

    // The stored names of an operation, in order.
    QStringList names;
    const QMetaObject& mo = TImageEffectOpItem::staticMetaObject;
    // Starting at propertyOffset skips the properties inherited from the base class. The names and
    // their order are part of the stored form, so renaming or moving one fails here.
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
        names << QString::fromLatin1(mo.property(i).name());
    EXPECT_EQ(names, (QStringList{"OpType", "OpArg1", "OpArg2", "OpGroupId"}));
}

TEST(ImageEffects, DestroyedWithAnOpenGroupIsFreedAllTheSame)
{
    // Held by pointer so that the destruction happens inside the test. It must not throw although
    // the group is open, and the check is simply that the next line is reached.
    auto log = std::make_unique<TImageEffects>();
    log->GroupOpStart();
    log->SetZoom(2);
    log.reset(); // traces, frees
    SUCCEED();
}

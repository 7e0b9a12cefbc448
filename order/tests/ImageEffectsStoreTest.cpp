// The stored form of an edit log, and the replay's question to the main window.
#include "foundation/core/AppException.h"
#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/fakes/FakeMainFrame.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/effects/ImageEffects.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Op = TImageEffectOpType;

// The stored form refers to classes by these names, so the writer and the reader must register the
// same pairs.
void registerEffects(TXMLSerializer& s)
{
    s.ClassRegister<TImageEffects>(QStringLiteral("ImageEffects"));
    s.ClassRegister<TImageEffectOpItem>(QStringLiteral("ImageEffectOpItem"));
}

// A main window that cannot draw yet.
class TNotReadyMainFrame : public TFakeMainFrame {
public:
    // This answer is what turns both rendering calls of the last test into ETaskNotReady.
    bool Is2DrenderingReady() override { return false; }
};

} // namespace

TEST(ImageEffectsStore, LogSurvivesASaveAndALoad)
{
    TImageEffects log;
    log.SetZoom(2);
    log.Add(new TImageEffectOpItem(Op::Rotate, 30, 1.5f));
    log.zoomCorrec(1.25f); // folded into the zoom
    log.GroupOpStart();
    log.SetSepia(true);
    log.GroupOpEnd();
    log.offsetAddCorrec(2, 3); // chained to the group: -1
    // The log now holds zoom, rotation, sepia and move. The zoom correction added no entry of its
    // own, so the move has index 3.
    ASSERT_EQ(log.Item(3)->OpGroupId(), -1);
    const TImageEffectsSnapshot before = log.Snapshot();

    TXMLSerializer writer;
    registerEffects(writer);
    writer.SaveObject(&log);
    const QByteArray bytes = writer.SaveToBytes();
    EXPECT_TRUE(bytes.contains("Rotate")) << bytes.constData(); // stored by name
    EXPECT_TRUE(bytes.contains("ImageEffectOpItem"));

    TXMLSerializer reader;
    registerEffects(reader);
    reader.LoadFromBytes(bytes);
    // The caller owns the loaded object, hence the unique_ptr.
    std::unique_ptr<TImageEffects> loaded(reader.LoadObjectAs<TImageEffects>());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Snapshot().Operations(), before.Operations());
    EXPECT_FLOAT_EQ(loaded->GetZoomReal(), log.GetZoomReal());
    // One undo takes the chained move and the sepia group, leaving the zoom and the rotation: 4 -
    // 2 = 2. This works only if the group ids were stored as well.
    loaded->Undo(); // the correction with the group it follows
    EXPECT_EQ(loaded->Count(), 2);
}

TEST(ImageEffectsStore, RenderingWaitsForTheMainWindow)
{
    TNotReadyMainFrame main;
    const QImage cached(40, 30, QImage::Format_RGB32);
    TImageEffects log;
    TImageEffectInfo info;
    info.src = cached.size();
    info.dst = QSizeF(20, 15);
    QImage surface = cached;
    bool readOnly = true;
    std::unique_ptr<TQDRbitmap> bitmap;
    // The log is empty, so the replay fills the geometry but has no reason to copy the surface,
    // and readOnly is still true when rendering is asked for.
    log.play(surface, readOnly, info);
    try {
        log.generateFinalBitmap(&main, surface, readOnly, bitmap, info);
        // Reached when nothing was thrown. The try block is used instead of EXPECT_THROW because
        // the message is checked too.
        FAIL() << "no ETaskNotReady";
    } catch (const ETaskNotReady& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TPrintOrderEffects.GenerateFinalBitmap: 2D rendering not ready"));
    }
    EXPECT_TRUE(readOnly); // handed back as it came
    EXPECT_EQ(surface, cached);
    EXPECT_FALSE(bitmap);
    // Rendering from a snapshot must refuse in the same way and also leave the surface alone.
    EXPECT_THROW(log.Snapshot().renderFinalBitmap(&main, surface, readOnly, bitmap, info), ETaskNotReady);
    EXPECT_EQ(surface, cached);
}

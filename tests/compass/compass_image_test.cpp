/*
 * Checks, through a recording painter, when a CompassImage renders its picture anew and when it
 * reuses what it has. The picture is played into a layer at the first draw and again after a
 * change of size or picture; other draws copy that layer to the surface. The tests read this from
 * one PaintLog, counting layers created and comparing the contents of layers drawn.
 */
#include "compass/compass_image.h"

#include "emf_fixture.h"

using namespace orvalen;

namespace {

// The line ends at the far corner of PlainHeader's device, so its last point shows how far the
// picture was stretched.
std::shared_ptr<const EmfPicture> OneLine() {
    EmfWriter w(PlainHeader());
    w.MoveTo(0, 0).LineTo(1000, 1000);
    return ParseEnhMetaFile(w.Finish());
}

TEST(CompassImage, PlaysOncePerSizeAndCopiesTheLayerEachTime) {
    CompassImage image(OneLine());
    ASSERT_TRUE(image.HasPicture());
    PaintLog log;
    {
        RecordingPainter painter({200, 100}, log);
        image.Draw(painter);
        image.Draw(painter);
    }
    RecordingPainter resized({50, 50}, log);
    image.Draw(resized);

    const auto created = log.All<PaintLog::LayerCreated>();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].size, (PixelSize{200, 100}));
    EXPECT_EQ(created[1].size, (PixelSize{50, 50}));

    const auto drawn = log.All<PaintLog::LayerDrawn>();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].content, drawn[1].content);  // the same rendering, reused
    EXPECT_NE(drawn[1].content, drawn[2].content);
    for (const auto& d : drawn) {
        EXPECT_EQ(d.x, 0);
        EXPECT_EQ(d.y, 0);
    }
    // The layer holds the picture stretched over the whole surface.
    const auto lines = drawn[0].content->All<PaintLog::Path>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].path.Points().back(), (PointD{200, 100}));
    EXPECT_EQ(drawn[2].content->All<PaintLog::Path>()[0].path.Points().back(), (PointD{50, 50}));
}

TEST(CompassImage, WithoutPictureDrawsNothing) {
    CompassImage image(OneLine());
    image.Reset(nullptr);
    EXPECT_FALSE(image.HasPicture());
    PaintLog log;
    RecordingPainter painter({100, 100}, log);
    image.Draw(painter);
    EXPECT_TRUE(log.entries.empty());
}

TEST(CompassImage, ResetRendersTheNewPicture) {
    CompassImage image(OneLine());
    PaintLog log;
    // One size for both draws, so the second layer can come from Reset alone.
    RecordingPainter painter({100, 100}, log);
    image.Draw(painter);
    image.Reset(OneLine());
    image.Draw(painter);
    EXPECT_EQ(log.All<PaintLog::LayerCreated>().size(), 2u);
}

}  // namespace

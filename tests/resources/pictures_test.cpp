/*
 * Looks pictures up by their resource number and checks their size, their alpha and a few chosen
 * pixels. The samples sit where a mix-up would show: red above green tells an upside-down picture,
 * and pure red tells swapped channels. A pixel holds alpha in its top byte, then red, green and
 * blue.
 */
#include "resources/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "resources/resource_ids.h"

using namespace orvalen;

namespace {

// Pixels lie row by row from the top: (9, 2) in a picture 19 wide is index 2 * 19 + 9 = 47. Keep x
// below the width, since a larger one lands in the next row.
std::uint32_t At(const Picture& p, int x, int y) {
    return p.argb.at(static_cast<std::size_t>(y * p.width + x));
}

constexpr std::uint32_t kButtonFace = 0xFFC0C0C0;

TEST(Pictures, SizesAndUnknownNumbers) {
    const struct {
        int id, size;
    } cases[] = {{IDR_MAINFRAME, 32}, {IDB_ABOUT, 19}, {IDB_CONFIG, 19}, {IDB_BROWSE, 19}};
    for (const auto& c : cases) {
        const Picture& p = PictureResource(c.id);
        EXPECT_EQ(p.width, c.size) << c.id;
        EXPECT_EQ(p.height, c.size) << c.id;
        EXPECT_EQ(p.argb.size(), static_cast<std::size_t>(c.size * c.size)) << c.id;
    }
    // A number without a picture gives an empty one, so callers can test the width or the array.
    EXPECT_EQ(PictureResource(0).width, 0);
    EXPECT_TRUE(PictureResource(130).argb.empty());
}

// Button pictures are opaque on the button face; the icon is transparent
// around its drawing.
TEST(Pictures, BackgroundsAndKeyColours) {
    for (int id : {IDB_ABOUT, IDB_CONFIG, IDB_BROWSE}) {
        const Picture& p = PictureResource(id);
        EXPECT_TRUE(std::all_of(p.argb.begin(), p.argb.end(), [](std::uint32_t c) {
            return (c >> 24) == 0xFF;
        })) << id;
        EXPECT_EQ(At(p, 0, 18), kButtonFace) << id;
    }
    const Picture& rose = PictureResource(IDB_BROWSE);
    EXPECT_EQ(At(rose, 9, 2), 0xFFFF0000u);   // north point red
    EXPECT_EQ(At(rose, 9, 16), 0xFF00FF00u);  // south point green
    EXPECT_EQ(At(rose, 2, 9), 0xFFFFFFFFu);   // west and east white
    EXPECT_EQ(At(rose, 16, 9), 0xFFFFFFFFu);
    EXPECT_EQ(At(rose, 9, 0), 0xFF000000u);  // outlined

    const Picture& question = PictureResource(IDB_ABOUT);
    EXPECT_NE(std::find(question.argb.begin(), question.argb.end(), 0xFFFFFF00u),
              question.argb.end());

    const Picture& icon = PictureResource(IDR_MAINFRAME);
    // Alpha alone is compared, because the colour under a fully transparent pixel is not seen.
    EXPECT_EQ(At(icon, 0, 0) >> 24, 0u);
    EXPECT_EQ(At(icon, 16, 16), 0xFF800000u);  // the dark-red centre
}

}  // namespace

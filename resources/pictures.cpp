/*
 * Turns pictures drawn as rows of letters into ARGB pixels and serves them by resource number.
 * Each letter is a key of the palette, and the compiler checks the drawings for their size and for
 * unknown letters, which lets the decoding go without checks of its own. PictureResource decodes
 * all four drawings on its first call and hands out references to the same objects afterwards.
 */
#include "resources/pictures.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/translation.h"
#include "resources/resource_ids.h"

namespace orvalen {

namespace {

// The sixteen colours of the classic palette, one letter each; '.' is
// transparent (icons only).
struct PaletteEntry {
    char key;
    // Alpha in the top byte, then red, green and blue: 0xFF800000 is an opaque dark red,
    // 0x00000000 fully transparent.
    std::uint32_t argb;
};

constexpr std::array<PaletteEntry, 17> kPalette{{
    {'.', 0x00000000},
    {'k', 0xFF000000},  // black
    {'r', 0xFF800000},  // dark red
    {'g', 0xFF008000},  // dark green
    {'y', 0xFF808000},  // dark yellow
    {'b', 0xFF000080},  // dark blue
    {'m', 0xFF800080},  // dark magenta
    {'c', 0xFF008080},  // dark cyan
    {'l', 0xFFC0C0C0},  // light grey, the button face
    {'d', 0xFF808080},  // dark grey
    {'R', 0xFFFF0000},
    {'G', 0xFF00FF00},
    {'Y', 0xFFFFFF00},
    {'B', 0xFF0000FF},
    {'M', 0xFFFF00FF},
    {'C', 0xFF00FFFF},
    {'W', 0xFFFFFFFF},
}};

// Linear search by letter; nullptr for a letter the palette lacks. It is constexpr so that the
// static_asserts below can run it at compile time, and the pointer leads into kPalette, so it
// stays valid.
constexpr const PaletteEntry* FindColour(char key) {
    for (const PaletteEntry& e : kPalette) {
        if (e.key == key) {
            return &e;
        }
    }
    return nullptr;
}

// Wants exactly `width` letters in every row, each of them in the palette. Height is deduced from
// the array, so the number of rows is not tested here but by std::size in the asserts.
template <std::size_t Height>
constexpr bool IsWellFormed(const std::string_view (&rows)[Height], std::size_t width) {
    for (std::string_view row : rows) {
        if (row.size() != width) {
            return false;
        }
        for (char key : row) {
            if (FindColour(key) == nullptr) {
                return false;
            }
        }
    }
    return true;
}

// One row of pixels per line.
// clang-format off
// Three orbits crossing over a dark-red nucleus.
constexpr std::string_view kProgramIcon[] = {
    "................................",
    "................................",
    "................................",
    "........ggggg......MMMMM........",
    ".......gg...gg....MM...MM.......",
    ".......g.....gg..MM.....M.......",
    ".......g......ggMM......M.......",
    ".......g.......MM.......M.......",
    ".......g......MMgg......M.......",
    ".......g.....MM..gg.....M.......",
    ".......gg..BBMBBBBgBB..MM.......",
    "......BBgBBBM......gBBBMBB......",
    "....BBB.g..MM.kkkk.gg..M.BBB....",
    "..BBB...gg.M.krrrrk.g.MM...BBB..",
    ".BB......gMMkrRRrrrkggM......BB.",
    ".B.......gM.krRrrrrk.MM.......B.",
    ".B.......MM.krrrrrrk.Mg.......B.",
    ".BB......MggkrrrrrrkMMg......BB.",
    "..BBB...MM.g.krrrrk.M.gg...BBB..",
    "....BBB.M..gg.kkkk.MM..g.BBB....",
    "......BBMBBBg......MBBBgBB......",
    ".......MM..BBgBBBBMBB..gg.......",
    ".......M.....gg..MM.....g.......",
    ".......M......ggMM......g.......",
    ".......M.......MM.......g.......",
    ".......M......MMgg......g.......",
    ".......M.....MM..gg.....g.......",
    ".......MM...MM....gg...gg.......",
    "........MMMMM......ggggg........",
    "................................",
    "................................",
    "................................",
};

// A question mark for the About button.
constexpr std::string_view kAboutBitmap[] = {
    "lllllllllllllllllll",
    "llllllkkkkkkkllllll",
    "lllllkkYYYYYkklllll",
    "llllkkYYYYYYYkkllll",
    "llllkYYYYYYYYYkllll",
    "llllkYYYkkkYYYkllll",
    "llllkYYYklkYYYkllll",
    "llllkkkkkkkYYYkllll",
    "lllllllkkkYYYYkllll",
    "lllllllkYYYYYkkllll",
    "lllllllkYYYYkklllll",
    "lllllllkYYYkkllllll",
    "lllllllkYYYklllllll",
    "lllllllkkkkklllllll",
    "lllllllkYYYklllllll",
    "lllllllkYYYklllllll",
    "lllllllkYYYklllllll",
    "lllllllkkkkklllllll",
    "lllllllllllllllllll",
};

// Hammer and screwdriver for the configuration button.
constexpr std::string_view kConfigBitmap[] = {
    "llllllkllllllllllll",
    "lllllkdklllllllllll",
    "llllkdddklllllkllll",
    "lllkdddklllllkRklll",
    "llkdddklllllkRRRkll",
    "lkdddkyklllkRRRklll",
    "kdddkkyyklkRRRkllll",
    "lkdkllkyykkWRklllll",
    "llkllllkykWkkllllll",
    "llllllllkWkklllllll",
    "lllllllkWkyykllllll",
    "llllllkWklkyyklllll",
    "lllllkWklllkyykllll",
    "llllkWklllllkyyklll",
    "lllkWklllllllkyykll",
    "llllklllllllllkyykl",
    "lllllllllllllllkkll",
    "lllllllllllllllllll",
    "lllllllllllllllllll",
};

// Compass rose for the picture chooser: red north, green south.
constexpr std::string_view kBrowseBitmap[] = {
    "lllllllllklllllllll",
    "llllllllkRkllllllll",
    "llllllllkRkllllllll",
    "lllllllkRRRklllllll",
    "lllllllkRRRklllllll",
    "lllllllkRRRklllllll",
    "llllllkRRRRRkllllll",
    "lllkkkWkRRRkWkkklll",
    "lkkWWWWWkRkWWWWWkkl",
    "kWWWWWWWWkWWWWWWWWk",
    "lkkWWWWWkGkWWWWWkkl",
    "lllkkkWkGGGkWkkklll",
    "llllllkGGGGGkllllll",
    "lllllllkGGGklllllll",
    "lllllllkGGGklllllll",
    "lllllllkGGGklllllll",
    "llllllllkGkllllllll",
    "llllllllkGkllllllll",
    "lllllllllklllllllll",
};

// clang-format on

static_assert(IsWellFormed(kProgramIcon, 32) && std::size(kProgramIcon) == 32);
// A drawing edited to a wrong size or with a stray letter stops the build here. A new drawing
// needs an assert of its own, since Decode relies on it.
static_assert(IsWellFormed(kAboutBitmap, 19) && std::size(kAboutBitmap) == 19);
static_assert(IsWellFormed(kConfigBitmap, 19) && std::size(kConfigBitmap) == 19);
static_assert(IsWellFormed(kBrowseBitmap, 19) && std::size(kBrowseBitmap) == 19);

// Appends the pixels row by row from the top, so column x of row y lands at y * width + x. In the
// program icon, column 8 of row 3 is 'g', which becomes 0xFF008000 at index 3 * 32 + 8 = 104.
template <std::size_t Height>
Picture Decode(const std::string_view (&rows)[Height], std::string_view name) {
    Picture p;
    p.name = name;
    // The first row gives the width for all; the asserts have made sure that the others match it.
    p.width = static_cast<int>(rows[0].size());
    p.height = static_cast<int>(Height);
    p.argb.reserve(rows[0].size() * Height);
    for (std::string_view row : rows) {
        for (char key : row) {
            // FindColour cannot give nullptr here, because the asserts have already looked up
            // every letter of the drawings.
            p.argb.push_back(FindColour(key)->argb);
        }
    }
    return p;
}

struct Resource {
    int id;
    Picture picture;
};

}  // namespace

// The references lead to function-local statics, so they stay valid until the program exits. C++
// runs the initialisation once, even when several threads make the first call together.
const Picture& PictureResource(int resourceId) {
    // ORV_TR_NOOP leaves the button names in the source language: a translation made here would be
    // frozen at the first call, whatever lookup was installed later.
    static const std::array<Resource, 4> resources{{
        {IDR_MAINFRAME, Decode(kProgramIcon, "Orvalen")},
        {IDB_ABOUT, Decode(kAboutBitmap, ORV_TR_NOOP("Pictures", "À propos"))},
        {IDB_CONFIG, Decode(kConfigBitmap, ORV_TR_NOOP("Pictures", "Configuration"))},
        {IDB_BROWSE, Decode(kBrowseBitmap, ORV_TR_NOOP("Pictures", "Parcourir"))},
    }};
    // One empty picture shared by all unknown numbers, so that the function has something to refer
    // to in that case too.
    static const Picture none;
    for (const Resource& r : resources) {
        if (r.id == resourceId) {
            return r.picture;
        }
    }
    return none;
}

}  // namespace orvalen

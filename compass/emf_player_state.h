// The player's state: the drawing state of the recorded device (map mode,
// window and viewport, world transform, objects, path, clip, saved states),
// the mapping of every point to the target surface and what was last handed
// to the painter. Its record visitor, one operator() per record kind, is in
// emf_player.cpp; its state steps in emf_player_state.cpp. Internal to the
// compass folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compass/emf.h"
#include "compass/emf_geometry.h"
#include "compass/emf_objects.h"
#include "compass/emf_picture.h"
#include "compass/emf_text.h"
#include "compass/emf_transform.h"

namespace orvalen::emf_play {

using namespace emf;

enum RegionMode : std::uint32_t {
    kRgnAnd = 1,
    kRgnOr = 2,
    kRgnXor = 3,
    kRgnDiff = 4,
    kRgnCopy = 5
};

inline constexpr std::uint32_t kTransparent = 1;
inline constexpr std::uint32_t kWinding = 2;
inline constexpr std::uint32_t kClockwise = 2;
inline constexpr std::uint32_t kTaUpdateCp = 1, kTaHMask = 6, kTaRight = 2, kTaCentre = 6;
inline constexpr std::uint32_t kTaVMask = 24, kTaBottom = 8, kTaBaseline = 24;
inline constexpr std::uint32_t kEtoOpaque = 2, kEtoClipped = 4;
enum TransformMode : std::uint32_t {
    kMwtIdentity = 1,
    kMwtLeftMultiply = 2,
    kMwtRightMultiply = 3
};

inline constexpr std::size_t kMaxSaveDepth = 256;
inline constexpr std::size_t kMaxClipSteps = 64;
inline constexpr std::size_t kMaxPathPoints = 1'000'000;
// What drawing costs the painter, in units of about a microsecond at the
// window's size: each drawing, each point of its figures, each character and
// each bitmap pixel adds its share. A play stops at the first drawing that
// would go past the budget, so that no file holds the window for long; empty
// texts and tiny fills cost little, a single huge record what it costs.
// Strokes and fills cost by the length of their figures on the surface too,
// since the rasteriser walks every pixel row that an edge spans.
inline constexpr std::size_t kWorkBudget = 250'000;
inline constexpr std::size_t kDrawingCost = 8;
inline constexpr std::size_t kPointsPerUnit = 4;
inline constexpr std::size_t kCharacterCost = 4;
inline constexpr std::size_t kPixelsPerUnit = 64;
inline constexpr double kThinStrokePerPixel = 1.0 / 128;
inline constexpr double kWideStrokePerPixel = 1.0 / 4;
inline constexpr double kWideStrokePerPixelAndWidth = 1.0 / 512;
inline constexpr double kFillPerPixel = 1.0 / 16;

inline constexpr Rgb kPaper{255, 255, 255};

// The state that saving and restoring covers.
struct DcState {
    Page page;
    Affine world;
    PenDef pen = StockPen({0, 0, 0}, false);
    BrushDef brush = SolidBrush(255);
    FontDef font = StockFont(false, 700);
    Rgb textColour{0, 0, 0};
    Rgb bkColour{255, 255, 255};
    bool bkOpaque = true;
    FillRule fillRule = FillRule::Alternate;
    std::uint32_t textAlign = 0;
    bool clockwise = false;
    Mix mix = Mix::Copy;                                // of pens and brushes
    std::shared_ptr<const std::vector<ClipStep>> clip;  // none: the whole surface
    PointD current;                                     // logical
};

class Player {
  public:
    Player(Painter& painter, const EmfPicture& pic, const TargetRect& target);

    void Play();

    void operator()(const Poly& r);
    void operator()(const PolyPoly& r);
    void operator()(const Extent& r);
    void operator()(const Origin& r);
    void operator()(const ScaleExtent& r);
    void operator()(const Setting& r);
    void operator()(const MoveTo& r);
    void operator()(const LineTo& r);
    void operator()(const ClipRect& r);
    void operator()(const SaveDc& r);
    void operator()(const RestoreDc& r);
    void operator()(const WorldTransform& r);
    void operator()(const CreateObject& r);
    void operator()(const SelectObject& r);
    void operator()(const DeleteObject& r);
    void operator()(const Box& r);
    void operator()(const AngleArc& r);
    void operator()(const PathOp& r);
    void operator()(const ClipRegion& r);
    void operator()(const PatBlt& r);
    void operator()(const Bitmap& r);
    void operator()(const Pixel& r);
    void operator()(const Text& r);

  private:
    enum class PathState { None, Open, Closed };

    const Affine& ToDevice();
    bool Scalable() const { return ScalableMode(m_dc.page.mapMode); }
    void Changed() { m_transformValid = false; }

    PointD Map(double x, double y) { return MapPoint(ToDevice(), x, y); }
    PointD Map(PointL p) { return Map(p.x, p.y); }
    PointD Map(PointD p) { return Map(p.x, p.y); }

    // Where a drawing record builds its figures: the open path, or a scratch path.
    PathData* Begin();
    void Finish(PathPaint paint);
    void StartFigureAtCurrent(PathData& out);
    void DrawPoints(const PointRun& run, bool close, PathPaint paint);

    PenSpec CurrentPen() { return ToPenSpec(m_dc.pen, ToDevice()); }
    BrushSpec CurrentBrush();
    FontSpec CurrentFont() { return ToFontSpec(m_dc.font, ToDevice()); }
    void SendPen(const PenSpec& pen);
    void SendBrush(const BrushSpec& brush);
    void SendBackground();
    void SendMix(Mix mix);
    // Takes `cost` from the budget; false, and the play stops, when it would run out.
    bool Afford(std::size_t cost);
    double VisibleLength(const PathData& path) const;
    // Clip changes reach the painter just before the next drawing, so that
    // runs of changes cost one clip computation.
    void ClipChanged() { m_clipPending = true; }
    void SendClip();
    void CombineClip(ClipOp op, const PathData& area, FillRule rule);
    std::optional<ClipOp> RegionOp(std::uint32_t mode) const;

    Painter& m_painter;
    const EmfPicture& m_pic;
    TargetRect m_target;
    Affine m_base;  // reference-device pixels to the target surface
    DcState m_dc;
    std::vector<DcState> m_saved;
    std::unordered_map<std::uint32_t, Object> m_objects;
    Affine m_transform;
    bool m_transformValid = false;

    PathState m_pathState = PathState::None;
    PathData m_path;  // device pixels
    bool m_figureOpen = false;
    PathData m_scratch;

    std::optional<PenSpec> m_sentPen;
    std::optional<BrushSpec> m_sentBrush;
    std::optional<std::pair<bool, Rgb>> m_sentBackground;
    bool m_clipPending = false;
    bool m_clipSent = false;
    std::optional<Mix> m_sentMix;
    std::size_t m_work = 0;
    bool m_stopped = false;
    // The last monochrome pattern coloured for use: its image and colours.
    struct ColouredPattern {
        std::uint32_t image;
        Rgb foreground, background;
        std::shared_ptr<const Picture> picture;
    };
    std::optional<ColouredPattern> m_pattern;
};

}  // namespace orvalen::emf_play

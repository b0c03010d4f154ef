// Small pictures written record by record, and their playing into a
// recording painter.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "compass/emf.h"
#include "compass/emf_writer.h"
#include "platform/fake/recording_painter.h"

namespace orvalen {

// A reference device of 1000 x 1000 pixels on 100 x 100 mm whose whole area is
// the frame: played into 1000 x 1000, a reference pixel is a target pixel.
inline EmfWriter::Header PlainHeader(std::uint16_t handles = 8) {
    return {{0, 0, 999, 999}, {0, 0, 10000, 10000}, {1000, 1000}, {100, 100}, handles};
}

inline PaintLog PlayBytes(const std::vector<std::uint8_t>& bytes,
                          TargetRect target = {0, 0, 1000, 1000}) {
    PaintLog log;
    const auto picture = ParseEnhMetaFile(bytes);
    EXPECT_NE(picture, nullptr);
    if (picture) {
        RecordingPainter painter({target.right, target.bottom}, log);
        PlayEnhMetaFile(painter, *picture, target);
    }
    return log;
}

// The first point of every path drawn.
inline std::vector<PointD> FirstPoints(const PaintLog& log) {
    std::vector<PointD> out;
    for (const PaintLog::Path& p : log.All<PaintLog::Path>()) {
        out.push_back(p.path.Points().front());
    }
    return out;
}

// A two-point polyline from p to p + (1, 0): its first point shows where p lands.
inline void Probe(EmfWriter& w, emf::PointL p) {
    const emf::PointL pts[] = {p, {p.x + 1, p.y}};
    w.Poly(emf::kPolyline, pts);
}

}  // namespace orvalen

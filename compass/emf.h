// Enhanced-metafile pictures: our own bounds-checked reader and a player that
// draws a parsed picture through a Painter.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/painter.h"

namespace orvalen {

class EmfPicture;

// Files larger than this are refused unread.
inline constexpr std::uint64_t kMaxEmfFileBytes = 8u << 20;

// The whole file, parsed and checked; nullptr on any failure (missing file,
// too large, malformed), never a message.
std::shared_ptr<const EmfPicture> LoadEnhMetaFile(const std::string& path);
// The same with the reason of a failure: `error` is the errno of a file that
// could not be read, 0 with no picture for one that is no enhanced metafile
// (damaged or too large included).
struct EmfLoad {
    std::shared_ptr<const EmfPicture> picture;
    int error = 0;
};
EmfLoad ReadEnhMetaFile(const std::string& path);
std::shared_ptr<const EmfPicture> ParseEnhMetaFile(std::span<const std::uint8_t> bytes);

// A rectangle of the surface in device pixels; right and bottom are the far edges.
struct TargetRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Plays the picture with its frame stretched onto `target`, each axis on its
// own. Leaves the painter unclipped and painting over (Mix::Copy).
void PlayEnhMetaFile(Painter& painter, const EmfPicture& picture, const TargetRect& target);

}  // namespace orvalen

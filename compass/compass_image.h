// The compass picture as the window shows it: the picture is played once per
// surface size into a layer, and each later draw copies that layer.
#pragma once

#include <memory>

#include "compass/emf.h"
#include "platform/painter.h"

namespace orvalen {

class CompassImage {
  public:
    CompassImage() = default;
    explicit CompassImage(std::shared_ptr<const EmfPicture> picture);

    bool HasPicture() const { return m_picture != nullptr; }
    // Replaces the picture (nullptr: none) and forgets the rendered layer.
    void Reset(std::shared_ptr<const EmfPicture> picture);
    // Draws the picture stretched over the whole surface; with none, draws nothing.
    void Draw(Painter& painter);

  private:
    std::shared_ptr<const EmfPicture> m_picture;
    std::unique_ptr<Layer> m_layer;
};

}  // namespace orvalen

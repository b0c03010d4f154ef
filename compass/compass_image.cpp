/*
 * Plays the shared picture into a layer of the surface's size and copies it on later draws,
 * rendering again after a size change or Reset.
 */
#include "compass/compass_image.h"

#include <utility>

namespace orvalen {

CompassImage::CompassImage(std::shared_ptr<const EmfPicture> picture)
    : m_picture(std::move(picture)) {}

void CompassImage::Reset(std::shared_ptr<const EmfPicture> picture) {
    m_picture = std::move(picture);
    // A layer left here would keep showing the old picture.
    m_layer.reset();
}

void CompassImage::Draw(Painter& painter) {
    if (!m_picture) {
        return;
    }
    const PixelSize size = painter.Size();
    if (!m_layer || m_layer->Size() != size) {
        m_layer = painter.CreateLayer(size);
        if (!m_layer) {
            return;
        }
        PlayEnhMetaFile(m_layer->Paint(), *m_picture, TargetRect{0, 0, size.cx, size.cy});
    }
    painter.DrawLayer(*m_layer, 0, 0);
}

}  // namespace orvalen

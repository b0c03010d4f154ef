// The program's icon and button pictures, kept as editable pixel sources.
#pragma once

#include "platform/picture.h"

namespace orvalen {

// The picture of a resource number (resources/resource_ids.h); empty when unknown.
const Picture& PictureResource(int resourceId);

}  // namespace orvalen

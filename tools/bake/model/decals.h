#pragma once

#include "model/shapes.h"

namespace bake {

/// An outline projected on to the scope's canvas, following its surface: a window, a lamp, a stripe.
Mesh BuildDecal(const ShapeCall& call);

/// Capitals and digits drawn in flat strokes, centred and facing -z.
Mesh BuildText(const ShapeCall& call);

}  // namespace bake

#pragma once

namespace Brindlewick::Gui::Runtime::Enums {

/// Its value indexes a vector.
enum class LayoutAxis { Horizontal, Vertical };

/// Its value is the sign of the step from one item to the next: `Positive` runs down, or to the left.
enum class LayoutDirection { Positive = -1, Negative = 1 };

}  // namespace Brindlewick::Gui::Runtime::Enums

/*
 * Defines the graphics message texts from the list in messages.hpp.
 */
#include "graphics/messages.hpp"

namespace zarvelo {
ZARVELO_DEFINE_MESSAGES(GraphicsMessage, "graphics", ZARVELO_GRAPHICS_MESSAGES)
}  // namespace zarvelo

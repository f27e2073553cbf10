/*
 * Defines the PhotoMessage messages from ZARVELO_PHOTO_MESSAGES under the name "photo".
 */
#include "photo/messages.hpp"

namespace zarvelo {
ZARVELO_DEFINE_MESSAGES(PhotoMessage, "photo", ZARVELO_PHOTO_MESSAGES)
}  // namespace zarvelo

/*
 * Defines the flash catalogue here, so catalogueOf(FlashMessage) finds it.
 */
#include "flash/messages.hpp"

namespace zarvelo {
ZARVELO_DEFINE_MESSAGES(FlashMessage, "flash", ZARVELO_FLASH_MESSAGES)
}  // namespace zarvelo

/*
 * Defines the text messages from ZARVELO_TEXT_MESSAGES, passing the name "texts".
 */
#include "texts/messages.hpp"

namespace zarvelo {
ZARVELO_DEFINE_MESSAGES(TextMessage, "texts", ZARVELO_TEXT_MESSAGES)
}  // namespace zarvelo

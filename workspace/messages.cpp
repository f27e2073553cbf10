/*
 * Defines the workspace message table from the list in messages.hpp.
 */
#include "workspace/messages.hpp"

namespace zarvelo {
ZARVELO_DEFINE_MESSAGES(WorkspaceMessage, "workspace", ZARVELO_WORKSPACE_MESSAGES)
}  // namespace zarvelo

#include "content/register_content.h"

namespace td::content {
void RegisterContent() {}
}  // namespace td::content

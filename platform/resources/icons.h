// Icons decoded from the icon groups, shared between LoadIconA and LoadImageA.
#pragma once

#include "platform/resources/resource_records.h"

namespace platform::res {

// The icon of group `name`, decoded once and kept; null when missing or not
// decodable.
HICON loadSharedIcon(LPCSTR name);

}  // namespace platform::res

// The pixel size of the canvas a context draws on.
#pragma once

#include "platform/gl/webgl/fixed_function_context.h"

namespace platform::webgl {

void surfaceSize(const FixedFunctionContext* context, int* width, int* height);

}  // namespace platform::webgl

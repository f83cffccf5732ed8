#pragma once
// The GL renderers include the desktop's loader; in the browser the same calls are
// WebGL 2, OpenGL ES 3.0 by its C names.
#include <GLES3/gl3.h>

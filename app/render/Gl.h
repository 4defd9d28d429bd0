#pragma once
// The one place that picks the GL headers: OpenGL 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2)
// in a browser. Everything the renderer calls exists in both.
#if defined(__EMSCRIPTEN__) || defined(DARKHOUSE_GLES)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

/*
 * Opens a hidden window through SDL, makes an OpenGL context current on it and releases both on
 * destruction. Construction stops at the first failing step and keeps SDL's message, so a caller
 * checks ok() before drawing.
 */
#include "engine/render/gl_context_offscreen.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace eng {

GlContextOffscreen::GlContextOffscreen(int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  // Attributes apply to windows and contexts created after they are set, so these precede
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow("vesk-offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) {
    error_ = SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = SDL_GetError();
    return;
  }
  SDL_GL_MakeCurrent(window_, context_);
}

GlContextOffscreen::~GlContextOffscreen() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string GlContextOffscreen::renderer_name() const {
  if (!ok()) return {};
  const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString may return null, from which a std::string must not be built.
  return s ? s : "";
}

void GlContextOffscreen::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace eng

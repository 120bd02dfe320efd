/*
 * Draws a DrawList with OpenGL: the whole list goes into one vertex and one index buffer, then
 * each batch that has something to show becomes one draw call with its own clip and texture.
 * Canvas textures are mirrored on the GPU in textures_, uploaded on first use or when their
 * version changes, and deleted after a render that didn't use them. Construction, rendering and
 * destruction all call GL, so the context must be current. If the shaders don't build, program_
 * stays 0 and render does nothing.
 */
#include "engine/ui/ui_renderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/log.h"

namespace eng {

namespace {
// Canvas y grows downwards and clip space y upwards, hence the flip: on an 800x600 canvas (400,
// 150) becomes (0, 0.5).
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_canvas;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_pos.x / u_canvas.x * 2.0 - 1.0, 1.0 - a_pos.y / u_canvas.y * 2.0, 0.0, 1.0);
}
)";

// Mode 0 is plain colour, 1 takes alpha from a one-channel texture, and 2 tints a full-colour one.
// Texture coordinates come in texels, so they are divided by the texture size.
const char* kFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform int u_mode;
uniform sampler2D u_tex;
uniform vec2 u_tex_size;
out vec4 o_color;
void main() {
  if (u_mode == 0) {
    o_color = v_color;
  } else if (u_mode == 1) {
    o_color = vec4(v_color.rgb, v_color.a * texture(u_tex, v_uv / u_tex_size).r);
  } else {
    o_color = v_color * texture(u_tex, v_uv / u_tex_size);
  }
}
)";

// Returns 0 on failure, which GL never uses as a shader name.
GLuint compile(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    print_error(format("[ui] shader: %s", log));
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

UiRenderer::UiRenderer() {
  GLuint vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
  if (vs && fs) {
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      print_error("[ui] shader program did not link");
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  // GL keeps an attached shader alive until its program is deleted, so both can go now, whether or
  // not linking worked.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!program_) return;
  u_canvas_ = glGetUniformLocation(program_, "u_canvas");
  u_mode_ = glGetUniformLocation(program_, "u_mode");
  u_tex_ = glGetUniformLocation(program_, "u_tex");
  u_tex_size_ = glGetUniformLocation(program_, "u_tex_size");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  // The vertex array records the index buffer and the attribute setup, so it must be bound first.
  // It doesn't record the GL_ARRAY_BUFFER binding, which is why render binds vbo_ again.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  using V = DrawList::Vertex;
  // Locations 0, 1 and 2 must match those declared in kVertex.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

unsigned UiRenderer::texture_for(const CanvasTexture& t) {
  Texture& gt = textures_[t.id()];
  // Set before the early return, so that an unchanged texture also survives drop_unused_textures.
  gt.used = true;
  if (gt.id != 0 && gt.version == t.version()) return gt.id;
  if (gt.id == 0) glGenTextures(1, &gt.id);
  glBindTexture(GL_TEXTURE_2D, gt.id);
  // By default GL expects rows to start at multiples of 4 bytes, which would skew an Alpha8
  // texture 5 pixels wide.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  bool alpha = t.format() == CanvasTexture::Format::Alpha8;
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t.width(), t.height(), 0, alpha ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, t.pixels().data());
  // The default minifying filter needs mipmaps; without this the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gt.version = t.version();
  return gt.id;
}

void UiRenderer::drop_unused_textures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.used) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      // Cleared so that the next render has to mark it again.
      it->second.used = false;
      ++it;
    }
  }
}

void UiRenderer::render(const DrawList& list, Vec2i window_size, float canvas_scale) {
  if (!program_ || list.indices().empty()) return;
  glViewport(0, 0, window_size.x, window_size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that drawing over an opaque target keeps it opaque: 0.5 over 1
  // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(u_canvas_, float(window_size.x) / canvas_scale, float(window_size.y) / canvas_scale);
  glUniform1i(u_tex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices().size() * sizeof(DrawList::Vertex)), list.vertices().data(),
               GL_STREAM_DRAW);
  // Lands in ebo_, which came back with the vertex array.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices().size() * sizeof(uint32_t)), list.indices().data(),
               GL_STREAM_DRAW);
  for (const auto& b : list.batches()) {
    if (b.index_count == 0) continue;
    if (b.clipped) {
      if (b.clip.size.x <= 0.0f || b.clip.size.y <= 0.0f) continue;
      glEnable(GL_SCISSOR_TEST);
      // Edges are rounded, not sizes, so clips that touch still touch in pixels. At scale 1.5, y
      // from 10 to 21 becomes 15 to 32; scissor y counts from the bottom, so a window 600 high
      // gets 568 and a height of 17.
      int x0 = int(std::lround(b.clip.position.x * canvas_scale));
      int y1 = int(std::lround(b.clip.end().y * canvas_scale));
      int w = int(std::lround(b.clip.end().x * canvas_scale)) - x0;
      int h = y1 - int(std::lround(b.clip.position.y * canvas_scale));
      glScissor(x0, window_size.y - y1, w, h);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (b.texture) {
      glBindTexture(GL_TEXTURE_2D, texture_for(*b.texture));
      glUniform1i(u_mode_, b.texture->format() == CanvasTexture::Format::Alpha8 ? 1 : 2);
      glUniform2f(u_tex_size_, float(b.texture->width()), float(b.texture->height()));
    } else {
      glUniform1i(u_mode_, 0);
    }
    // With an index buffer bound, the pointer is a byte offset: first_index 6 means 24.
    glDrawElements(GL_TRIANGLES, GLsizei(b.index_count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(uintptr_t(b.first_index) * sizeof(uint32_t)));
  }
  // Left on, the scissor would also limit later drawing and glClear.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  // Has to follow the batches, since drawing them is what marks textures as used.
  drop_unused_textures();
}

}  // namespace eng

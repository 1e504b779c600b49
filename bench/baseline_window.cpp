// rondelo_baseline: the floor any GL game pays on this machine. The game's window (345 x 540, an
// OpenGL 3.3 core context made the same way) cleared and presented 100 times a second by the same
// kind of loop as the game's host, and nothing else. Runs --seconds S (30) and prints one line:
// start (exec to the first presented frame), CPU seconds per second, peak RSS, timer events late.
// --shaded: each frame is one triangle drawn over the window with the simplest shader program
// instead of a clear, the floor of a program that draws anything with a shader: the driver's
// compiler and code generator, loaded and run, are in its start-up and memory. --view: the least a
// frame pays whose 3D view changes everywhere, as the home screen's turning table does: a 4-sample
// colour and depth image the window's size cleared, one triangle over all of it with the depth test
// on and a mipmapped texture sampled as the table's is, the samples resolved into the window.
// --box F (with --view): the same kept to a box the window's width and F of its height across its
// middle, where the home screen's table turns: the image cleared, drawn and resolved only there, and
// only the box presented (copied to the window as the game presents its changed parts, where the
// display can; else the frame is swapped whole).
// --size WxH: another window size than the game's 345 x 540.
#include "platform/app/sdl_pacing.h"
#include "platform/app/sub_buffer_presenter.h"
#include "process_stats.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

GLuint Program(const char* vertex, const char* fragment) {
  const GLuint program = glCreateProgram();
  for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  return linked ? program : 0;
}

// One triangle that covers the window, its colour from a uniform.
GLuint ShadedProgram() {
  return Program("#version 330 core\n"
                 "void main() {\n"
                 "  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
                 "  gl_Position = vec4(p, 0.0, 1.0);\n"
                 "}\n",
                 "#version 330 core\n"
                 "uniform vec4 colour;\n"
                 "out vec4 result;\n"
                 "void main() { result = colour; }\n");
}

// The table's kind of texture: 512 x 512, mipmapped, sampled with trilinear filtering, scaled so that
// every pixel reads two levels, on a triangle whose depth slopes as a tipped-back table's does.
GLuint ViewProgram() {
  return Program("#version 330 core\n"
                 "out vec2 uv;\n"
                 "void main() {\n"
                 "  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
                 "  uv = p * 0.5 + 0.5;\n"
                 "  gl_Position = vec4(p, 0.5 + 0.25 * p.y, 1.0);\n"
                 "}\n",
                 "#version 330 core\n"
                 "in vec2 uv;\n"
                 "uniform sampler2D image;\n"
                 "out vec4 result;\n"
                 "void main() { result = texture(image, uv * vec2(0.8, 1.6)); }\n");
}

GLuint TableLikeTexture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  std::vector<unsigned char> pixels;
  for (int level = 0, size = 512; size >= 1; ++level, size /= 2) {
    pixels.assign(std::size_t(size) * std::size_t(size) * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = i % 4 == 3 ? 255 : (unsigned char)((i * 2654435761u) >> 24); // opaque, busy
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return texture;
}

struct TViewImage {
  GLuint Framebuffer = 0, Colour = 0, Depth = 0;
  int Width = 0, Height = 0;

  void Prepare(int width, int height) {
    if (width == Width && height == Height) return;
    Width = width, Height = height;
    if (!Framebuffer) {
      glGenFramebuffers(1, &Framebuffer);
      glGenRenderbuffers(1, &Colour);
      glGenRenderbuffers(1, &Depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, Colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, Depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, Depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
};

} // namespace

int main(int argc, char** argv) {
  const bench::TExecClock exec(bench::NumberOption(argc, argv, "--launched-at", 0));
  const double seconds = bench::NumberOption(argc, argv, "--seconds", 30);
  const bool shaded = bench::HasOption(argc, argv, "--shaded");
  const bool view = bench::HasOption(argc, argv, "--view");
  const double box = std::clamp(bench::NumberOption(argc, argv, "--box", 1), 0.01, 1.0);
  int width = 0, height = 0;
  bench::SizeOption(argc, argv, width, height);
  const double atMain = exec.Elapsed();

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "rondelo_baseline: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_Window* window = SDL_CreateWindow(
      "Rondelo baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "rondelo_baseline: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  const double atContext = exec.Elapsed();
  GLuint program = 0, vertexArray = 0;
  if (shaded) {
    program = ShadedProgram();
    if (!program) {
      std::fprintf(stderr, "rondelo_baseline: the shader program did not link\n");
      return 1;
    }
    glGenVertexArrays(1, &vertexArray);
  }
  GLuint viewProgram = 0, texture = 0;
  TViewImage image;
  if (view) {
    viewProgram = ViewProgram();
    if (!viewProgram) {
      std::fprintf(stderr, "rondelo_baseline: the view's shader program did not link\n");
      return 1;
    }
    texture = TableLikeTexture();
    glGenVertexArrays(1, &vertexArray);
  }
  const TSubBufferPresenter presenter(window);
  const bool inParts = view && box < 1 && presenter.Ok();
  SDL_ShowWindow(window);

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 period = frequency / 100;
  Uint64 due = SDL_GetPerformanceCounter() + period;
  double start = -1, cpuAtFirst = 0, wallAtFirst = 0;
  long frames = 0, lost = 0;
  Uint64 lastTimer = 0;
  double longest = 0;
  bool quit = false;
  while (!quit) {
    SDL_Event e;
    if (WaitEventUntil(due, e)) {
      do
        quit = quit || e.type == SDL_QUIT;
      while (SDL_PollEvent(&e));
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < due) continue;
    // Timer events late by a whole period with nothing drawn: what the machine itself loses.
    if (lastTimer) {
      const double dt = double(now - lastTimer) / double(frequency);
      longest = std::max(longest, dt);
      if (dt > 1.5 * 0.01) lost += std::lround(dt / 0.01) - 1;
    }
    lastTimer = now;
    due += period;
    if (SDL_GetPerformanceCounter() > due + period) due = SDL_GetPerformanceCounter() + period;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    TDamage damage;
    damage.Reset(w, h);
    const int boxHeight = std::max(1, int(std::lround(h * box)));
    damage.Add({0, (h - boxHeight) / 2, w, (h - boxHeight) / 2 + boxHeight});
    const TPixelRect& r = damage.Rects().front();
    const int x0 = r.X0, y0 = h - r.Y1, x1 = r.X1, y1 = h - r.Y0; // GL counts rows from the bottom
    if (view) {
      image.Prepare(w, h);
      if (box < 1) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
      }
      glBindFramebuffer(GL_FRAMEBUFFER, image.Framebuffer);
      glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glEnable(GL_DEPTH_TEST);
      glUseProgram(viewProgram);
      glBindTexture(GL_TEXTURE_2D, texture);
      glBindVertexArray(vertexArray);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_SCISSOR_TEST);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, image.Framebuffer);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else if (shaded) {
      glUseProgram(program);
      glUniform4f(glGetUniformLocation(program, "colour"), 0.0f, 0.5f, 0.7f, 1.0f);
      glBindVertexArray(vertexArray);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    } else {
      glClearColor(0.0f, 0.5f, 0.7f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    if (inParts)
      presenter.Present(damage);
    else
      SDL_GL_SwapWindow(window);
    ++frames;
    if (start < 0) {
      start = exec.Elapsed();
      cpuAtFirst = bench::ProcessCpuSeconds();
      wallAtFirst = bench::ClockSeconds(CLOCK_MONOTONIC);
    }
    if (bench::ClockSeconds(CLOCK_MONOTONIC) - wallAtFirst >= seconds) quit = true;
  }
  const double wall = bench::ClockSeconds(CLOCK_MONOTONIC) - wallAtFirst;
  const double cpu = bench::ProcessCpuSeconds() - cpuAtFirst;
  std::printf("program=%s start_ms=%.1f start_precise=%d frames=%ld fps=%.2f cpu_per_s=%.4f "
              "peak_rss_kib=%ld start_phases_ms=%.1f,%.1f,%.1f max_ms=%.3f lost=%ld size=%dx%d\n",
              view && box < 1 ? "baseline_view_box"
              : view          ? "baseline_view"
              : shaded        ? "baseline_shaded"
                              : "baseline",
              start * 1000, exec.Precise() ? 1 : 0, frames, double(frames - 1) / wall, cpu / wall,
              bench::PeakRssKiB(), atMain * 1000, atContext * 1000, start * 1000, longest * 1000, lost, width,
              height);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

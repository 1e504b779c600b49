// The hidden SDL window, its context, and the framebuffer the frames are drawn into.
#include "platform/app/offscreen_window.h"

#include "platform/core/messages.h"
#include "platform/render/png_writer.h"
#include "platform/render/window_renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

// Holds everything the public methods share. Open() builds it step by step and makes Renderer
// last, so a non-null Renderer means that the window, the context and the framebuffer all exist.
// Each handle stays null or 0 until made, which lets the destructor undo a partial opening.
struct TOffscreenWindow::TImpl {
  int Width = 0, Height = 0;
  bool VideoUp = false;
  SDL_Window* Window = nullptr;
  SDL_GLContext Context = nullptr;
  GLuint Framebuffer = 0, Colour = 0;
  std::unique_ptr<TWindowRenderer> Renderer;
  std::string Error, GlRenderer;

  bool Fail(const std::string& what) {
    Error = what;
    return false;
  }

  bool Open() {
    if (Width <= 0 || Height <= 0) return Fail("the frame size must be positive");
    // SDL counts initialisations per subsystem, so several windows (one per test) may coexist.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      return Fail(std::string("no display for an OpenGL window (is DISPLAY set?): ") + SDL_GetError());
    // Set only after the initialisation succeeded, so the destructor's SDL_QuitSubSystem pairs
    // with exactly one count and leaves other windows' video alone.
    VideoUp = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The 64 x 64 size does not limit the frame, which is drawn into the renderbuffer at Width x
    // Height.
    Window = SDL_CreateWindow((ProgramName() + " (off-screen)").c_str(), SDL_WINDOWPOS_UNDEFINED,
                              SDL_WINDOWPOS_UNDEFINED, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!Window) return Fail(std::string("the window cannot be made: ") + SDL_GetError());
    Context = SDL_GL_CreateContext(Window);
    if (!Context) return Fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    // epoxy gives the version as ten times the major number plus the minor, so 3.3 reads as 33.
    if (epoxy_gl_version() < 33) return Fail("the OpenGL context is older than 3.3");
    if (const auto* name = glGetString(GL_RENDERER)) GlRenderer = reinterpret_cast<const char*>(name);

    glGenRenderbuffers(1, &Colour);
    glGenFramebuffers(1, &Framebuffer);
    if (!Allocate(Width, Height)) return false;
    Renderer = std::make_unique<TWindowRenderer>();
    return true;
  }

  // The colour buffer at width x height, attached to the framebuffer. A size the driver refuses
  // leaves the old storage in place, still complete: the error and the size it holds say so.
  bool Allocate(int width, int height) {
    // Empties the errors left by earlier calls; otherwise the check below could blame this
    // allocation for one of them.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindRenderbuffer(GL_RENDERBUFFER, Colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    GLint madeWidth = 0, madeHeight = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &madeWidth);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &madeHeight);
    // Needed besides the completeness check: if 800 x 600 is in place and a larger size is
    // refused, the framebuffer is still complete with the old storage.
    const bool stored = glGetError() == GL_NO_ERROR && madeWidth == width && madeHeight == height;
    glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Colour);
    const bool complete = stored && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The framebuffer is left unbound, so Draw() and Pixels() bind it again before using it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete)
      return Fail("the off-screen framebuffer of " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels cannot be made");
    // Stored only on success, so after a refusal these still hold the size SetSize() goes back to.
    Width = width;
    Height = height;
    return true;
  }

  void MakeCurrent() const {
    if (Context) SDL_GL_MakeCurrent(Window, Context);
  }

  ~TImpl() {
    if (Context) {
      MakeCurrent();
      // Members are destroyed after this body, when the context is already gone, so the renderer
      // is released here while its context is current.
      Renderer.reset();
      if (Framebuffer) glDeleteFramebuffers(1, &Framebuffer);
      if (Colour) glDeleteRenderbuffers(1, &Colour);
      SDL_GL_DeleteContext(Context);
    }
    if (Window) SDL_DestroyWindow(Window);
    if (VideoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

TOffscreenWindow::TOffscreenWindow(int width, int height) : impl_(std::make_unique<TImpl>()) {
  impl_->Width = width;
  impl_->Height = height;
  if (!impl_->Open()) impl_->Renderer.reset();
}

TOffscreenWindow::~TOffscreenWindow() = default;

bool TOffscreenWindow::Ok() const {
  // Also the guard of the methods below: after a failed opening they do nothing or return an empty
  // result.
  return impl_->Renderer != nullptr;
}
const std::string& TOffscreenWindow::Error() const {
  return impl_->Error;
}
const std::string& TOffscreenWindow::GlRenderer() const {
  return impl_->GlRenderer;
}
int TOffscreenWindow::Width() const {
  return impl_->Width;
}
int TOffscreenWindow::Height() const {
  return impl_->Height;
}

bool TOffscreenWindow::SetSize(int width, int height) {
  if (!Ok() || width <= 0 || height <= 0) return false;
  // An unchanged size returns before ForgetPixels(), so the last frame remains usable.
  if (width == impl_->Width && height == impl_->Height) return true;
  impl_->MakeCurrent();
  // New storage has undefined contents, so nothing drawn earlier may be reused. This holds after a
  // refusal too, since the old size is then allocated again.
  impl_->Renderer->ForgetPixels();
  if (impl_->Allocate(width, height)) return true;
  impl_->Allocate(impl_->Width, impl_->Height);
  return false;
}

void TOffscreenWindow::Draw(TWindowRoot& form) {
  if (!Ok()) return;
  impl_->MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->Framebuffer);
  const TFrameRecords& records = impl_->Renderer->RecordFrame(form, {impl_->Width, impl_->Height});
  impl_->Renderer->DrawForm(form, records, true); // its framebuffer keeps the last frame
}

void TOffscreenWindow::DrawWhole() {
  // Nothing in this class switches it off again.
  if (Ok()) impl_->Renderer->SetDrawWhole(true);
}

void TOffscreenWindow::Finish() {
  if (!Ok()) return;
  impl_->MakeCurrent();
  glFinish();
}

TPixelImage TOffscreenWindow::Pixels() const {
  if (!Ok()) return {};
  impl_->MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->Framebuffer);
  return impl_->Renderer->ReadPixels(impl_->Width, impl_->Height);
}

bool TOffscreenWindow::SavePng(const std::string& path) const {
  std::string error;
  // A write failure is printed and does not reach Error(), which tells only of the window and its
  // framebuffer.
  if (WritePng(path, Pixels(), &error)) return true;
  PrintMessage(error);
  return false;
}

int TOffscreenWindow::ViewSamples() const {
  // 0 means there is no renderer, as distinct from 1 for a view without multisampling.
  return Ok() ? impl_->Renderer->ViewSamples() : 0;
}

std::size_t TOffscreenWindow::FailureCount() const {
  return Ok() ? impl_->Renderer->FailureCount() : 0;
}

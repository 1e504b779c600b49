// The 3D view drawn for real on small scenes of our own: the lighting rule per vertex, textures,
// opacity over what lies behind the view, where each shape lands and how big, back faces, and when
// a frame is rendered anew (render events fire) or the last image is reused.
#include "gl_test_support.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/meshes.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <functional>

namespace {

constexpr int Size = 200;
constexpr TColour Behind = 0xFF336699; // what lies behind the transparent view

// A form with a solid background, a view filling it and one white light shining into the screen.
class TSmallScene {
public:
  TSmallScene() : application([] { return 0.0; }), form(application.Clock, application), window(Size, Size) {
    form.SetInnerSize(Size, Size);
    auto* back = form.Add<TRectangle>("back");
    back->Align = TPlacement::Fill;
    back->Fill.Kind = TFillStyle::TKind::Solid;
    back->Fill.Color = Behind;
    view = back->Add<TViewport3D>("view");
    view->Align = TPlacement::Fill;
    light = view->Add<TLight>("light");
    material = form.Add<TLightMaterialSource>("material");
    form.PlaceChildren();
  }

  TPixelImage Frame() {
    window.Draw(form);
    return window.Pixels();
  }
  // Turns the light so it shines along the given world direction's rotation of +Z.
  void TurnLight(const TPoint3& axis, double degrees) {
    light->SetDesignOrientation(TQuaternion::FromAxisAngle(axis, degrees), {0, 0, 0});
  }

  TProgramServices application;
  TWindowRoot form;
  TOffscreenWindow window;
  TViewport3D* view = nullptr;
  TLight* light = nullptr;
  TLightMaterialSource* material = nullptr;
};

glm::dvec3 Rgb(TColour c) {
  return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0};
}

// The lighting rule at one vertex, written out from the rule itself.
glm::dvec3 VertexColour(const TLightMaterialSource& m, TColour lightColour, glm::dvec3 toLight,
                        glm::dvec3 normal, glm::dvec3 position) {
  glm::dvec3 c = Rgb(m.Emissive) + Rgb(m.Ambient);
  const double n = std::max(0.0, glm::dot(normal, toLight));
  c += Rgb(lightColour) * n * Rgb(m.Diffuse);
  if (n > 0) {
    const glm::dvec3 v = glm::normalize(glm::dvec3(0, 0, -20) - position);
    const glm::dvec3 h = glm::normalize(toLight + v);
    c += std::pow(std::max(0.0, glm::dot(normal, h)), m.Shininess) * Rgb(m.Specular);
  }
  return glm::clamp(c, 0.0, 1.0);
}

TRgba ToPixel(glm::dvec3 c) {
  return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255)), 255};
}

TEST(SceneDrawing, LightsEachVertexByTheRuleAndBlendsByOpacity) {
  TSmallScene scene;
  ASSERT_TRUE(scene.window.Ok()) << scene.window.Error();
  auto* plane = scene.view->Add<TPlane>("plane");
  plane->MaterialSource = scene.material;
  TPixelImage texture;
  texture.Width = texture.Height = 4;
  for (int i = 0; i < 16; ++i)
    texture.Pixels.insert(texture.Pixels.end(), {200, 100, 50, 255});

  struct TCase {
    const char* What;
    TColour Diffuse, Ambient, Emissive, Specular;
    int Shininess;
    TColour LightColour;
    TPoint3 LightAxis;
    double LightDegrees; // turns the light from shining into the screen
    float PlaneSize;
    bool Textured;
    float Opacity;
  } cases[] = {
      // clang-format off
      // what                                       diffuse     ambient     emissive    specular  shin  light       axis      deg  size   tex    opacity
      {"diffuse, light from the viewer",            0xFFC08040, 0xFF000000, 0,          0,          30, 0xFFFFFFFF, {0, 1, 0},  0,  4,    false, 1},
      {"emissive and ambient add, then clamp",      0xFF004000, 0xFFA00000, 0xFF800000, 0,          30, 0xFFFFFFFF, {0, 1, 0},  0,  4,    false, 1},
      {"the light's colour scales the diffuse",     0xFFFFFFFF, 0,          0,          0,          30, 0xFF8040FF, {0, 1, 0},  0,  4,    false, 1},
      {"slanted light",                             0xFFFFFFFF, 0,          0,          0,          30, 0xFFFFFFFF, {0, 1, 0}, 60,  4,    false, 1},
      // Just behind the face: no diffuse, and no highlight although the half vector still faces it.
      {"light from just behind: ambient only",      0xFFFFFFFF, 0xFF303030, 0,          0xFFFFFFFF,  1, 0xFFFFFFFF, {0, 1, 0}, 95,  4,    false, 1},
      {"highlight toward the viewpoint",            0,          0,          0,          0xFF808080, 10, 0xFFFFFFFF, {0, 1, 0},  0,  0.5f, false, 1},
      {"highlight from the corners, not per pixel", 0,          0,          0,          0xFFFFFFFF, 30, 0xFFFFFFFF, {0, 1, 0},  0, 30,    false, 1},
      {"texture multiplies",                        0xFFFFFFFF, 0,          0,          0,          30, 0xFFFFFFFF, {0, 1, 0},  0,  4,    true,  1},
      {"opacity blends over what lies behind",      0xFFC08040, 0,          0,          0,          30, 0xFFFFFFFF, {0, 1, 0},  0,  4,    false, 0.5f},
      // clang-format on
  };
  for (const TCase& c : cases) {
    TLightMaterialSource& m = *scene.material;
    m.Diffuse = c.Diffuse, m.Ambient = c.Ambient, m.Emissive = c.Emissive, m.Specular = c.Specular;
    m.Shininess = c.Shininess;
    m.Texture = c.Textured ? &texture : nullptr;
    scene.light->Color = c.LightColour;
    scene.TurnLight(c.LightAxis, c.LightDegrees);
    plane->SetSize(c.PlaneSize, c.PlaneSize, 0.001f);
    plane->SetOpacity(c.Opacity);
    scene.view->RequestRedraw();
    const TPixelImage frame = scene.Frame();

    // The view's centre lies on the diagonal joining the face's corners (-s, -s) and (s, s): there the
    // interpolated colour is the mean of those two corners' colours.
    const TPoint3 shine = scene.light->ShineDirection();
    const glm::dvec3 toLight(-shine.X, -shine.Y, -shine.Z), normal(0, 0, -1);
    const double s = c.PlaneSize / 2;
    glm::dvec3 expected = (VertexColour(m, c.LightColour, toLight, normal, {-s, -s, 0}) +
                           VertexColour(m, c.LightColour, toLight, normal, {s, s, 0})) /
                          2.0;
    if (c.Textured) expected *= Rgb(0xFFC86432);
    expected = expected * double(c.Opacity) + Rgb(Behind) * (1.0 - c.Opacity);
    EXPECT_LE(ChannelDistance(PixelAt(frame, Size / 2, Size / 2), ToPixel(expected)), 2)
        << c.What << ": got " << PixelAt(frame, Size / 2, Size / 2) << ", expected " << ToPixel(expected);
  }
  scene.window.SavePng(ArtifactPath("scene_lighting_last_case.png"));
  EXPECT_EQ(scene.window.FailureCount(), 0u);
}

struct TBox {
  double Left = 1e9, Top = 1e9, Right = -1e9, Bottom = -1e9;
  bool Empty() const { return Right < Left; }
  void Add(double x, double y) {
    Left = std::min(Left, x), Right = std::max(Right, x);
    Top = std::min(Top, y), Bottom = std::max(Bottom, y);
  }
};

// Pixels that differ from what lies behind the view.
TBox DrawnBox(const TPixelImage& frame) {
  TBox box;
  TRgba behind{0x33, 0x66, 0x99, 255};
  for (int y = 0; y < frame.Height; ++y)
    for (int x = 0; x < frame.Width; ++x)
      if (ChannelDistance(PixelAt(frame, x, y), behind) > 40) box.Add(x + 0.5, y + 0.5);
  return box;
}

TBox ProjectedBox(const TUnitMesh& mesh, const TMatrix4& toWorld) {
  TBox box;
  for (const TMeshVertex& v : mesh.Vertices) {
    double x = 0, y = 0;
    TViewCamera::Project(toWorld.Transform({v.PX, v.PY, v.PZ}), Size, Size, x, y);
    box.Add(x, y);
  }
  return box;
}

TEST(SceneDrawing, DrawsEachShapeStretchedToItsSizeWhereTheCameraSeesIt) {
  TSmallScene scene;
  ASSERT_TRUE(scene.window.Ok()) << scene.window.Error();
  scene.material->Diffuse = 0xFFFFFFFF;
  scene.material->Ambient = 0xFF808080; // even faces turned from the light stand out
  TFontLibrary fonts;
  struct TCase {
    const char* What;
    std::function<TObject3D*(TViewport3D&)> Make;
    std::function<TUnitMesh(const TObject3D&)> Mesh; // in the object's unit frame
    bool Stretched;
  } cases[] = {
      {"box", [](TViewport3D& v) { return v.Add<TCube>("o"); },
       [](const TObject3D&) { return UnitCubeMesh(); }, true},
      {"rounded box", [](TViewport3D& v) { return v.Add<TRoundCube>("o"); },
       [](const TObject3D&) { return UnitRoundCubeMesh(); }, true},
      {"cylinder", [](TViewport3D& v) { return v.Add<TCylinder>("o"); },
       [](const TObject3D&) { return UnitCylinderMesh(32); }, true},
      {"flat rectangle", [](TViewport3D& v) { return v.Add<TPlane>("o"); },
       [](const TObject3D&) { return UnitPlaneMesh(); }, true},
      {"wire box", [](TViewport3D& v) { return v.Add<TStrokeCube>("o"); },
       [](const TObject3D&) { return UnitWireCubeMesh(); }, true},
      {"3D text, never stretched",
       [](TViewport3D& v) {
         auto* t = v.Add<TText3D>("o");
         t->SetText("Hé");
         return t;
       },
       [&](const TObject3D& o) {
         return BuildText3DMesh(fonts, static_cast<const TText3D&>(o).Text(), 12, o.Depth());
       },
       false},
  };
  int index = 0;
  for (const TCase& c : cases) {
    TObject3D* object = c.Make(*scene.view);
    object->MaterialSource = scene.material;
    object->Position.SetPoint({1, -0.5f, 2});
    object->RotationAngle.SetY(25);
    object->SetSize(3, 1.5f, c.Stretched ? 2 : 0.3f);
    const TPixelImage frame = scene.Frame();
    scene.window.SavePng(ArtifactPath("scene_shape_" + std::to_string(index++) + ".png"));
    const TMatrix4 toWorld = c.Stretched
                                 ? TMatrix4::Scaling({object->Width(), object->Height(), object->Depth()}) *
                                       object->AbsoluteMatrix()
                                 : object->AbsoluteMatrix();
    const TBox expected = ProjectedBox(c.Mesh(*object), toWorld), drawn = DrawnBox(frame);
    ASSERT_FALSE(drawn.Empty()) << c.What << " drew nothing";
    EXPECT_NEAR(drawn.Left, expected.Left, 1.5) << c.What;
    EXPECT_NEAR(drawn.Right, expected.Right, 1.5) << c.What;
    EXPECT_NEAR(drawn.Top, expected.Top, 1.5) << c.What;
    EXPECT_NEAR(drawn.Bottom, expected.Bottom, 1.5) << c.What;

    for (auto hide : {+[](TObject3D& o) { o.SetVisible(false); }, +[](TObject3D& o) { o.SetOpacity(0); }}) {
      hide(*object);
      EXPECT_TRUE(DrawnBox(scene.Frame()).Empty())
          << c.What << ": a hidden or fully transparent object shows";
      object->SetVisible(true);
      object->SetOpacity(1);
    }
    scene.view->ReleaseChild(object);
  }
  EXPECT_EQ(scene.window.FailureCount(), 0u);
}

TEST(SceneDrawing, ShowsFrontFacesAndCullsBackFaces) {
  // Lit from the viewer with no ambient term: a front face is white, the inside of a back face black.
  TSmallScene scene;
  ASSERT_TRUE(scene.window.Ok()) << scene.window.Error();
  scene.material->Diffuse = 0xFFFFFFFF;
  scene.material->Ambient = 0xFF000000;
  scene.material->Specular = 0;
  using TMake = TObject3D* (*)(TViewport3D&);
  const std::pair<const char*, TMake> shapes[] = {
      {"box", [](TViewport3D& v) -> TObject3D* { return v.Add<TCube>("o"); }},
      {"rounded box", [](TViewport3D& v) -> TObject3D* { return v.Add<TRoundCube>("o"); }},
      {"cylinder", [](TViewport3D& v) -> TObject3D* { return v.Add<TCylinder>("o"); }},
  };
  for (const auto& [what, make] : shapes) {
    TObject3D* object = make(*scene.view);
    object->MaterialSource = scene.material;
    object->SetSize(4, 4, 4);
    const TRgba centre = PixelAt(scene.Frame(), Size / 2, Size / 2);
    EXPECT_GT(std::min({centre.R, centre.G, centre.B}), 200) << what << ": " << centre;
    scene.view->ReleaseChild(object);
  }
}

TEST(SceneDrawing, RendersAnewOnlyWhenTheViewAsksOrItsImageChanges) {
  TSmallScene scene;
  ASSERT_TRUE(scene.window.Ok()) << scene.window.Error();
  auto* cube = scene.view->Add<TCube>("cube");
  cube->MaterialSource = scene.material;
  cube->SetSize(3, 3, 3);
  int renders = 0;
  cube->OnRender = [&](TNode*, TRenderContext*) { ++renders; };

  const TPixelImage first = scene.Frame();
  ASSERT_EQ(renders, 1);
  const TPixelImage again = scene.Frame();
  EXPECT_EQ(renders, 1) << "nothing changed: the last image is reused";
  EXPECT_EQ(again.Pixels, first.Pixels) << "the reused image is the same picture";

  struct TStep {
    const char* What;
    std::function<void()> Change;
  } steps[] = {
      {"a moved object", [&] { cube->Position.SetX(1); }},
      {"another anti-aliasing level", [&] { scene.view->SetMultisample(TMultisample::TwoSamples); }},
      {"a view of another shape", [&] { scene.form.SetInnerSize(Size, Size / 2.0f); }},
  };
  for (const TStep& step : steps) {
    const int before = renders;
    step.Change();
    scene.Frame();
    EXPECT_EQ(renders, before + 1) << step.What;
    scene.Frame();
    EXPECT_EQ(renders, before + 1) << step.What << ", then nothing";
  }
}

TEST(SceneDrawing, AnObjectClimbingTheViewShowsAsInAnImageDrawnAfresh) {
  // The view's image holds only the rows its objects reach, from the bottom, and grows when they
  // climb: each frame must be, to the bit, what a window that never drew the earlier ones shows.
  TSmallScene scene;
  ASSERT_TRUE(scene.window.Ok()) << scene.window.Error();
  auto* cube = scene.view->Add<TCube>("cube");
  cube->MaterialSource = scene.material;
  cube->SetSize(2, 2, 2);
  cube->RotationAngle.SetZ(30);
  for (const TColour clear : {TColour(0x00000000), TColour(0xFF202020)}) {
    scene.view->Color = clear;
    for (const float y : {4.0f, 1.0f, -2.0f, -5.0f, 0.0f, 5.0f}) {
      cube->Position.SetY(y);
      const TPixelImage shown = scene.Frame();
      TOffscreenWindow fresh(Size, Size);
      fresh.Draw(scene.form);
      EXPECT_EQ(shown.Pixels, fresh.Pixels().Pixels)
          << "clear " << std::hex << clear << std::dec << ", at " << y;
    }
  }
  EXPECT_EQ(scene.window.FailureCount(), 0u);
}

TEST(OffscreenWindow, FailsAtOnceAndSaysWhyWhenNoWindowCanBeMade) {
  // Without an X display SDL falls back to its own off-screen driver; a driver that does not exist
  // stands for a machine with neither.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = driver ? driver : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  const auto start = std::chrono::steady_clock::now();
  TOffscreenWindow window(64, 64);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (driver)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  EXPECT_FALSE(window.Ok());
  EXPECT_NE(window.Error().find("no display"), std::string::npos) << window.Error();
  EXPECT_LT(seconds, 5.0);
  TProgramServices application([] { return 0.0; });
  TWindowRoot form(application.Clock, application);
  window.Draw(form); // harmless
  EXPECT_TRUE(window.Pixels().Pixels.empty());
}

TEST(OffscreenWindow, SkipsAnImageTheDriverRefusesAndReportsItOnce) {
  TSmallScene scene;
  ASSERT_TRUE(scene.window.Ok()) << scene.window.Error();
  TPixelImage huge; // wider than any driver's texture limit
  huge.Width = 1 << 20;
  huge.Height = 1;
  huge.Pixels.assign(std::size_t(huge.Width) * 4, 255);
  auto* image = scene.form.Add<TImage>("image");
  image->SetBounds(10, 10, 50, 50);
  image->Bitmap = &huge;
  for (int i = 0; i < 3; ++i)
    scene.Frame();
  EXPECT_EQ(scene.window.FailureCount(), 1u);
  // The rest of the window is still drawn.
  EXPECT_EQ(ChannelDistance(PixelAt(scene.Frame(), 150, 150), {0x33, 0x66, 0x99, 255}), 0);
}

} // namespace

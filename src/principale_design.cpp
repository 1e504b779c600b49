// The window's design: every component of fPrincipale with its design-time values, built top-down
// in the order of the design tree, one block per component. Also generates the table image and the
// three icons, so no image file is read at run time.
#include "principale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Colours are packed with alpha in the top byte, then red, green and blue, as the shifts in
// MakeIcon read them. claNull has zero alpha as well as zero colour.
constexpr TColour claWhite = 0xFFFFFFFF, claBlack = 0xFF000000, claNull = 0x00000000;
constexpr TColour claCoral = 0xFFFF7F50, claAquamarine = 0xFF7FFFD4, claChocolate = 0xFFD2691E;
constexpr TColour claPlum = 0xFFDDA0DD;
// Only the red, green and blue of this colour reach the icons; MakeIcon writes its own alpha from
// the coverage.
constexpr TColour IconColour = 0xFFE0E0E0;

// The owner keeps the new component and the caller gets a link to it. Specular and emission are
// the same for the whole scene, so callers pass only what differs.
TLightMaterialSource* Material(TNode* owner, const char* name, TColour diffuse, TColour ambient,
                               int shininess) {
  auto* m = owner->Add<TLightMaterialSource>(name);
  m->Diffuse = diffuse;
  m->Ambient = ambient;
  m->Emissive = claNull;
  m->Specular = 0xFF606060;
  m->Shininess = shininess;
  return m;
}

TLabel* Label(TNode* parent, const char* name, const char* text, float x, float width, float height) {
  auto* l = parent->Add<TLabel>(name);
  l->SetBounds(x, 0, width, height);
  l->SetText(text);
  return l;
}

// A row label in the panel: bold, its own size, its text at the top of the row.
TLabel* RowTitle(TNode* parent, const char* name, const char* text, float width, float height) {
  // Titles start at x = 5: a width of 68 ends at 73, where lFaible and lLent begin, and a width of
  // 108 ends at 113, 5 short of the controls at 118.
  TLabel* l = Label(parent, name, text, 5, width, height);
  l->TextStyle.Size = 14;
  l->TextStyle.Bold = true;
  l->TextStyle.VertAlign = TTextAlign::Leading;
  return l;
}

TTrackBar* TrackBar(TNode* parent, const char* name, float x, float y, float width, float height,
                    float min, float max, float value) {
  auto* tb = parent->Add<TTrackBar>(name);
  tb->SetBounds(x, y, width, height);
  // Range before value, so that a start value such as 1.3 in 1..3 meets its own limits and not
  // those the control was created with.
  tb->SetRange(min, max);
  tb->SetValue(value);
  return tb;
}

// --- Generated images -----------------------------------------------------------------------------

// A smooth value noise in [0, 1) on an integer lattice, deterministic.
double LatticeValue(int x, int y, std::uint32_t seed) {
  // The casts come before the products: unsigned arithmetic wraps modulo 2^32, where the same
  // products in int would overflow, which is undefined.
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Dividing by 2^32 in double keeps the largest hash, 4294967295, just below 1; a float would
  // round it up to 1.
  return (h ^ (h >> 16)) / 4294967296.0;
}

// One octave of value noise at a fixed scale over a width x height image: the lattice values and each
// column's and row's cell and smoothed weight, worked out once rather than at every pixel.
class TNoiseOctave {
public:
  // Both sizes must be at least 1, since back() is read on the axis tables. Those tables never
  // decrease, so their last entry is the highest cell in use.
  TNoiseOctave(int width, int height, double scale, std::uint32_t seed) {
    Axis(width, scale, x0_, sx_);
    Axis(height, scale, y0_, sy_);
    // One more for counting from 0 and one for the right-hand neighbour that At reads. With 714
    // pixels at scale 60 the last cell is int(713 / 60) = 11, so columns 0 to 12 are needed: 13.
    latticeWidth_ = x0_.back() + 2;
    lattice_.resize(std::size_t(latticeWidth_) * std::size_t(y0_.back() + 2));
    for (int y = 0; y <= y0_.back() + 1; ++y)
      for (int x = 0; x < latticeWidth_; ++x)
        lattice_[std::size_t(y) * latticeWidth_ + x] = LatticeValue(x, y, seed);
  }
  // The noise at pixel (x, y): the lattice's four corners blended by the smoothed weights.
  double At(int x, int y) const {
    // Points at the cell's upper left corner; the next entry is its right neighbour, and one
    // lattice width further on lie the two corners below. The spare column and row keep these
    // reads inside the lattice for the last pixel.
    const double* row = &lattice_[std::size_t(y0_[y]) * latticeWidth_ + x0_[x]];
    const double a = row[0], b = row[1], c = row[latticeWidth_], d = row[latticeWidth_ + 1];
    const double sx = sx_[x], sy = sy_[y];
    // Blends along x on the upper and lower edges, then along y between the two results, so the
    // value stays within the range of the four corners.
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
  }

private:
  // Splits each pixel index into a lattice cell and a weight towards the next one. At scale 60,
  // pixel 75 gives t = 1.25: cell 1, f = 0.25, weight 0.0625 * 2.5 = 0.15625.
  static void Axis(int n, double scale, std::vector<int>& cell, std::vector<double>& weight) {
    for (int i = 0; i < n; ++i) {
      const double t = i / scale;
      const int t0 = int(std::floor(t));
      const double f = t - t0;
      cell.push_back(t0);
      // This curve is flat at f = 0 and f = 1, so neighbouring cells join without a visible
      // crease; using f itself would show the lattice.
      weight.push_back(f * f * (3 - 2 * f));
    }
  }
  std::vector<int> x0_, y0_;
  std::vector<double> sx_, sy_, lattice_;
  int latticeWidth_ = 0;
};

// Light warm-grey stone with faint mottling and a fine grain, about RGB (219, 214, 207) on average.
TBitmap MakeTableImage() {
  TBitmap image;
  image.Width = 714;
  image.Height = 682;
  // Four bytes a pixel: red, green, blue, alpha. Widening the first factor makes the whole product
  // a size_t.
  image.Pixels.resize(std::size_t(image.Width) * image.Height * 4);
  // The scales are pixels per lattice cell, from broad patches to small ones. Each octave has its
  // own seed so that their patterns do not repeat one another, and the tables are built once,
  // before the pixel loop.
  const TNoiseOctave coarse(image.Width, image.Height, 60.0, 1), middle(image.Width, image.Height, 23.0, 2),
      fine(image.Width, image.Height, 7.0, 3);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) {
      // The weights add up to 1, so the mix stays in the range of one octave and subtracting 0.5
      // below centres it.
      const double mottling = coarse.At(x, y) * 0.5 + middle.At(x, y) * 0.3 + fine.At(x, y) * 0.2;
      // The raw hash at each pixel, not blended with its neighbours: this gives the grain its
      // sharpness. Seed 4 keeps it apart from the three octaves.
      const double grain = LatticeValue(x, y, 4);
      const double shade = (mottling - 0.5) * 34 + (grain - 0.5) * 14; // about -24 .. 24
      // Green and blue follow the shade slightly less than red. At shade -24 and 24 red is 195 and
      // 243, blue about 184 and 230, so the clamp below does not bite with the present weights.
      const double rgb[3] = {219 + shade, 214 + shade * 0.97, 207 + shade * 0.94};
      std::uint8_t* p = &image.Pixels[(std::size_t(y) * image.Width + x) * 4];
      for (int k = 0; k < 3; ++k) // rounded half up, as lround does for these positive values
        p[k] = std::uint8_t(std::clamp(int(rgb[k] + 0.5), 162, 249));
      p[3] = 255;
    }
  return image;
}

// Distance from point p to the segment ab.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  // The projection of p on the line, as a fraction of ab, held to the segment. The ends must
  // differ, or this divides by zero. For (30, 16) against (8, 4)-(28, 16) it is 584 / 544, held to
  // 1, which leaves the distance to b: 2.
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// How a pixel lies against a shape whose edge is where a 1-Lipschitz distance crosses a threshold.
enum class TCover { Out, In, Edge };

// The shape in or out of by at least reach (the farthest a sample lies from the pixel's centre),
// else the pixel straddles the edge. The margin keeps rounding in the distance on the safe side.
TCover Against(double distance, double inside, double reach) {
  // For the play icon, inside is 2.5 and reach about 0.177: a centre beyond about 2.677 is Out,
  // one nearer than about 2.323 is In, and the band between is sampled.
  constexpr double margin = 1e-6;
  if (distance > inside + reach + margin) return TCover::Out;
  if (distance < inside - reach - margin) return TCover::In;
  return TCover::Edge;
}

// An icon drawn on a 32-unit grid at `size` pixels, 4 x 4 samples a pixel; inside(x, y) in grid units.
// cover(cx, cy, reach) says whether every sample of the pixel centred at (cx, cy) gives the same
// answer, so only pixels on an edge are sampled.
template <class Inside, class Cover> TBitmap MakeIcon(int size, Inside inside, Cover cover) {
  TBitmap icon;
  icon.Width = icon.Height = size;
  icon.Pixels.resize(std::size_t(size) * size * 4);
  // Grid units per pixel: 32 / 96 = 1/3 for the icons made here.
  const double unit = 32.0 / size;
  const double reach = std::sqrt(2.0) * 0.375 * unit; // the corner samples, 3/8 pixel off each axis
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Counts the samples inside the shape, 0 to 16; the Out case leaves it at 0.
      int covered = 0;
      // The test is made at the pixel's centre, hence the half pixel.
      switch (cover((x + 0.5) * unit, (y + 0.5) * unit, reach)) {
      case TCover::Out:
        break;
      case TCover::In:
        covered = 16;
        break;
      case TCover::Edge:
        // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on both axes. Changing this pattern
        // means changing reach and the count of 16 as well.
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            covered += inside((x + (sx + 0.5) / 4) * unit, (y + (sy + 0.5) / 4) * unit);
        break;
      }
      std::uint8_t* p = &icon.Pixels[(std::size_t(y) * size + x) * 4];
      // Every pixel gets the full colour, even where nothing is drawn; only alpha carries the
      // shape, so the colour is not multiplied by it.
      p[0] = (IconColour >> 16) & 0xFF;
      p[1] = (IconColour >> 8) & 0xFF;
      p[2] = IconColour & 0xFF;
      // Integer division rounds down: 8 samples of 16 give 127, while 0 and 16 give exactly 0 and
      // 255.
      p[3] = std::uint8_t(covered * 255 / 16);
    }
  return icon;
}

constexpr int IconPixels = 96; // three times the 32-unit grid: crisp when scaled down on any display

TBitmap MakePlayIcon() {
  // The outline of a right-pointing triangle, strokes about 5 units thick.
  const auto distance = [](double x, double y) {
    const double ax = 8, ay = 4, bx = 28, by = 16, cx = 8, cy = 28;
    // The nearest of the three sides. The smallest of several 1-Lipschitz distances is itself
    // 1-Lipschitz, which Against relies on. The middle stays empty because it lies farther than
    // 2.5 from each side.
    return std::min({SegmentDistance(x, y, ax, ay, bx, by), SegmentDistance(x, y, bx, by, cx, cy),
                     SegmentDistance(x, y, cx, cy, ax, ay)});
  };
  // Both functions must use the same distance and the same threshold; otherwise whole pixels would
  // be settled differently from their samples.
  return MakeIcon(
      IconPixels, [&](double x, double y) { return distance(x, y) <= 2.5; },
      [&](double x, double y, double reach) { return Against(distance(x, y), 2.5, reach); });
}

TBitmap MakeOptionsIcon() {
  // An eight-toothed gear with a round hole in the middle.
  return MakeIcon(
      IconPixels,
      [](double x, double y) {
        const double dx = x - 16, dy = y - 16;
        const double r = std::hypot(dx, dy);
        if (r < 4.5) return false;
        // atan2 gives -pi to pi, so turn runs from -4 to 4.
        const double turn = std::atan2(dy, dx) / (2 * M_PI) * 8; // one unit per tooth
        // floor, unlike a cast to int, also brings negative turns into 0..1: -0.25 becomes 0.75.
        // Both ends of the range, -4 and 4, give phase 0, so the seam falls in a gap between
        // teeth.
        const double phase = turn - std::floor(turn);
        // Half of each 45 degree step, so a tooth and a gap are equally wide.
        const bool tooth = phase > 0.2 && phase < 0.7;
        // Teeth reach radius 15, the gaps between them only 11.
        return r <= (tooth ? 15.0 : 11.0);
      },
      [](double x, double y, double reach) {
        // The radius decides alone inside the hole, in the ring under the teeth and past their tips.
        const double r = std::hypot(x - 16, y - 16);
        // In for the hole means outside the gear, hence Out. The radius is a 1-Lipschitz distance
        // from the centre, so Against may judge it.
        if (Against(r, 4.5, reach) == TCover::In || Against(r, 15, reach) == TCover::Out) return TCover::Out;
        // Clear of the hole and below the gaps: with a reach of about 0.177, radii from about 4.68
        // to 10.82 are solid at any angle.
        if (Against(r, 4.5, reach) == TCover::Out && Against(r, 11, reach) == TCover::In) return TCover::In;
        // Mostly the band from 11 to 15, where the angle decides between tooth and gap, plus the
        // rim of the hole.
        return TCover::Edge;
      });
}

TBitmap MakeOkIcon() {
  // A tick.
  const auto distance = [](double x, double y) {
    // The two strokes share the point (13, 24), so they join there with a rounded corner, as their
    // free ends are rounded too.
    return std::min(SegmentDistance(x, y, 6, 17, 13, 24), SegmentDistance(x, y, 13, 24, 27, 8));
  };
  return MakeIcon(
      IconPixels, [&](double x, double y) { return distance(x, y) <= 2.4; },
      [&](double x, double y, double reach) { return Against(distance(x, y), 2.4, reach); });
}

} // namespace

// Runs from the constructor, before FormCreate, which uses the links filled in here. Handlers
// capture this and call the member functions.
void TfPrincipale::BuildDesign() {
  Name = "fPrincipale";
  Caption = "Rondelo";
  // The same figures as DesignWidth and DesignHeight; change them together.
  SetClientSize(345, 540);
  OnCreate = [this](TNode* s) { FormCreate(s); };
  // Attached after SetClientSize, so a resize raised by that call cannot reach FormResize while
  // the component links are still null.
  OnResize = [this](TNode* s) { FormResize(s); };

  // Kept as members because textureTable and the three image buttons are given their addresses,
  // not the images themselves.
  TableImage = MakeTableImage();
  PlayIcon = MakePlayIcon();
  OptionsIcon = MakeOptionsIcon();
  OkIcon = MakeOkIcon();

  // Non-visual components first: the visual ones refer to them.
  LightPalet = Material(this, "LightPalet", claWhite, 0xFF202020, 30);
  // The one textured material, shared by both side walls and the base.
  textureTable = Material(this, "textureTable", claCoral, claNull, 40);
  textureTable->Texture = &TableImage;
  LightAquamarine = Material(this, "LightAquamarine", claAquamarine, 0xFF202020, 30);
  LightLimite = Material(this, "LightLimite", claChocolate, 0xFF202020, 30);
  LightPlum = Material(this, "LightPlum", claPlum, 0xFF202020, 30);
  StyleBook = Add<TStyleBook>("StyleBook");
  actListe = Add<TActionList>("actListe");
  actJouer = actListe->Add<TAction>("actJouer");
  actJouer->Caption = "Jouer";
  actJouer->OnExecute = [this](TNode* s) { actJouerExecute(s); };
  actOptions = actListe->Add<TAction>("actOptions");
  actOptions->Caption = "Options";
  actOptions->OnExecute = [this](TNode* s) { actOptionsExecute(s); };
  // Stays null without a sensor service, so users must test it first, as the main loop does.
  if (Application().Sensors) MotionSensor = std::make_unique<TMotionSensor>(*Application().Sensors);

  Rectangle2 = Add<TRectangle>("Rectangle2");
  Rectangle2->Align = TAlign::Client;
  Rectangle2->Fill = TFillStyle::Gradient(0xFF040404, 0xFF0081B3);
  Rectangle2->Stroke = {claBlack, 1};

  affichage3D = Rectangle2->Add<TViewport3D>("affichage3D");
  affichage3D->Align = TAlign::Client;
  // Transparent, so that the gradient of Rectangle2 shows behind the scene.
  affichage3D->Color = claNull;
  affichage3D->OnClick = [this](TNode* s) { affichage3DClick(s); };

  // Parent of the table, paddles, puck and result text: turning this one node on the home screen
  // turns them all together.
  dmyPrincipal = affichage3D->Add<TDummy>("dmyPrincipal");
  dmyPrincipal->Position.SetPoint({0, 0, 6});
  // Two forms of one rotation: -70 degrees about X, as sin 35 = 0.5736 and cos 35 = 0.8192, which
  // is the same as 290.
  dmyPrincipal->SetDesignOrientation({-0.573576390743256f, 0, 0, 0.819151997566223f}, {290, 0, 0});
  dmyPrincipal->Scale = {0.5f, 0.5f, 0.5f};

  raquetteJoueur = dmyPrincipal->Add<TRoundCube>("raquetteJoueur");
  // The base ends at y = 20 and this paddle covers 18.25 to 19.75. PreparationTerrain clones it
  // for the CPU, so its size set here serves both players.
  raquetteJoueur->Position.SetPoint({0, 19, 0.5f});
  raquetteJoueur->SetSize(3.5f, 1.5f, 1);
  raquetteJoueur->MaterialSource = LightAquamarine;
  raquetteJoueur->Cursor = TCursor::HandPoint;
  raquetteJoueur->OnMouseDown = [this](TNode* s, TMouseButton b, TShiftState sh, float x, float y,
                                       TVector4 p,
                                       TVector4 d) { raquetteJoueurMouseDown(s, b, sh, x, y, p, d); };
  raquetteJoueur->OnMouseMove = [this](TNode* s, TShiftState sh, float x, float y, TVector4 p,
                                       TVector4 d) { raquetteJoueurMouseMove(s, sh, x, y, p, d); };
  raquetteJoueur->OnMouseUp = [this](TNode* s, TMouseButton b, TShiftState sh, float x, float y,
                                     TVector4 p,
                                     TVector4 d) { raquetteJoueurMouseUp(s, b, sh, x, y, p, d); };
  raquetteJoueur->OnRender = [this](TNode* s, TRenderContext* c) { raquetteJoueurRender(s, c); };

  // Service moves this node and the fades change its opacity; the cylinder below it just follows.
  dmyPalet = dmyPrincipal->Add<TDummy>("dmyPalet");

  // The serve cycle: Service starts this fade-in, whose end starts the main loop; the end of the
  // loop starts disparition, whose end calls Service again.
  apparition = dmyPalet->Add<TFloatAnimation>("apparition");
  apparition->PropertyName = "Opacity";
  apparition->StartValue = 0;
  apparition->StopValue = 1;
  apparition->Duration = 0.5;
  apparition->OnFinish = [this](TNode* s) { apparitionFinish(s); };

  disparition = dmyPalet->Add<TFloatAnimation>("disparition");
  disparition->PropertyName = "Opacity";
  disparition->StartValue = 1;
  disparition->StopValue = 0;
  disparition->Duration = 0.5;
  disparition->OnFinish = [this](TNode* s) { disparitionFinish(s); };

  palet = dmyPalet->Add<TCylinder>("palet");
  // The quarter turn lays the disc flat, its axis across the table's plane. With the scale of 0.7
  // it is 1.4 wide and 0.35 thick.
  palet->SetDesignOrientation(TQuaternion::FromAxisAngle({1, 0, 0}, 90), {90, 0, 0});
  palet->Scale = {0.7f, 0.7f, 0.7f};
  palet->SetSize(2, 0.5f, 2);
  palet->MaterialSource = LightPalet;
  palet->SubdivisionsAxes = 32;

  cubeBande = dmyPrincipal->Add<TStrokeCube>("cubeBande");
  cubeBande->Position.SetPoint({0, 3, 0});
  cubeBande->SetSize(16, 41, 1);
  cubeBande->Color = claBlack;
  // Lets clicks and drags through to what lies behind the frame.
  cubeBande->HitTest = false;

  bordDroit = dmyPrincipal->Add<TCube>("bordDroit");
  // The walls cover 8 to 9 on either side, so the playing width is 16, and the base, 18 wide, ends
  // flush with their outer faces.
  bordDroit->Position.SetPoint({8.5f, 0, 0});
  bordDroit->SetSize(1, 40, 4);
  bordDroit->MaterialSource = textureTable;
  bordDroit->OnClick = [this](TNode* s) { bordDroitClick(s); };

  bordGauche = dmyPrincipal->Add<TCube>("bordGauche");
  bordGauche->Position.SetPoint({-8.5f, 0, 0});
  bordGauche->SetSize(1, 40, 4);
  bordGauche->MaterialSource = textureTable;
  // Both walls and the base share one handler, so a click on the table after a match leads home
  // just as one on the viewport does.
  bordGauche->OnClick = [this](TNode* s) { bordDroitClick(s); };

  base = dmyPrincipal->Add<TCube>("base");
  base->Position.SetPoint({0, 0, 2});
  // Service derives the serve position from this size: (18 - 5) / 2 = 6.5 across and (40 - 20) / 2
  // = 10 along, so resizing the base moves the serve.
  base->SetSize(18, 40, 1);
  base->MaterialSource = textureTable;
  base->OnClick = [this](TNode* s) { bordDroitClick(s); };

  txtGagne = dmyPrincipal->Add<TText3D>("txtGagne");
  txtGagne->Position.SetPoint({0, 8, -2});
  txtGagne->SetSize(10, 6, 0.3f);
  // A design text only: the main loop writes the result over it while it is shown.
  txtGagne->SetText("Gagné");
  txtGagne->MaterialSource = LightPalet;
  // The result tumbles about X, so its back and sides come into view and need a material too.
  txtGagne->MaterialBackSource = LightPalet;
  txtGagne->MaterialShaftSource = LightPalet;

  LimiteZone = dmyPrincipal->Add<TPlane>("LimiteZone");
  // 8.5 in front of the paddle at 19. The base's face is at z = 1.5, so 1.4 lifts the line clear
  // of it and the two do not fight for the same depth.
  LimiteZone->Position.SetPoint({0, 10.5f, 1.4f});
  // After the quarter turn the 16 runs from wall to wall and the 0.3 along the table.
  LimiteZone->SetDesignOrientation(TQuaternion::FromAxisAngle({0, 0, 1}, 90), {0, 0, 90});
  LimiteZone->SetSize(0.3f, 16, 0.001f);
  LimiteZone->MaterialSource = LightLimite;

  // Has no property yet: PreparationTerrain hangs it under the CPU's paddle and aims it at
  // Position.X.
  CPUAI = affichage3D->Add<TFloatAnimation>("CPUAI");
  CPUAI->Interpolation = TInterpolation::Sinusoidal;
  CPUAI->Duration = 0.2;

  lumiere = affichage3D->Add<TLight>("lumiere");
  lumiere->SetDesignOrientation(
      {0.239905476570129f, 0.130656197667122f, 0.0275478437542915f, -0.961570024490356f}, {0, 0, 0});
  lumiere->Color = claWhite;

  aniBouclePrincipale = affichage3D->Add<TFloatAnimation>("aniBouclePrincipale");
  aniBouclePrincipale->PropertyName = "RotationCenter.Y";
  aniBouclePrincipale->StartValue = 0;
  aniBouclePrincipale->StopValue = 1;
  aniBouclePrincipale->Duration = 0.1;
  aniBouclePrincipale->Delay = 0.1;
  aniBouclePrincipale->Loop = true;
  // The game's tick. The handler never reads the animated value; the animation serves as its
  // clock.
  aniBouclePrincipale->OnProcess = [this](TNode* s) { aniBouclePrincipaleProcess(s); };
  aniBouclePrincipale->OnFinish = [this](TNode* s) { aniBouclePrincipaleFinish(s); };

  layHaut = affichage3D->Add<TLayout>("layHaut");
  layHaut->Align = TAlign::Top;
  layHaut->Margins.Top = 5;
  layHaut->SetSize(345, 40);

  RoundRect1 = layHaut->Add<TRoundRect>("RoundRect1");
  RoundRect1->Align = TAlign::Client;
  RoundRect1->Margins.Left = 10;
  RoundRect1->Margins.Right = 10;
  RoundRect1->Fill = TFillStyle::Gradient(claBlack, 0xFFE88754);
  RoundRect1->Stroke = {claBlack, 1};

  btnPlay = RoundRect1->Add<TImage>("btnPlay");
  btnPlay->Align = TAlign::Left;
  // Left, top, right, bottom. The 8 above and below leave 40 - 16 = 24, the height set next.
  btnPlay->Margins = {10, 8, 0, 8};
  btnPlay->SetSize(50, 24);
  btnPlay->Bitmap = &PlayIcon;
  btnPlay->Cursor = TCursor::HandPoint;
  btnPlay->OnClick = [this](TNode* s) { actJouerExecute(s); };

  lblScoreJoueur = RoundRect1->Add<TLabel>("lblScoreJoueur");
  lblScoreJoueur->Align = TAlign::Left;
  lblScoreJoueur->Margins.Right = 5;
  lblScoreJoueur->SetSize(101, 40);
  // The player's score is set against the right of its label and the CPU's against the left of its
  // own, so they face each other near the middle, each in the colour of its paddle.
  lblScoreJoueur->TextStyle = {
      22, true, false, false, claAquamarine, TTextAlign::Trailing, TTextAlign::Center};

  btnOptions = RoundRect1->Add<TImage>("btnOptions");
  btnOptions->Align = TAlign::Right;
  btnOptions->Margins = {0, 8, 10, 8};
  btnOptions->SetSize(50, 24);
  btnOptions->Bitmap = &OptionsIcon;
  btnOptions->Cursor = TCursor::HandPoint;
  btnOptions->OnClick = [this](TNode* s) { actOptionsExecute(s); };

  lblScoreCPU = RoundRect1->Add<TLabel>("lblScoreCPU");
  // Takes the width left between the player's score and the options button.
  lblScoreCPU->Align = TAlign::Client;
  lblScoreCPU->Margins.Left = 5;
  lblScoreCPU->TextStyle = {22, true, false, false, claPlum, TTextAlign::Leading, TTextAlign::Center};

  lSiteWeb = affichage3D->Add<TLabel>("lSiteWeb");
  lSiteWeb->Align = TAlign::Bottom;
  lSiteWeb->Margins.Right = 5;
  lSiteWeb->SetSize(340, 17);
  lSiteWeb->SetText("rondelo.example.org");
  lSiteWeb->TextStyle.Italic = true;
  lSiteWeb->TextStyle.HorzAlign = TTextAlign::Trailing;

  // A child of Rectangle2 added after the viewport, not part of the scene. FormCreate parks it
  // above the top edge, at y = -321.
  layOptions = Rectangle2->Add<TLayout>("layOptions");
  layOptions->SetBounds(0, 0, 330, 321);
  layOptions->SetOpacity(0.95f);
  layOptions->SetVisible(false);

  Rectangle1 = layOptions->Add<TRectangle>("Rectangle1");
  Rectangle1->Align = TAlign::Client;
  Rectangle1->Fill = TFillStyle::Gradient(claBlack, 0xFFE88754);
  Rectangle1->Stroke = {claBlack, 1};

  btnOk = Rectangle1->Add<TImage>("btnOk");
  // Fills what the top-aligned pieces leave: 321 - (50 + 47 + 50 + 50 + 50) = 74, less 15 above
  // and below, so 44 high. Making a row taller shrinks this button.
  btnOk->Align = TAlign::Client;
  btnOk->Margins = {60, 15, 60, 15};
  btnOk->Bitmap = &OkIcon;
  btnOk->Cursor = TCursor::HandPoint;
  btnOk->OnClick = [this](TNode* s) { btnOkClick(s); };

  lOptions = Rectangle1->Add<TLabel>("lOptions");
  lOptions->Align = TAlign::Top;
  lOptions->SetSize(330, 50);
  lOptions->SetText("Options");
  lOptions->TextStyle.Size = 18;
  lOptions->TextStyle.Bold = true;
  lOptions->TextStyle.Underline = true;
  lOptions->TextStyle.HorzAlign = TTextAlign::Center;

  Layout2 = Rectangle1->Add<TLayout>("Layout2");
  Layout2->Align = TAlign::Top;
  Layout2->SetSize(330, 47);
  lForceIA = RowTitle(Layout2, "lForceIA", "Force IA :", 68, 47);
  // The slider runs from 113, where lFaible ends, to 280; lFort ends at 325, 5 short of the
  // panel's edge.
  tbForceIA = TrackBar(Layout2, "tbForceIA", 113, 13.5f, 167, 20, 0.5f, 1, 0.7f);
  lFaible = Label(Layout2, "lFaible", "Faible", 73, 40, 47);
  lFort = Label(Layout2, "lFort", "Fort", 288, 37, 47);

  Layout1 = Rectangle1->Add<TLayout>("Layout1");
  Layout1->Align = TAlign::Top;
  Layout1->SetSize(330, 50);
  lVitesse = RowTitle(Layout1, "lVitesse", "Vitesse :", 68, 50);
  lLent = Label(Layout1, "lLent", "Lent", 73, 40, 50);
  lRapide = Label(Layout1, "lRapide", "Rapide", 280, 45, 50);
  lRapide->TextStyle.HorzAlign = TTextAlign::Trailing;
  tbVitesse = TrackBar(Layout1, "tbVitesse", 113, 15, 167, 20, 1, 3, 1.3f);

  Layout3 = Rectangle1->Add<TLayout>("Layout3");
  Layout3->Align = TAlign::Top;
  Layout3->SetSize(330, 50);
  lAnticrénelage = RowTitle(Layout3, "lAnticrénelage", "Anticrénelage :", 108, 50);
  cbMultisample = Layout3->Add<TComboBox>("cbMultisample");
  cbMultisample->SetBounds(118, 10, 162, 30);
  // The order matters: FormCreate selects index 0, which must remain the entry without smoothing.
  cbMultisample->Items = {"Aucun", "2X", "4X"};

  Layout4 = Rectangle1->Add<TLayout>("Layout4");
  Layout4->Align = TAlign::Top;
  Layout4->SetSize(330, 50);
  lGyroscope = RowTitle(Layout4, "lGyroscope", "Gyroscope :", 108, 32);
  // Sits under the check box, which ends at 27, and reaches the row's bottom at 32 + 18 = 50.
  tbGyroSensibilite = TrackBar(Layout4, "tbGyroSensibilite", 118, 32, 162, 18, 1, 5, 1.3f);
  tbGyroSensibilite->SetEnabled(false);
  cbGyroActive = Layout4->Add<TCheckBox>("cbGyroActive");
  cbGyroActive->SetBounds(118, 8, 120, 19);
  cbGyroActive->Text = "Activer";
  cbGyroActive->OnChange = [this](TNode* s) { cbGyroActiveChange(s); };

  FloatAnimation1 = layOptions->Add<TFloatAnimation>("FloatAnimation1");
  // Start and stop values are not set here; they must be given before the slide is started.
  FloatAnimation1->PropertyName = "Position.Y";
  FloatAnimation1->Duration = 0.5;

  // One layout pass once the whole tree exists, so that client-aligned pieces are measured with
  // all their siblings in place.
  Realign();

  // Enabled in the design: the main loop starts as the design is built, its delay armed.
  aniBouclePrincipale->SetEnabled(true);
}

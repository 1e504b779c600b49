// The 3D object model: rotation angles turning the stored quaternion, copies, transforms and
// redraw requests.
#include "game_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

void ExpectSameRotation(const TMatrix4& a, const TMatrix4& b, double tolerance) {
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j)
      EXPECT_NEAR(a.M[i][j], b.M[i][j], tolerance) << i << "," << j;
}

} // namespace

TEST(RotationAngle, FortyFiveHomeTicksTurnTheTableNinetyDegreesAboutItsNormal) {
  TGame game;
  const TMatrix4 rest = TMatrix4::Rotation(game.F().dmyPrincipal->Quaternion());
  game.RunTicks(45);
  EXPECT_FLOAT_EQ(game.F().dmyPrincipal->RotationAngle.Z(), 90);
  // Turned about its own Z: the table's Z axis (its normal) is where it was, its X went to its old Y.
  const TMatrix4 turned = TMatrix4::Rotation(game.F().dmyPrincipal->Quaternion());
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(turned.M[2][k], rest.M[2][k], 1e-5);
    EXPECT_NEAR(turned.M[0][k], rest.M[1][k], 1e-5);
  }
}

TEST(RotationAngle, TheFirstMatchTickBringsTheTableBackToRestInOneStep) {
  TGame game;
  const TQuaternion q0 = game.F().dmyPrincipal->Quaternion();
  game.RunTicks(45);
  game.Play();
  game.RunTicks(1);
  EXPECT_EQ(game.F().dmyPrincipal->RotationAngle.Z(), 0);
  // One turn of 270 degrees completes a full turn: the same orientation (the quaternion's sign flips,
  // as a full turn does).
  const TQuaternion q = game.F().dmyPrincipal->Quaternion();
  ExpectSameRotation(TMatrix4::Rotation(q), TMatrix4::Rotation(q0), 1e-6);
  EXPECT_NEAR(std::fabs(q.X), std::fabs(q0.X), 1e-6);
  EXPECT_NEAR(std::fabs(q.W), std::fabs(q0.W), 1e-6);
}

TEST(RotationAngle, AngleIsShownReducedAndTheDifferenceAppliedModulo360) {
  TDummy d;
  struct {
    float assign, shown;
  } steps[] = {{358, 358}, {360, 0}, {362, 2}, {-90, 270}, {720, 0}};
  for (const auto& s : steps) {
    d.RotationAngle.SetZ(s.assign);
    EXPECT_FLOAT_EQ(d.RotationAngle.Z(), s.shown);
  }
  // 720 reduced is 0 on all three axes: back to the exact identity.
  EXPECT_EQ(d.Quaternion(), TQuaternion::Identity());
}

TEST(RotationAngle, ATurnActsAboutTheObjectsOwnAxisBeforeItsOrientation) {
  TDummy d;
  d.SetDesignOrientation(TQuaternion::FromAxisAngle({1, 0, 0}, 90), {90, 0, 0});
  d.RotationAngle.SetZ(90);
  // q * r: first 90 about Z (X -> Y), then 90 about X (Y -> Z): X ends on Z.
  const TPoint3 x = TMatrix4::Rotation(d.Quaternion()).TransformVector({1, 0, 0});
  EXPECT_NEAR(x.X, 0, 1e-6);
  EXPECT_NEAR(x.Y, 0, 1e-6);
  EXPECT_NEAR(x.Z, 1, 1e-6);
}

TEST(RotationAngle, ResultTextTumblesAndZeroRestoresTheIdentityExactly) {
  TText3D t;
  for (int i = 0; i < 100; ++i)
    t.RotationAngle.SetX(float(double(t.RotationAngle.X()) + 3.0));
  EXPECT_FLOAT_EQ(t.RotationAngle.X(), 300);
  t.RotationAngle.SetX(0);
  EXPECT_EQ(t.Quaternion(), TQuaternion::Identity());
}

TEST(Copy, CarriesSettingsButNoNameHandlersOrParent) {
  TGame game;
  TfPrincipale& f = game.F();
  std::unique_ptr<TObject3D> copy = f.raquetteJoueur->Clone();
  EXPECT_EQ(copy->Name, "");
  EXPECT_EQ(copy->Parent(), nullptr);
  EXPECT_FALSE(copy->OnRender || copy->OnMouseDown || copy->OnMouseMove || copy->OnMouseUp || copy->OnClick);
  EXPECT_NE(dynamic_cast<TRoundCube*>(copy.get()), nullptr);
  EXPECT_EQ(copy->Position.Point(), f.raquetteJoueur->Position.Point());
  EXPECT_EQ(copy->Width(), 3.5f);
  EXPECT_EQ(copy->MaterialSource, f.LightAquamarine); // the very same material, not a copy
  EXPECT_EQ(copy->Cursor, TCursor::Hand);
  // Independent afterwards.
  copy->Position.SetX(5);
  EXPECT_EQ(f.raquetteJoueur->Position.X(), 0);
}

TEST(Copy, StartUpMakesTheCPUSideAsTheLastChildrenOfTheTable) {
  TGame game;
  TfPrincipale& f = game.F();
  const auto& children = f.dmyPrincipal->Children();
  ASSERT_GE(children.size(), 2u);
  auto* cpu = dynamic_cast<TRoundCube*>(children[children.size() - 2].get());
  auto* line = dynamic_cast<TPlane*>(children.back().get());
  ASSERT_TRUE(cpu && line);
  EXPECT_EQ(cpu, &game.CPUPaddle());
  EXPECT_EQ(cpu->Position.Point(), (TPoint3{0, -18, 0.5f}));
  EXPECT_EQ(cpu->MaterialSource, f.LightPlum);
  EXPECT_FALSE(cpu->HitTest);
  EXPECT_FALSE(cpu->AutoCapture); // copied before the player's paddle got it
  EXPECT_TRUE(f.raquetteJoueur->AutoCapture);
  EXPECT_TRUE(bool(cpu->OnRender));
  EXPECT_FALSE(cpu->OnMouseDown);
  EXPECT_EQ(f.CPUAI->DrivenProperty, "Position.X");
  EXPECT_EQ(line->Position.Point(), (TPoint3{0, -9.5f, 1.4f}));
  EXPECT_EQ(line->MaterialSource, f.LightLimite);
  EXPECT_EQ(line->RotationAngle.Z(), 90);
  EXPECT_EQ(f.LimiteZone->Position.Y(), 10.5f);
}

TEST(Copy, ParentOwnershipMovesWithSetParent) {
  TGame game;
  TfPrincipale& f = game.F();
  EXPECT_EQ(f.CPUAI->Parent(), &game.CPUPaddle());
  const auto& top = f.affichage3D->Children();
  EXPECT_TRUE(std::none_of(top.begin(), top.end(), [&](const auto& c) { return c.get() == f.CPUAI; }));
  EXPECT_EQ(game.CPUPaddle().Children().back().get(), f.CPUAI);
}

TEST(Transforms, AbsolutePositionsAndOpacity) {
  TGame game;
  TfPrincipale& f = game.F();
  // The paddle in the world: table centre (0, 0, 6), half size, tipped back 70 degrees; the table's
  // Y axis runs along (0, 0.342, -0.940) and its Z axis along (0, 0.940, 0.342).
  const TPointD p = f.raquetteJoueur->AbsolutePosition();
  EXPECT_NEAR(p.X, 0, 1e-9);
  EXPECT_NEAR(p.Y, 0.5 * (19 * 0.34202014 + 0.5 * 0.93969262), 1e-6);
  EXPECT_NEAR(p.Z, 6 + 0.5 * (19 * -0.93969262 + 0.5 * 0.34202014), 1e-6);
  f.dmyPalet->SetOpacity(0.5f);
  EXPECT_FLOAT_EQ(f.palet->AbsoluteOpacity(), 0.5f);
}

TEST(Redraw, ChangesAskForAFrameExceptInsideTheUpdateBracket) {
  TGame game;
  TfPrincipale& f = game.F();
  game.Frame();
  ASSERT_FALSE(f.affichage3D->NeedsRedraw());
  f.raquetteJoueur->Position.SetX(0); // the same value: no change
  EXPECT_FALSE(f.affichage3D->NeedsRedraw());
  f.raquetteJoueur->Position.SetPoint(f.raquetteJoueur->Position.Point()); // a whole point: always a change
  EXPECT_TRUE(f.affichage3D->NeedsRedraw());
  game.Frame();
  f.affichage3D->BeginUpdate();
  f.raquetteJoueur->Position.SetX(3);
  f.affichage3D->EndUpdate();
  EXPECT_FALSE(f.affichage3D->NeedsRedraw());
  f.cubeBande->SetSize(16, 41, 2); // hidden: no frame for it
  EXPECT_FALSE(f.affichage3D->NeedsRedraw());
}

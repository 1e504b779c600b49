// Every label's text stays inside its box, as drawn: a line that would run out of it (into the list
// box beside it, say) is drawn narrower. Each label is drawn alone over what lies behind it, with and
// without its text, so that the ink found is its own and no control drawn over it hides any.
#include "gl_test_support.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

void ForEachControl(TNode& node, const std::function<void(TWindowItem&)>& visit) {
  for (const auto& child : node.Children())
    if (TWindowItem* control = child->AsControl()) {
      visit(*control);
      ForEachControl(*control, visit);
    } else {
      ForEachControl(*child, visit);
    }
}

bool Encloses(const TWindowItem& outer, const TWindowItem* inner) {
  for (; inner; inner = inner->ParentControl())
    if (inner == &outer) return true;
  return false;
}

struct TInk {
  int Left = 1 << 30, Right = -1; // device pixel columns, Right inclusive
  bool Empty() const { return Right < Left; }
};

TInk InkBetween(const TPixelImage& with, const TPixelImage& without) {
  TInk ink;
  for (int y = 0; y < with.Height; ++y)
    for (int x = 0; x < with.Width; ++x)
      if (ChannelDistance(PixelAt(with, x, y), PixelAt(without, x, y)) > 0)
        ink.Left = std::min(ink.Left, x), ink.Right = std::max(ink.Right, x);
  return ink;
}

TEST(LabelFit, EveryLabelsTextStaysInsideItsBoxAtEveryScale) {
  for (const int scale : {1, 2}) {
    TGameRun run(345 * scale, 540 * scale);
    ASSERT_TRUE(run.window.Ok()) << run.window.Error();
    TfPrincipale& f = *run.form;
    run.Ticks(15);
    // The cards are made the first time they show: the result's, the pause's and the goal's too.
    f.jeu = TfPrincipale::JeuGagne;
    f.scoreJoueur = 7, f.scoreCPU = 6;
    f.txtGagne->SetVisible(true);
    f.MiseAJourCartes();
    f.actJouerExecute(nullptr); // the scores get their text
    f.BasculePause();
    f.scoreCPU = 1;
    f.DebutBut();
    f.actOptionsExecute(nullptr);
    run.Ticks(60); // the panel slides in and stays
    run.Frame();
    run.window.SavePng(ArtifactPath("labels_panel_x" + std::to_string(scale) + ".png"));

    std::vector<TLabel*> labels;
    ForEachControl(f, [&](TWindowItem& c) {
      if (c.Kind() == TControlKind::Label && !static_cast<TLabel&>(c).Text().empty())
        labels.push_back(static_cast<TLabel*>(&c));
    });
    ASSERT_GE(labels.size(), 16u);

    for (TLabel* label : labels) {
      std::vector<TWindowItem*> hidden;
      ForEachControl(f, [&](TWindowItem& c) {
        if (c.Visible() && !Encloses(c, label)) {
          c.SetVisible(false);
          hidden.push_back(&c);
        }
      });
      // A card of another screen is checked all the same: it and the label shown for the check.
      std::vector<std::pair<TWindowItem*, bool>> chain;
      for (TWindowItem* c = label; c; c = c->ParentControl()) {
        chain.emplace_back(c, c->Visible());
        c->SetVisible(true);
      }
      const TPixelImage with = run.Frame();
      label->SetVisible(false);
      const TPixelImage without = run.Frame();
      for (const auto& [c, shown] : chain)
        c->SetVisible(shown);
      const TRect box = label->AbsoluteRect();
      for (TWindowItem* c : hidden)
        c->SetVisible(true);

      const TInk ink = InkBetween(with, without);
      const std::string what = label->Name + " \"" + label->Text() + "\", scale " + std::to_string(scale);
      ASSERT_FALSE(ink.Empty()) << what << ": nothing drawn";
      const float width = box.Width() * float(scale);
      EXPECT_LE(float(ink.Right - ink.Left + 1), width) << what << ": drawn wider than its box";
      // Placed inside it, give or take the pixel a glyph's antialiased edge may reach past it.
      EXPECT_GE(ink.Left, int(std::floor(box.Left * float(scale))) - 1) << what;
      EXPECT_LE(ink.Right, int(std::ceil(box.Right * float(scale)))) << what;
    }
  }
}

} // namespace

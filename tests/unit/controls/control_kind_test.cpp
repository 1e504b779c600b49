// Every control says what it is, so the painter draws it without RTTI: a control that fell back to
// Other would silently not be drawn.
#include "platform/controls/option_controls.h"
#include "platform/scene/viewport3d.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ControlKind, EachControlSaysWhatItIs) {
  const struct {
    const char* Name;
    std::unique_ptr<TWindowItem> Control;
    TControlKind Kind;
  } cases[] = {
      {"layout", std::make_unique<TLayout>(), TControlKind::Other},
      {"rectangle", std::make_unique<TRectangle>(), TControlKind::Rectangle},
      {"round rect", std::make_unique<TRoundRect>(), TControlKind::RoundRect},
      {"label", std::make_unique<TLabel>(), TControlKind::Label},
      {"image", std::make_unique<TImage>(), TControlKind::Image},
      {"3D view", std::make_unique<TViewport3D>(), TControlKind::View},
      {"track bar", std::make_unique<TTrackBar>(), TControlKind::TrackBar},
      {"list", std::make_unique<TComboBox>(), TControlKind::ComboBox},
      {"check box", std::make_unique<TCheckBox>(), TControlKind::CheckBox},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.Control->Kind(), c.Kind) << c.Name;
    const TNode& node = *c.Control;
    EXPECT_EQ(node.AsControl(), c.Control.get()) << c.Name;
  }
}

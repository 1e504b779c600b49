// The game's identity, from its window's design.
#include "game/rondelo_identity.h"

#include "game/principale.h"
#include "game/rondelo_icon.h"

// Fills a new identity on each call, with the title and sizes read from TfPrincipale.
TProgramIdentity RondeloIdentity() {
  TProgramIdentity identity;
  identity.Name = RondeloName;
  identity.Caption = TfPrincipale::Title;
  identity.WindowClass = "Rondelo";
  identity.AppId = "org.example.Rondelo";
  identity.DesignWidth = TfPrincipale::DesignWidth;
  identity.DesignHeight = TfPrincipale::DesignHeight;
  identity.MinimumWidth = TfPrincipale::MinimumWidth;
  identity.MinimumHeight = TfPrincipale::MinimumHeight;
  // At 128 pixels a side, each pixel covers two units of the icon's 256-unit grid.
  identity.Icon = MakeRondeloIcon(128);
  return identity;
}

// The sound's state shown: while it is off, a muted speaker sits in the header, between the CPU's
// score and the gear; while it is on, nothing (and nothing is made before the first mute).
#include "game/principale.h"
#include "game/principale_images.h"

void TfPrincipale::MarqueSon() {
  const bool muet = !Application().Sound.On();
  if (muet && !imgMuet) {
    MutedIcon = MakeMutedIcon();
    imgMuet = RoundRect1->Add<TImage>("imgMuet");
    imgMuet->Align = TPlacement::Right; // left of the gear, added after it
    imgMuet->Margins = {0, 9, 8, 9};
    imgMuet->SetSize(26, 22);
    imgMuet->HitTest = false;
    imgMuet->Bitmap = &MutedIcon;
  }
  if (!imgMuet) return;
  imgMuet->SetVisible(muet);
  RoundRect1->PlaceChildren(); // the CPU's score gives it room, or takes it back
  Invalidate();
}

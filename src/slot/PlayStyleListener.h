// A listener told when the style the machine plays by changes: the skill-stop rate and, with the
// hazushi box ticked, the hazushi games, as the rate and hazushi boxes last gave them to the
// machine (playedStyle). A window that shows figures for the style the machine plays listens here
// rather than to the boxes' typing, which the machine takes only once an edit is finished (and not
// at all when it is no positive number).
//
// Ownership: the listener is attached to the machine from outside and not owned; it must outlive
// the attachment. Threads: called on the thread that plays the game, inside the operation that
// changed the style (the box's change handler, the hazushi box's click).
#pragma once

#include "machine/PlayStyle.h"

namespace pachislot {

class PlayStyleListener {
 public:
  virtual ~PlayStyleListener() = default;
  // The machine plays by `style` from now on; called only when it differs from the style before.
  virtual void playStyleChanged(const PlayStyle& style) = 0;
};

}  // namespace pachislot

#include "record/ScoreGraph.h"

namespace pachislot {

void ScoreGraph::Show() {
  m_bShown = true;
  if (m_pDisplay != nullptr) {
    m_pDisplay->show();
  }
}

bool ScoreGraph::Form_QueryUnload(std::int16_t UnloadMode) {
  if (UnloadMode != kUnloadByUser) {
    // The program or the system closes the window: let it go.
    m_bShown = false;
    return false;
  }
  // The player cannot close the record window; it is minimised instead, rows and all.
  m_iWindowState = kMinimised;
  if (m_pDisplay != nullptr) {
    m_pDisplay->minimise();
  }
  return true;
}

}  // namespace pachislot

#include "player/Day.h"

namespace pachislot {

Day::Day(const MachineDescription& machine, Data data) : m_machine(machine), m_tarnis(machine) {
  if (data == Data::Kept) {
    m_data.emplace();
    m_tarnis.setDayData(&*m_data);
  }
}

Day::~Day() {
  m_tarnis.setDayData(nullptr);
}

void Day::start() {
  if (m_bStarted) return;
  m_bStarted = true;
  m_tarnis.Form_Load();
}

}  // namespace pachislot

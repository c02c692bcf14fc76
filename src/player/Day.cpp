#include "player/Day.h"

#include <stdexcept>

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

DayState Day::state() const {
  DayState state;
  state.slot = m_tarnis.SlotInf1.state();
  state.accounts = m_tarnis.state();
  if (m_data) state.data = m_data->state();
  for (const Score* record = m_tarnis.scoreGraph().ScoreGrid1.first(); record != nullptr;
       record = record->getNext()) {
    state.records.push_back(KeptBonus::of(*record));
  }
  return state;
}

void Day::restore(const DayState& state) {
  if (!m_bStarted) throw std::logic_error("a day is put back only after its start-up");
  if (m_tarnis.scoreGraph().ScoreGrid1.recordCount() != 0 || m_tarnis.openScore() != nullptr) {
    throw std::logic_error("a day is put back only before it is played");
  }
  // The machine first: it refuses a drawn role its chain does not have before it changes
  // anything.
  m_tarnis.SlotInf1.restore(state.slot);
  m_tarnis.restore(state.accounts, state.records);
  if (m_data) {
    m_data->restore(state.data);
    m_data->restoreBonuses(bonusesOf(state));
  }
}

std::vector<DayBonus> Day::bonusesOf(const DayState& state) {
  // One bonus a record, and the one under way last; each began where its marker is, when the
  // markers are all there (a day past the markers' cap has dropped some).
  std::vector<DayBonus> bonuses;
  for (const KeptBonus& record : state.records) {
    bonuses.push_back({0, record.hamari, record.medals, record.isBig, true});
  }
  if (const auto& open = state.accounts.openScore) {
    bonuses.push_back({0, open->hamari, 0, open->isBig, false});
  }
  const auto& markers = state.data.series.markers;
  if (markers.size() == bonuses.size()) {
    for (std::size_t i = 0; i < bonuses.size(); ++i) bonuses[i].game = markers[i].game;
  }
  return bonuses;
}

}  // namespace pachislot

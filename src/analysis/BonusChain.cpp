#include "analysis/BonusChain.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace pachislot::analysis {
namespace {

// What of the machine matters to the rest of a bonus, as it stands before a stop.
struct State {
  int mode = 2;            // nowMode: 2 a Big small-role game, 3 a JAC game
  int gamesLeft = 0;       // retBonusCount
  int jacInsLeft = 0;      // retJacGameCount
  int jacIn = 0;           // m_iJacIn
  int jacGames = 0;        // m_iJacGames
  int jacHits = 0;         // m_iJacHits
  int flags = 0;           // held flags
  bool regRecord = false;  // the open record is a Reg's (a Reg begun inside the Big carries on)

  // Eight bits a field: every field of the machine's rules stays far below 256 (the model
  // refuses longer bonuses), and no rule takes one below 0.
  std::uint64_t key() const {
    for (const int field : {mode, gamesLeft, jacInsLeft, jacIn, jacGames, jacHits, flags}) {
      if (field < 0 || field > 255) throw std::logic_error("a bonus state out of its range");
    }
    return (std::uint64_t(mode) << 56) | (std::uint64_t(gamesLeft) << 48) |
           (std::uint64_t(jacInsLeft) << 40) | (std::uint64_t(jacIn) << 32) |
           (std::uint64_t(jacGames) << 24) | (std::uint64_t(jacHits) << 16) |
           (std::uint64_t(flags) << 8) | std::uint64_t(regRecord ? 1 : 0);
  }
  static State of(std::uint64_t key) {
    State s;
    s.mode = int((key >> 56) & 0xFF);
    s.gamesLeft = int((key >> 48) & 0xFF);
    s.jacInsLeft = int((key >> 40) & 0xFF);
    s.jacIn = int((key >> 32) & 0xFF);
    s.jacGames = int((key >> 24) & 0xFF);
    s.jacHits = int((key >> 16) & 0xFF);
    s.flags = int((key >> 8) & 0xFF);
    s.regRecord = (key & 1) != 0;
    return s;
  }
};

// The order states are played in: every stop takes a state to one of lower rank (it takes a held
// flag, a Big game or a JAC game, or ends a JAC set), so all the ways into a state have been
// played before the state itself is.
std::uint32_t rankOf(const State& s) {
  return (std::uint32_t(std::popcount(unsigned(s.flags))) << 24) |
         (std::uint32_t(s.gamesLeft) << 16) | (std::uint32_t(s.mode == 3 ? 1 : 0) << 8) |
         std::uint32_t(s.jacGames);
}

// The states still to be played, each once with the chance of every way into it, in the order
// of their rank from the highest down; among states of one rank, which never lead to one
// another, the first to come goes first, so the sums run in the same order every time. A table
// of open addressing finds a state's entry.
class Pending {
 public:
  // Adds chance to a state, which must rank below the state being played.
  void add(const State& s, double mass) {
    const std::uint64_t key = s.key();
    if (2 * (m_entries.size() + 1) > m_slots.size()) grow();
    std::size_t slot = home(key);
    while (m_slots[slot] != 0) {
      Entry& entry = m_entries[m_slots[slot] - 1];
      if (entry.key == key) {
        entry.mass += mass;
        return;
      }
      slot = (slot + 1) & (m_slots.size() - 1);
    }
    const std::uint32_t rank = rankOf(s);
    if (rank >= m_playing) throw std::logic_error("a bonus state that does not move on");
    m_entries.push_back({key, mass});
    const auto index = static_cast<std::uint32_t>(m_entries.size());
    m_slots[slot] = index;
    m_queue.push_back({rank, index - 1});
    std::push_heap(m_queue.begin(), m_queue.end(), later);
  }
  bool empty() const { return m_queue.empty(); }
  // The next state to play, with its chance.
  std::pair<State, double> take() {
    std::pop_heap(m_queue.begin(), m_queue.end(), later);
    const Queued next = m_queue.back();
    m_queue.pop_back();
    m_playing = next.rank;
    const Entry& entry = m_entries[next.index];
    return {State::of(entry.key), entry.mass};
  }

 private:
  struct Entry {
    std::uint64_t key;
    double mass;
  };
  struct Queued {
    std::uint32_t rank;
    std::uint32_t index;
  };
  // The heap's order: a is played after b.
  static bool later(const Queued& a, const Queued& b) {
    return a.rank < b.rank || (a.rank == b.rank && a.index > b.index);
  }
  // The top bits of the key times the golden ratio, which every field of the key moves.
  std::size_t home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift);
  }
  void grow() {
    m_slots.assign(std::max<std::size_t>(1024, 2 * m_slots.size()), 0u);
    m_shift = 64 - std::countr_zero(m_slots.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      std::size_t slot = home(m_entries[i].key);
      while (m_slots[slot] != 0) slot = (slot + 1) & (m_slots.size() - 1);
      m_slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
  }

  std::vector<Entry> m_entries;        // every state that has come, played or not
  std::vector<std::uint32_t> m_slots;  // 1 + an entry's index, 0 for a free slot
  int m_shift = 64;
  std::vector<Queued> m_queue;  // the states not yet played, as a heap
  std::uint32_t m_playing = ~std::uint32_t{0};
};

}  // namespace

BonusChain::BonusChain(const MachineModel& model, const PlayStyle& style, const StopOdds& odds)
    : m_model(model), m_style(style), m_odds(odds) {}

BonusResult BonusChain::solve(BonusKind kind, int held) const {
  const MachineRules& rules = m_model.rules;
  const int rate = m_style.stopRate;
  const int floorRate = std::max<int>(rules.floorPercent, rate);

  BonusResult result;
  PlayTally& tally = result.tally;

  // The state after the winning stop's settlement and bonus progression.
  State start;
  start.flags = held;
  if (kind == BonusKind::Big) {
    start.mode = 2;
    start.gamesLeft = rules.bigGames;
    start.jacInsLeft = rules.bigJacIns;
    start.jacIn = 0;
  } else {
    start.mode = 3;
    start.jacIn = 1;
    start.jacGames = rules.jacSetGames - 1;
    start.regRecord = true;
  }

  Pending pending;
  pending.add(start, 1.0);

  auto finish = [&](const State& s, double mass) {
    if (s.jacIn >= rules.resetJacIns) {
      result.clearsCounter[static_cast<std::size_t>(s.flags)] += mass;
    } else {
      result.keepsCounter[static_cast<std::size_t>(s.flags)] += mass;
    }
  };
  // The stop's bonus progression, by the state as it now stands.
  auto progress = [&](State s, double mass) {
    if (mass == 0.0) return;
    if (s.mode == 2) {
      if (s.gamesLeft == 0) {
        finish(s, mass);
        return;
      }
    } else {
      --s.jacGames;
      if (s.jacHits == rules.jacSetWins || s.jacGames == 0) {
        if (s.jacInsLeft > 0 && s.gamesLeft > 0) {
          s.mode = 2;
        } else {
          finish(s, mass);
          return;
        }
      }
    }
    // Only whether the JAC-ins reach the clearing number matters from here on, and a JAC set's
    // games and wins are set afresh when the next one starts: states that differ only there
    // share one entry.
    s.jacIn = std::min<int>(s.jacIn, rules.resetJacIns);
    if (s.mode == 2) s.jacGames = s.jacHits = 0;
    pending.add(s, mass);
  };
  auto record = [&](const State& s, double medals) {
    (s.regRecord ? tally.regRecordMedals : tally.bigRecordMedals) += medals;
  };

  struct Judged {
    std::int16_t attrib;
    std::int16_t medals;
    bool bell;
    double chance;
  };
  std::vector<Judged> judged;
  while (!pending.empty()) {
    const auto [state, mass] = pending.take();
    // Coin and draw.
    const int bet = state.mode == 3 ? rules.jacBet : rules.bet;
    tally.medalsBet += mass * bet;
    record(state, -mass * bet);
    tally.draws[static_cast<std::size_t>(state.mode)] += mass;

    State stopped = state;
    if (stopped.mode == 2) {
      --stopped.gamesLeft;
      tally.bigGames += mass;
    }
    const int played = rules.bigGames - stopped.gamesLeft;  // Big small-role games so far

    // A role to judge: the drawn one, else a held Reg flag, else a held Big flag.
    const std::vector<RoleChance>& drawable = m_model.roles[static_cast<std::size_t>(stopped.mode)];
    judged.clear();
    double none = 1.0;
    for (const RoleChance& role : drawable) {
      judged.push_back({role.attrib, role.medals, role.bell, role.chance});
      none -= role.chance;
    }
    none = std::max(none, 0.0);
    // The chance that the stop leaves the state as it stands (nothing won, a miss, or a small
    // role), gathered into one entry.
    double stays = 0.0;
    if ((stopped.flags & kRegFlag) != 0 && m_model.regMedals) {
      judged.push_back({kAttribReg, *m_model.regMedals, false, none});
    } else if ((stopped.flags & kBigFlag) != 0 && m_model.bigMedals) {
      judged.push_back({kAttribBig, *m_model.bigMedals, false, none});
    } else {
      stays += mass * none;
    }

    for (const Judged& role : judged) {
      int threshold = rate;
      if (role.attrib == kAttribBonusIn) {
        const bool hazushi =
            m_style.hazushi && *m_style.hazushi > played && stopped.jacInsLeft == 1;
        threshold = hazushi ? 0 : floorRate;
      } else if (role.attrib == kAttribJac) {
        threshold = rules.jacPercent;
      }
      const double hit = m_odds.hitChance(threshold);
      const double reach = mass * role.chance;
      stays += reach * (1.0 - hit);  // a missed flag stays held
      const double won = reach * hit;
      if (won == 0.0) continue;

      State after = stopped;
      switch (role.attrib) {
        case kAttribBonusIn:
          ++after.jacIn;
          after.jacHits = 0;
          after.jacGames = rules.jacSetGames;
          after.mode = 3;
          if (after.jacInsLeft > 0) --after.jacInsLeft;
          tally.bonusIns += won;
          break;
        case kAttribJac:
          ++after.jacHits;
          break;
        case kAttribReg:
          after.jacHits = 0;
          after.jacGames = rules.jacSetGames;
          after.jacIn = 1;
          after.mode = 3;
          after.flags &= ~kRegFlag;
          after.regRecord = true;
          tally.regStarts += won;
          break;
        case kAttribBig:
          after.gamesLeft = rules.bigGames;
          after.jacInsLeft = rules.bigJacIns;
          after.jacIn = 0;
          after.mode = 2;
          after.flags &= ~kBigFlag;
          after.regRecord = false;
          tally.bigStarts += won;
          break;
        default:
          if (stopped.mode == 2 && role.bell) tally.bigGameBells += won;
          break;
      }
      tally.medalsPaid += won * role.medals;
      record(after, won * role.medals);
      if (after.key() == stopped.key()) {
        stays += won;
      } else {
        progress(after, won);
      }
    }
    progress(stopped, stays);
  }
  return result;
}

}  // namespace pachislot::analysis

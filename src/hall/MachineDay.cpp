/*
 * Plays one machine through its day: the visitors are drawn up front, advanceTo plays those who
 * arrive before a given time, and a guest may take the seat in between. A visitor's session is
 * played to its end in one go, so the counter and m_freeFrom can run ahead of the time asked for.
 * Each sitting starts from the machine state and the day's net that the one before left, and hands
 * both on when it ends. A guest must be seated before playSeated, catchUpSeated, waitSeated or
 * unseat, which throw otherwise.
 */
#include "hall/MachineDay.h"

#include <algorithm>
#include <stdexcept>

#include "hall/VisitorAdvisor.h"
#include "record/DayData.h"
#include "record/GameLog.h"

namespace pachislot::hall {
namespace {

constexpr std::int64_t kBet = 3;  // medals an ordinary game takes

Tenths durationOfNext(const Session& session) {
  return session.inBonus() ? kBonusGameTenths : kGameTenths;
}

}  // namespace

MachineDay::MachineDay(const MachineDescription& machine, MachinePlan plan,
                       const VisitorAdvisor* advisor)
    : m_machine(machine), m_plan(std::move(plan)), m_pAdvisor(advisor) {
  if (m_plan.setting < 1 || m_plan.setting > 6) {
    throw std::invalid_argument("a hall machine's setting must be 1 to 6");
  }
  // The visitors have a generator of their own, so the number of draws they take does not shift
  // the machine's games.
  UniformRandom visitors;
  visitors.seed(m_plan.seed, m_plan.visitorStream);
  m_visitors = drawVisitors(m_plan.visitors, m_plan.eventDay, visitors);
  m_stream.seed(m_plan.seed, m_plan.gameStream);
}

MachineDay::~MachineDay() = default;

SessionStart MachineDay::startOfSitting(Day::Data data) const {
  SessionStart start;
  start.setting = m_plan.setting;
  start.style = m_plan.style;
  start.exchangeRate = m_plan.exchangeRate;
  start.machine = m_state;
  start.data = data;
  return start;
}

void MachineDay::record(const GameStep& step, Tenths at, std::int64_t net) {
  const auto shown = static_cast<std::int32_t>(net);
  if (step.counted) {
    m_counter.addGame(at, shown);
  } else {
    m_counter.addUncounted(at, shown);
  }
  // Comes after the game is entered, as addBonus stamps the bonus with the games counted so far.
  if (step.bonusBegun != 0) m_counter.addBonus(step.bonusBegun == 1, at);
}

void MachineDay::playVisitor(const Visitor& visitor) {
  Session session(m_machine, startOfSitting(Day::Data::NotKept), m_stream);
  // The session counts its own net; adding the base gives the day's: a base of -500 and a session
  // at +200 show -300.
  const std::int64_t base = m_net;
  // Without an advisor, a visitor marked for one falls back on the hamari and profit rules.
  const bool byAdvisor = visitor.advisor && m_pAdvisor != nullptr;
  Tenths at = visitor.arrival;
  SittingEnd end = SittingEnd::Closing;
  for (;;) {
    const Tenths next = at + durationOfNext(session);
    // A game that would end after closing is not begun, and `end` keeps its initial value,
    // Closing.
    if (next > kClosing) break;
    const GameStep step = session.playGame();
    at = next;
    record(step, at, base + session.net());
    if (session.inBonus()) continue;  // nobody gets up in a bonus
    if (byAdvisor) {
      if (step.counted && m_pAdvisor->quits(session, m_counter.now(), at, m_plan.eventDay)) {
        end = SittingEnd::Advisor;
        break;
      }
    } else {
      if (step.counted && visitor.hamariQuit > 0 && session.hamari() >= visitor.hamariQuit) {
        end = SittingEnd::Hamari;
        break;
      }
      // Tested only on the game that ends a bonus, so a balance that passes the mark at another
      // time does not end the sitting; a mark of 0 turns the rule off.
      if (step.bonusEnded && visitor.profitTake > 0 && session.balance() >= visitor.profitTake) {
        end = SittingEnd::Profit;
        break;
      }
    }
    // Applies with or without the advisor. With the budget spent, 3 medals still pay for another
    // game, while 2 end the sitting.
    if (session.spent() >= visitor.budget && session.medalsHeld() < kBet) {
      end = SittingEnd::Budget;
      break;
    }
  }
  m_sittings.push_back({visitor.arrival, at, false, end, session.games(), session.bigs(),
                        session.regs(), session.net(), session.spent(), session.balance()});
  m_state = session.leave();
  m_net = base + session.net();
  m_clock = at;
  m_freeFrom = at;
}

void MachineDay::advanceTo(Tenths at) {
  if (at <= m_advanced) return;
  m_advanced = at;
  // Needs the visitors in order of arrival. Each is taken once, whether they play or are turned
  // away, and one who arrives exactly at `at` waits for a later call.
  while (m_nextVisitor < m_visitors.size() && m_visitors[m_nextVisitor].arrival < at) {
    const Visitor& visitor = m_visitors[m_nextVisitor++];
    // One who finds the machine taken goes elsewhere.
    if (m_guest != nullptr || visitor.arrival < m_freeFrom) continue;
    playVisitor(visitor);
  }
}

bool MachineDay::freeAt(Tenths at) const {
  return m_guest == nullptr && !m_closed && m_freeFrom <= at && at < kClosing;
}

void MachineDay::close() {
  if (m_closed) return;
  // The guest must be up first, or the advance would turn away every remaining visitor.
  if (m_guest != nullptr) unseat();
  // One past closing, because advanceTo leaves out arrivals at the very time it is given.
  advanceTo(kClosing + 1);
  m_closed = true;
}

void MachineDay::seat(Tenths at, Day::Data data) {
  // Earlier arrivals play first; if one of them stays beyond `at`, m_freeFrom lies later and the
  // check below refuses the guest.
  advanceTo(at);
  if (!freeAt(at)) throw std::logic_error("a guest sits only at a free machine");
  m_guest = std::make_unique<Session>(m_machine, startOfSitting(data), m_stream);
  m_guestFrom = at;
  m_guestBase = m_net;
  m_clock = at;
  m_seen = seenNow();
  m_seenInBonus = m_guest->inBonus();
}

MachineDay::Seen MachineDay::seenNow() const {
  const Session& session = *m_guest;
  const DayData* data = session.day().data();
  return {session.games(), session.bigs(), session.regs(),
          data != nullptr ? data->counts().draws : 0};
}

// Brings the clock and the counter up to games played directly on the session, by comparing its
// totals with those last seen. The games are already played, so a time past closing is cut to
// closing rather than refused.
void MachineDay::catchUpSeated() {
  Session& session = guestSession();
  const Seen now = seenNow();
  const auto net = static_cast<std::int32_t>(m_guestBase + session.net());
  const std::int64_t counted = now.games - m_seen.games;
  const bool keepsData = session.day().data() != nullptr;
  // Draws are counted only in the day's data; without it the counted games stand in for them.
  const std::int64_t draws = keepsData ? now.draws - m_seen.draws : counted;
  const auto clamp = [](std::int64_t at) {
    return static_cast<Tenths>(std::min<std::int64_t>(at, kClosing));
  };
  const DayData* data = session.day().data();
  // The log can be indexed by draw number only if it holds every draw, hence the comparison of
  // sizes.
  if (keepsData && data->log().size() == static_cast<std::size_t>(now.draws)) {
    // Each draw by the state it was played in, as playSeated times it: the log says, also when
    // the call comes inside the game's phase (before the machine has left a bonus it ended).
    const auto log = data->log();
    std::int64_t at = m_clock;
    for (auto i = static_cast<std::size_t>(m_seen.draws); i < log.size(); ++i) {
      at += log[i].kind == DrawKind::Ordinary ? kGameTenths : kBonusGameTenths;
    }
    m_clock = clamp(at);
  } else if (draws == 1) {
    // One game, as playSeated times it: by the state it began in.
    m_clock = clamp(m_clock + (m_seenInBonus ? kBonusGameTenths : kGameTenths));
  } else {
    // Only totals are left to go by: 5 draws with 3 of them counted take three ordinary games'
    // time and two bonus games'.
    m_clock = clamp(m_clock + counted * kGameTenths +
                    std::max<std::int64_t>(0, draws - counted) * kBonusGameTenths);
  }
  // With no counted game the slump gets no point, but the net and the time of the last game still
  // move on.
  if (counted == 0 && draws > 0) m_counter.addUncounted(m_clock, net);
  // Games caught up together share the final time and net, and the bonuses are entered after them,
  // so each is marked as begun after the last of these games.
  for (std::int64_t g = 0; g < counted; ++g) m_counter.addGame(m_clock, net);
  for (std::int64_t b = m_seen.bigs; b < now.bigs; ++b) m_counter.addBonus(true, m_clock);
  for (std::int64_t r = m_seen.regs; r < now.regs; ++r) m_counter.addBonus(false, m_clock);
  m_seen = now;
  m_seenInBonus = session.inBonus();
}

std::optional<GameStep> MachineDay::playSeated() {
  Session& session = guestSession();
  const Tenths next = m_clock + durationOfNext(session);
  if (next > kClosing) return std::nullopt;
  const GameStep step = session.playGame();
  m_clock = next;
  record(step, m_clock, m_guestBase + session.net());
  // Renewed after every game, or the next catchUpSeated would enter this one a second time.
  m_seen = seenNow();
  m_seenInBonus = session.inBonus();
  return step;
}

void MachineDay::waitSeated(Tenths until) {
  guestSession();
  // The clock stops at closing and does not go back: an `until` before m_clock changes nothing.
  m_clock = std::max(m_clock, std::min(until, kClosing));
}

Session& MachineDay::guestSession() {
  if (m_guest == nullptr) throw std::logic_error("no guest sits at the machine");
  return *m_guest;
}

SittingResult MachineDay::unseat() {
  Session& session = guestSession();
  SittingResult result;
  result.from = m_guestFrom;
  result.to = m_clock;
  result.games = session.games();
  result.bigs = session.bigs();
  result.regs = session.regs();
  result.net = session.net();
  result.spent = session.spent();
  result.balance = session.balance();
  m_state = session.leave();
  // Read before the reset below, which destroys the session that `session` refers to.
  m_net = m_guestBase + session.net();
  m_guest.reset();
  m_sittings.push_back({result.from, result.to, true, SittingEnd::Guest, result.games, result.bigs,
                        result.regs, result.net, result.spent, result.balance});
  // Visitors who came while the guest sat are still in the queue; the next advance skips those who
  // arrived before this time.
  m_freeFrom = m_clock;
  m_advanced = std::max(m_advanced, m_clock);
  return result;
}

}  // namespace pachislot::hall

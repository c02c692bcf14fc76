/*
 * Writes one part of a sharded run as a JSON document and reads such a document back into a
 * RunPart. For each tally there is a writer and a reader (job and jobOf, way and wayOf), which
 * partDocument() and readPart() call from the outside in. Most tallies are stored as plain lists
 * without names, so a figure is known only by its position: a field added, dropped or moved must
 * change in both functions of the pair, and old files then no longer match. The readers throw on a
 * value of the wrong shape, and readPart() turns that into a Fault.
 */
#include "sim/PartFile.h"

#include <map>
#include <stdexcept>

namespace pachislot::sim {
namespace {

// Reading stops at the first value that is not what the writer writes.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes the elements in index order; fill() is its inverse and relies on the same array size.
template <class T, std::size_t N>
Json list(const std::array<T, N>& values) {
  Json out = Json::array();
  for (const T& v : values) out.push_back(v);
  return out;
}

// The length must match exactly, so a table written with another number of bins or settings is
// refused instead of being half filled. An element of the wrong type makes get() throw the JSON
// library's own exception, which readPart() also catches.
template <class T, std::size_t N>
void fill(const Json& in, std::array<T, N>& values) {
  if (!in.is_array() || in.size() != N) throw Malformed("a list of the wrong length");
  for (std::size_t i = 0; i < N; ++i) values[i] = in[i].get<T>();
}

// Chosen over the flat list() for an array of arrays, being the more specialised template; each
// row then goes through the flat one.
template <class T, std::size_t N, std::size_t M>
Json list(const std::array<std::array<T, M>, N>& rows) {
  Json out = Json::array();
  for (const auto& row : rows) out.push_back(list(row));
  return out;
}

// Checks the number of rows here and the length of each row in the flat fill().
template <class T, std::size_t N, std::size_t M>
void fill(const Json& in, std::array<std::array<T, M>, N>& rows) {
  if (!in.is_array() || in.size() != N) throw Malformed("a table of the wrong length");
  for (std::size_t i = 0; i < N; ++i) fill(in[i], rows[i]);
}

// Every positional read goes through this check, because operator[] on a constant JSON list does
// not test the index itself. Only a list too short is refused; entries past those a reader asks
// for are ignored.
const Json& at(const Json& in, std::size_t i) {
  if (!in.is_array() || i >= in.size()) throw Malformed("a list too short");
  return in[i];
}

Json gameTally(const GameTally& t) {
  return Json::array({t.sessions, t.games, t.medalsIn, t.medalsOut, t.bigCount, t.regCount,
                      t.bigRecords, t.bigMedals, t.regRecords, t.regMedals, t.lots, t.ledgerBreaks,
                      t.recordBreaks, list(t.draws)});
}

GameTally gameTallyOf(const Json& in) {
  GameTally t;
  // The fields in exactly the order gameTally() writes them; swapping two would load without an
  // error, as they are all integers.
  std::int64_t* fields[] = {&t.sessions,    &t.games,     &t.medalsIn,   &t.medalsOut,
                            &t.bigCount,    &t.regCount,  &t.bigRecords, &t.bigMedals,
                            &t.regRecords,  &t.regMedals, &t.lots,       &t.ledgerBreaks,
                            &t.recordBreaks};
  std::size_t i = 0;
  for (std::int64_t* f : fields) *f = at(in, i++).get<std::int64_t>();
  // The loop has taken the 13 plain counts at 0 to 12, so i now stands at 13, where the draws are.
  fill(at(in, i), t.draws);
  return t;
}

// Ten entries, all lists but the one at position 3, the log loss, which is a single number.
Json way(const CalibrationTally::Way& w) {
  return Json::array({list(w.days), list(w.truePosterior), list(w.hits), w.logLoss,
                      list(w.binCases), list(w.binPosterior), list(w.binTrue), list(w.pairCases),
                      list(w.pairShare), list(w.pairTrue)});
}

CalibrationTally::Way wayOf(const Json& in) {
  CalibrationTally::Way w;
  fill(at(in, 0), w.days);
  fill(at(in, 1), w.truePosterior);
  fill(at(in, 2), w.hits);
  w.logLoss = at(in, 3).get<double>();
  fill(at(in, 4), w.binCases);
  fill(at(in, 5), w.binPosterior);
  fill(at(in, 6), w.binTrue);
  fill(at(in, 7), w.pairCases);
  fill(at(in, 8), w.pairShare);
  fill(at(in, 9), w.pairTrue);
  return w;
}

Json calibration(const CalibrationTally& c) {
  // The three ways are told apart by place alone: counts, bells, sequence.
  return Json::array({way(c.counts), way(c.bells), way(c.sequence)});
}

CalibrationTally calibrationOf(const Json& in) {
  CalibrationTally c;
  c.counts = wayOf(at(in, 0));
  c.bells = wayOf(at(in, 1));
  c.sequence = wayOf(at(in, 2));
  return c;
}

Json balances(const BalanceTally& b) {
  Json out = Json::array();
  // Stored as pairs of a balance and its days, so the list grows with the number of different
  // balances, not of days.
  for (const auto& [balance, days] : b.counts()) out.push_back(Json::array({balance, days}));
  return out;
}

BalanceTally balancesOf(const Json& in) {
  if (!in.is_array()) throw Malformed("balances that are no list");
  BalanceTally b;
  for (const Json& row : in) {
    const std::int64_t days = at(row, 1).get<std::int64_t>();
    // The counts are added up again from the file, so a zero or negative number of days is refused
    // before it can reach the tally.
    if (days <= 0) throw Malformed("a balance of no days");
    b.add(at(row, 0).get<double>(), days);
  }
  return b;
}

// Unlike the tallies, a job is an object with named members, because two of them may be absent:
// calibration when there is none, and drawn when the list is empty. jobOf() leaves those fields at
// their defaults.
Json job(const JobOutcome& j) {
  Json out = Json::object();
  out["tally"] = gameTally(j.tally);
  out["days_without_balance"] = j.daysWithoutBalance;
  if (j.calibration) out["calibration"] = calibration(*j.calibration);
  if (!j.drawn.empty()) {
    Json shares = Json::array();
    for (const DayShare& s : j.drawn) {
      shares.push_back(
          Json::array({gameTally(s.tally), s.daysWithoutBalance, calibration(s.calibration)}));
    }
    out["drawn"] = std::move(shares);
  }
  return out;
}

JobOutcome jobOf(const Json& in) {
  JobOutcome j;
  // at() with a name throws the JSON library's exception when the member is absent, so the tally
  // and the days without balance are required.
  j.tally = gameTallyOf(in.at("tally"));
  j.daysWithoutBalance = in.at("days_without_balance").get<std::int64_t>();
  if (in.contains("calibration")) j.calibration = calibrationOf(in.at("calibration"));
  if (in.contains("drawn")) {
    for (const Json& s : in.at("drawn")) {
      // Each share is a list of three: tally, days without balance, calibration. The last is
      // always present here, while a job's own is optional.
      j.drawn.push_back(
          {gameTallyOf(at(s, 0)), at(s, 1).get<std::int64_t>(), calibrationOf(at(s, 2))});
    }
  }
  return j;
}

Json pairTally(const HallPairTally& t) {
  return Json::array({t.days, t.yen, t.yenSquares, t.lagProducts, t.lagPairs, t.lagFirst,
                      t.lagSecond, t.games, t.highDays, t.playedDays, t.quitDays, t.sittings,
                      t.diff, t.diffSquares});
}

// Read field by field rather than through a table of pointers, since whole numbers and reals are
// mixed; the indices 0 to 13 follow the order in pairTally().
HallPairTally pairTallyOf(const Json& in) {
  HallPairTally t;
  t.days = at(in, 0).get<std::int64_t>();
  t.yen = at(in, 1).get<double>();
  t.yenSquares = at(in, 2).get<double>();
  t.lagProducts = at(in, 3).get<double>();
  t.lagPairs = at(in, 4).get<std::int64_t>();
  t.lagFirst = at(in, 5).get<double>();
  t.lagSecond = at(in, 6).get<double>();
  t.games = at(in, 7).get<std::int64_t>();
  t.highDays = at(in, 8).get<std::int64_t>();
  t.playedDays = at(in, 9).get<std::int64_t>();
  t.quitDays = at(in, 10).get<std::int64_t>();
  t.sittings = at(in, 11).get<std::int64_t>();
  t.diff = at(in, 12).get<double>();
  t.diffSquares = at(in, 13).get<double>();
  return t;
}

Json hallCalibration(const HallCalibrationTally& c) {
  return Json::array({c.cases, c.logLoss, c.priorLogLoss, c.todayLogLoss, c.withoutHistoryLogLoss,
                      c.openingLogLoss, c.closingLogLoss, list(c.binCases), list(c.binChance),
                      list(c.binTrue)});
}

// The seven plain figures stand at 0 to 6 and the three bin lists at 7 to 9, as hallCalibration()
// writes them.
HallCalibrationTally hallCalibrationOf(const Json& in) {
  HallCalibrationTally c;
  c.cases = at(in, 0).get<std::int64_t>();
  c.logLoss = at(in, 1).get<double>();
  c.priorLogLoss = at(in, 2).get<double>();
  c.todayLogLoss = at(in, 3).get<double>();
  c.withoutHistoryLogLoss = at(in, 4).get<double>();
  c.openingLogLoss = at(in, 5).get<double>();
  c.closingLogLoss = at(in, 6).get<double>();
  fill(at(in, 7), c.binCases);
  fill(at(in, 8), c.binChance);
  fill(at(in, 9), c.binTrue);
  return c;
}

Json hallBlock(const HallBlockTally& t) {
  Json pairs = Json::array();
  for (const HallPairTally& p : t.pairs) pairs.push_back(pairTally(p));
  return Json::array({t.days, t.eventDays, list(t.settingsDrawn), t.machineDays, t.games,
                      t.sittings, std::move(pairs), hallCalibration(t.calibration)});
}

HallBlockTally hallBlockOf(const Json& in) {
  HallBlockTally t;
  t.days = at(in, 0).get<std::int64_t>();
  t.eventDays = at(in, 1).get<std::int64_t>();
  fill(at(in, 2), t.settingsDrawn);
  t.machineDays = at(in, 3).get<std::int64_t>();
  t.games = at(in, 4).get<std::int64_t>();
  t.sittings = at(in, 5).get<std::int64_t>();
  const Json& pairs = at(in, 6);
  // The number of pairs is not fixed, so only the kind can be checked. Without this, iterating
  // over a null would quietly give no pairs at all.
  if (!pairs.is_array()) throw Malformed("pairs that are no list");
  for (const Json& p : pairs) t.pairs.push_back(pairTallyOf(p));
  t.calibration = hallCalibrationOf(at(in, 7));
  return t;
}

// Written as a list of pairs because the keys are numbers, and the member names of a JSON object
// can only be texts.
Json counts(const std::map<int, std::int64_t>& map) {
  Json out = Json::array();
  for (const auto& [games, n] : map) out.push_back(Json::array({games, n}));
  return out;
}

std::map<int, std::int64_t> countsOf(const Json& in) {
  if (!in.is_array()) throw Malformed("counts that are no list");
  std::map<int, std::int64_t> out;
  // Should a key occur twice, the later row replaces the earlier one; the two are not added.
  for (const Json& row : in) out[at(row, 0).get<int>()] = at(row, 1).get<std::int64_t>();
  return out;
}

Json adviceCalibration(const advice::AdviceCalibrationTally& t) {
  return Json::array({t.days, t.madeLessForetold, t.variance, t.inside80, counts(t.foretoldGames),
                      counts(t.madeGames)});
}

// Positions 0 to 3 are single figures; the two maps follow at 4 and 5, foretold before made.
advice::AdviceCalibrationTally adviceCalibrationOf(const Json& in) {
  advice::AdviceCalibrationTally t;
  t.days = at(in, 0).get<std::int64_t>();
  t.madeLessForetold = at(in, 1).get<double>();
  t.variance = at(in, 2).get<double>();
  t.inside80 = at(in, 3).get<double>();
  t.foretoldGames = countsOf(at(in, 4));
  t.madeGames = countsOf(at(in, 5));
  return t;
}

Json policyRun(const advice::PolicyRunResult& r) {
  Json policies = Json::array();
  for (const advice::PolicyTally& t : r.policies) {
    // The name comes first and the eight whole-number figures after it, which is why the reader's
    // index starts at 1.
    policies.push_back(Json::array({t.name, t.days, t.yen, t.yenSquares, t.games, t.quits, t.moves,
                                    t.vsAdvisor, t.vsAdvisorSquares}));
  }
  return Json::array(
      {std::move(policies), r.advisorRun, list(r.firstSettings), r.advisorFreshValue});
}

advice::PolicyRunResult policyRunOf(const Json& in) {
  advice::PolicyRunResult r;
  const Json& policies = at(in, 0);
  if (!policies.is_array()) throw Malformed("policies that are no list");
  for (const Json& p : policies) {
    advice::PolicyTally t;
    t.name = at(p, 0).get<std::string>();
    // Must keep the order of policyRun(). The table works because all eight fields are 64-bit
    // integers; a field of another type would need its own line.
    std::int64_t* fields[] = {&t.days,  &t.yen,   &t.yenSquares, &t.games,
                              &t.quits, &t.moves, &t.vsAdvisor,  &t.vsAdvisorSquares};
    std::size_t i = 1;
    for (std::int64_t* f : fields) *f = at(p, i++).get<std::int64_t>();
    r.policies.push_back(std::move(t));
  }
  r.advisorRun = at(in, 1).get<bool>();
  fill(at(in, 2), r.firstSettings);
  r.advisorFreshValue = at(in, 3).get<double>();
  return r;
}

}  // namespace

// The head (kind, version, args, part, of, first) is written for every part. The names that follow
// show which kind of run it holds, and readPart() decides by their presence.
Json partDocument(const RunPart& part) {
  Json doc;
  doc["kind"] = kPartKind;
  doc["version"] = kPartVersion;
  doc["args"] = part.args;
  doc["part"] = part.part;
  doc["of"] = part.of;
  doc["first"] = part.first;
  // The hall blocks are written only along with a policy, so blocks in a part without one would
  // not reach the file.
  if (part.policy) {
    doc["policy"] = *part.policy;
    Json blocks = Json::array();
    for (const HallBlockTally& t : part.hall) blocks.push_back(hallBlock(t));
    doc["hall_blocks"] = std::move(blocks);
  }
  if (part.played) {
    Json jobs = Json::array();
    for (const JobOutcome& j : part.played->jobs) jobs.push_back(job(j));
    doc["jobs"] = std::move(jobs);
    Json b = Json::array();
    for (const BalanceTally& t : part.played->balances) b.push_back(balances(t));
    doc["balances"] = std::move(b);
  }
  if (part.adviceCalibration)
    doc["advice_calibration"] = adviceCalibration(*part.adviceCalibration);
  if (part.policies) doc["policy_run"] = policyRun(*part.policies);
  return doc;
}

Outcome<RunPart> readPart(std::string_view text) {
  // The last argument turns exceptions off: a text that does not parse comes back as a discarded
  // value, tested on the next line.
  const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return Fault{"", "is no JSON document", 0};
  // contains() has to come first, as reading an absent member of a constant object through
  // operator[] is undefined.
  if (!doc.contains("kind") || doc["kind"] != kPartKind) {
    return Fault{"", "is no part of a pachislot-sim run (--shard)", 0};
  }
  try {
    // Tested before any figure is read, since positions in the lists mean something only for the
    // version that wrote them.
    if (doc.at("version").get<int>() != kPartVersion) {
      return Fault{"version", "is not the version this program writes", 0};
    }
    RunPart part;
    part.args = doc.at("args").get<std::vector<std::string>>();
    part.part = doc.at("part").get<std::int64_t>();
    part.of = doc.at("of").get<std::int64_t>();
    part.first = doc.at("first").get<std::int64_t>();
    // Parts count from 1: 1 of 8 and 8 of 8 pass, 0 of 8 and 9 of 8 do not. The same fault covers
    // a negative first.
    if (part.of < 1 || part.part < 1 || part.part > part.of || part.first < 0) {
      return Fault{"part", "is not a part K of N with 1 <= K <= N", 0};
    }
    if (doc.contains("policy")) {
      part.policy = doc.at("policy").get<std::string>();
      // A policy without hall_blocks makes at() throw, so the two names are accepted only
      // together; jobs and balances are tied in the same way.
      for (const Json& b : doc.at("hall_blocks")) part.hall.push_back(hallBlockOf(b));
    }
    if (doc.contains("jobs")) {
      PlayedPart played;
      for (const Json& j : doc.at("jobs")) played.jobs.push_back(jobOf(j));
      for (const Json& b : doc.at("balances")) played.balances.push_back(balancesOf(b));
      part.played = std::move(played);
    }
    if (doc.contains("advice_calibration")) {
      part.adviceCalibration = adviceCalibrationOf(doc.at("advice_calibration"));
    }
    if (doc.contains("policy_run")) part.policies = policyRunOf(doc.at("policy_run"));
    // Exactly one kind must be present: none leaves nothing to use, and two would leave it open
    // which run the part belongs to. The advice calibration is not counted, so it can accompany
    // any of the three but cannot stand alone.
    const int kinds = (part.policy ? 1 : 0) + (part.played ? 1 : 0) + (part.policies ? 1 : 0);
    if (kinds != 1) {
      return Fault{"", "holds not one of a hall run's blocks, a run's blocks or a policy run", 0};
    }
    return part;
  } catch (const Malformed& e) {
    // The reason thrown by this file's own checks is passed on, such as "a list too short".
    return Fault{"", std::string("is a part whose figures do not read: ") + e.what(), 0};
  } catch (const nlohmann::json::exception&) {
    // Covers a missing member or a value of the wrong type; the library's own message is left out
    // of the fault.
    return Fault{"", "is a part whose figures do not read", 0};
  }
}

}  // namespace pachislot::sim

/*
 * Checks the text form of a hall policy in both directions. Policies are written with policyText
 * and read back with readPolicy, and the result must equal what was written, in value and in text.
 * The shipped JSON files are held against the built-in presets in the same way. The bad cases
 * start from one good file, spoil a single place in it, and expect a fault that carries the
 * field's path, its line and a telling message.
 */
#include "hall/PolicyFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hall/HallPolicy.h"

namespace pachislot::hall {
namespace {

// A policy with every field away from its default, so that a round trip that drops one shows.
HallPolicy everyFieldSet() {
  // The values also sit at awkward places: lists out of sorted order, ranges whose ends are equal,
  // and numbers at or near the limits the reader enforces. A writer that sorted a list or rounded
  // a share would fail the comparison.
  HallPolicy p;
  p.name = "駅前ホール 2号店";
  p.firstMachine = 2301;
  p.normalWeights = {50, 25, 12.5, 7.25, 3, 2.25};
  p.eventWeights = {0, 10, 20, 30, 25, 15};
  // Digits, weekdays and dates are given in descending order here, so the round trip must keep the
  // order as it stands.
  p.eventDays.monthDigits = {3, 0};
  p.eventDays.weekdays = {6, 0};
  p.eventDays.dates = {*parseHallDate("2025-02-14"), *parseHallDate("2024-12-31")};
  p.sueoki = 0.45;
  // In order: the chance of a raise, the medals that must be lost, and the weights of raising by
  // one, two and three settings.
  p.raise = {0.3, 1500, {5, 3, 2}};
  p.tail = TailRule{5};
  p.row = RowRule{4, 6};
  p.visitors.openingShare = {0.25, 1.0};
  p.visitors.arrivalsPerHour = {0.0, 2.5};
  p.visitors.budgets = {5000, 100000};
  p.visitors.budgetWeights = {3, 1};
  p.visitors.hamariShare = 1.0;
  p.visitors.hamariFrom = 300;
  p.visitors.hamariTo = 300;
  p.visitors.profitShare = 0.1;
  p.visitors.profitFrom = 1000;
  // One below the highest profit the reader accepts.
  p.visitors.profitTo = 999999;
  p.visitors.advisorShare = 0.2;
  return p;
}

// Reads in binary so that line ends reach the comparison unchanged. A file that cannot be opened
// gives an empty string, which the caller has to check for.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Goes from policy to text, back to a policy, and to text again. The second text guards against a
// writer that gives two forms to equal policies.
TEST(PolicyFileTest, EveryPresetAndAPolicyWithEveryFieldSetReadBackAsWritten) {
  std::vector<HallPolicy> policies{everyFieldSet()};
  for (const std::string& name : presetNames()) policies.push_back(*hallPreset(name));
  for (const HallPolicy& policy : policies) {
    SCOPED_TRACE(policy.name);
    // A policy that breaks the rules would be refused by the reader, so its validity is settled
    // first and a failure below points to the writing or the reading.
    ASSERT_FALSE(checkPolicy(policy).has_value()) << checkPolicy(policy)->text();
    const std::string text = policyText(policy);
    const Outcome<HallPolicy> read = readPolicy(text);
    ASSERT_TRUE(read.ok()) << read.fault().text() << "\n" << text;
    EXPECT_EQ(read.value(), policy);
    EXPECT_EQ(policyText(read.value()), text);
  }
}

TEST(PolicyFileTest, TheShippedFilesAreThePresetsBuiltIn) {
  const std::pair<const char*, const char*> files[] = {{"hall-normal.json", "通常営業"},
                                                       {"hall-event.json", "イベント重視"},
                                                       {"hall-uniform.json", "一様"}};
  for (const auto& [file, name] : files) {
    SCOPED_TRACE(file);
    // Appended piece by piece: GCC 12 under the thread sanitizer warns of a copy out of bounds
    // that is not there in the concatenation of a literal.
    std::string path = PACHISLOT_HALL_PRESETS;
    path += '/';
    path += file;
    const std::string text = readFile(path);
    // Tells a wrong directory or a missing file apart from a file that does not parse.
    ASSERT_FALSE(text.empty());
    const Outcome<HallPolicy> read = readPolicy(text);
    ASSERT_TRUE(read.ok()) << read.fault().text();
    EXPECT_EQ(read.value(), *hallPreset(name));
    // The files must match byte for byte, not just in meaning. A change to a preset or to the
    // layout policyText writes therefore needs the shipped files written anew.
    EXPECT_EQ(text, policyText(*hallPreset(name)));
  }
}

TEST(PolicyFileTest, ThePresetsHoldTheNumbersTheirNamesPromise) {
  // The share of settings 5 and 6 among the weights, which need not sum to 1. Weights of 54, 26,
  // 10, 7.5, 1.5 and 1 give 2.5 / 100 = 0.025.
  const auto share56 = [](const analysis::Prior& w) {
    double sum = 0;
    for (double x : w) sum += x;
    return (w[4] + w[5]) / sum;
  };
  const HallPolicy normal = *hallPreset("通常営業");
  EXPECT_DOUBLE_EQ(share56(normal.normalWeights), 0.025);
  EXPECT_DOUBLE_EQ(normal.sueoki, 0.30);
  EXPECT_EQ(normal, defaultPolicy());
  const HallPolicy event = *hallPreset("イベント重視");
  EXPECT_DOUBLE_EQ(share56(event.eventWeights), 0.20);
  ASSERT_TRUE(event.tail.has_value());
  EXPECT_FALSE(event.row.has_value());
  const HallPolicy uniform = *hallPreset("一様");
  // Equal weights are compared with the first one, so the test does not depend on the scale the
  // preset uses.
  for (double w : uniform.normalWeights) EXPECT_EQ(w, uniform.normalWeights[0]);
  EXPECT_EQ(uniform.normalWeights, uniform.eventWeights);
  EXPECT_EQ(uniform.sueoki, 0.0);
  // A name must match in full; this one is just the beginning of a preset's name.
  EXPECT_FALSE(hallPreset("通常").has_value());
}

// A valid file, as a person writes it, that each case spoils in one place.
const char* const kGood = R"({
  "schema": "pachislot-hall-policy",
  "version": 1,
  "name": "test",
  "weights": {
    "normal": [54, 26, 10, 7.5, 1.5, 1],
    "event": [40, 25, 15, 12, 5, 3]
  },
  "event_days": {"month_digits": [7], "weekdays": ["sat"], "dates": ["2025-03-03"]},
  "sueoki": 0.3,
  "raise": {"chance": 0.25, "loss_over": 2000, "steps": [6, 3, 1]},
  "tail": {"at_least": 4},
  "row": {"machines": 3, "setting": 6},
  "visitors": {
    "opening_share": {"normal": 0.5, "event": 0.9},
    "arrivals_per_hour": {"normal": 0.6, "event": 0.9},
    "budget_yen": [10000, 20000],
    "budget_weights": [1, 1],
    "hamari_quit": {"share": 0.6, "from": 500, "to": 1200},
    "profit_take": {"share": 0.35, "from_yen": 5000, "to_yen": 30000},
    "advisor_share": 0
  }
}
)";

// Returns a copy of the good file with the first occurrence of `what` exchanged, so `what` has to
// be long enough to mean one place. When it is not found the test is marked as failed, and the
// replace at npos then throws std::out_of_range.
std::string replaced(const std::string& what, const std::string& with) {
  std::string text = kGood;
  const std::size_t at = text.find(what);
  if (at == std::string::npos) ADD_FAILURE() << "the good file has no " << what;
  return text.replace(at, what.size(), with);
}

// Shows that the unspoiled file is accepted, so that each refusal in the next test comes from the
// one change made there.
TEST(PolicyFileTest, TheGoodFileOfTheBadCasesReads) {
  const Outcome<HallPolicy> read = readPolicy(kGood);
  ASSERT_TRUE(read.ok()) << read.fault().text();
  // Weekdays are numbered so that "sat" is 6, the value the event day rules use.
  EXPECT_EQ(read.value().eventDays.weekdays, std::vector<int>{6});
  EXPECT_EQ(read.value().firstMachine, 1101);  // left out: the default
}

TEST(PolicyFileTest, ABadFileIsRefusedNamingTheFieldAndItsLine) {
  struct Case {
    const char* what;
    std::string text;
    // The path of the field, with dots between levels and an index in brackets for a list entry,
    // as in weights.event[2]. It is empty when the fault concerns the file as a whole.
    const char* where;
    // Counted from 1 in the spoiled text, not in kGood. A missing field is reported at the line
    // where its enclosing object opens: 1 for name, 5 for weights.event. A repeated field is
    // reported at its second place.
    int line;
    const char* says;  // a part of the message
  };
  const Case cases[] = {
      {"not JSON", replaced("\"sueoki\": 0.3,", "\"sueoki\": 0.3,,"), "", 10, "syntax error"},
      {"not an object", "[1, 2]", "", 1, "must be an object"},
      {"another schema", replaced("pachislot-hall-policy", "hall"), "schema", 2, "must be"},
      {"a later version", replaced("\"version\": 1", "\"version\": 2"), "version", 3,
       "this program reads version 1"},
      {"a version as text", replaced("\"version\": 1", "\"version\": \"1\""), "version", 3,
       "whole number"},
      {"no name", replaced("\"name\": \"test\",", ""), "name", 1, "is missing"},
      {"an empty name", replaced("\"name\": \"test\"", "\"name\": \"\""), "name", 4, "1 to 200"},
      {"a misspelt field", replaced("\"sueoki\"", "\"sueki\""), "sueki", 10,
       "no field of the policy file"},
      {"a field given twice", replaced("\"sueoki\": 0.3,", "\"sueoki\": 0.3,\n  \"sueoki\": 0.2,"),
       "sueoki", 11, "given twice"},
      {"five weights", replaced("[54, 26, 10, 7.5, 1.5, 1]", "[54, 26, 10, 7.5, 1.5]"),
       "weights.normal", 6, "six numbers"},
      {"a negative weight", replaced("[40, 25, 15", "[40, 25, -15"), "weights.event[2]", 7,
       "from 0 up"},
      {"weights of no sum", replaced("[40, 25, 15, 12, 5, 3]", "[0, 0, 0, 0, 0, 0]"),
       "weights.event", 7, "positive sum"},
      {"a weight as text", replaced("[54, 26,", "[\"54\", 26,"), "weights.normal[0]", 6,
       "must be a number"},
      {"no weights of event days", replaced(",\n    \"event\": [40, 25, 15, 12, 5, 3]", ""),
       "weights.event", 5, "is missing"},
      {"a digit 10", replaced("\"month_digits\": [7]", "\"month_digits\": [7, 10]"),
       "event_days.month_digits[1]", 9, "digit 0 to 9"},
      {"a digit twice", replaced("\"month_digits\": [7]", "\"month_digits\": [7, 7]"),
       "event_days.month_digits[1]", 9, "twice"},
      {"an unknown weekday", replaced("[\"sat\"]", "[\"saturday\"]"), "event_days.weekdays[0]", 9,
       "sun, mon"},
      {"a date that is none", replaced("2025-03-03", "2025-02-30"), "event_days.dates[0]", 9,
       "YYYY-MM-DD"},
      {"sueoki above 1", replaced("\"sueoki\": 0.3", "\"sueoki\": 1.5"), "sueoki", 10, "0 to 1"},
      {"a raise below 0", replaced("\"chance\": 0.25", "\"chance\": -0.25"), "raise.chance", 11,
       "0 to 1"},
      {"a loss of half a medal", replaced("\"loss_over\": 2000", "\"loss_over\": 2000.5"),
       "raise.loss_over", 11, "whole number"},
      {"six steps", replaced("[6, 3, 1]", "[6, 3, 1, 1, 1, 1]"), "raise.steps", 11, "1 to 5"},
      {"a tail of 7", replaced("\"at_least\": 4", "\"at_least\": 7"), "tail.at_least", 12,
       "1 to 6"},
      {"a row of one", replaced("\"machines\": 3", "\"machines\": 1"), "row.machines", 13,
       "2 to 100"},
      {"a row longer than the island", replaced("\"machines\": 3", "\"machines\": 21"),
       "row.machines", 13, "20 machines of the island"},
      {"a row at setting 0", replaced("\"setting\": 6", "\"setting\": 0"), "row.setting", 13,
       "1 to 6"},
      {"a budget off the lots", replaced("[10000, 20000]", "[10000, 20500]"),
       "visitors.budget_yen[1]", 17, "lots of 1000"},
      {"a budget past the purse", replaced("[10000, 20000]", "[10000, 200000]"),
       "visitors.budget_yen[1]", 17, "100000"},
      {"weights of budgets one short",
       replaced("\"budget_weights\": [1, 1]", "\"budget_weights\": [1]"), "visitors.budget_weights",
       18, "one weight per budget"},
      {"a hamari range upside down", replaced("\"to\": 1200", "\"to\": 400"),
       "visitors.hamari_quit.to", 19, "must not be below"},
      {"no profit", replaced("\"to_yen\": 30000", "\"to_yen\": 0"), "visitors.profit_take.to_yen",
       20, "1 to 1000000"},
      {"an advisor share of 2", replaced("\"advisor_share\": 0", "\"advisor_share\": 2"),
       "visitors.advisor_share", 21, "0 to 1"},
      {"an opening share below 0",
       replaced("\"event\": 0.9},\n    \"arrivals", "\"event\": -0.9},\n    \"arrivals"),
       "visitors.opening_share.event", 15, "0 to 1"},
      {"a rush past one a minute", replaced("\"normal\": 0.6", "\"normal\": 61"),
       "visitors.arrivals_per_hour.normal", 16, "0 to 60"},
      {"a first machine of 0",
       replaced("\"name\": \"test\",", "\"name\": \"test\",\n  \"first_machine\": 0,"),
       "first_machine", 5, "1 to 99000"},
      {"a number closing its line", replaced("\"sueoki\": 0.3,", "\"sueoki\":\n 7\n,"), "sueoki",
       11, "0 to 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome<HallPolicy> read = readPolicy(c.text);
    // Asserted because the fault read below exists only for a refused file. The first file wrongly
    // accepted ends the test, and the trace names its case.
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.fault().where, c.where);
    EXPECT_EQ(read.fault().line, c.line);
    // Looks for a fragment, so the wording around it may change without touching the cases.
    EXPECT_NE(read.fault().message.find(c.says), std::string::npos) << read.fault().message;
  }
}

// The second argument is the number of machines in the island. The good file asks for a row of 3,
// which just fits an island of 3 and is refused on one of 2, although the text is the same.
TEST(PolicyFileTest, AnIslandOfOtherSizesIsCheckedAsGiven) {
  EXPECT_TRUE(readPolicy(kGood, 3).ok());
  const Outcome<HallPolicy> small = readPolicy(kGood, 2);
  ASSERT_FALSE(small.ok());
  EXPECT_EQ(small.fault().where, "row.machines");
}

TEST(PolicyFileTest, ATailAndARowOfNullAreNone) {
  // Setting null must mean the same as having no such rule. The first exchange starts from kGood
  // and the second works on its result, so both rules are null in one file.
  std::string text = replaced("{\"at_least\": 4}", "null");
  // 29 is the length of the text searched for, so the whole object is exchanged and no brace is
  // left over.
  text.replace(text.find("{\"machines\": 3, \"setting\": 6}"), 29, "null");
  const Outcome<HallPolicy> read = readPolicy(text);
  ASSERT_TRUE(read.ok()) << read.fault().text();
  EXPECT_FALSE(read.value().tail.has_value());
  EXPECT_FALSE(read.value().row.has_value());
}

}  // namespace
}  // namespace pachislot::hall

/*
 * Turns the text of a hall policy into a HallPolicy and back. readPolicy parses the text into a
 * document that remembers its lines, policyOf walks that document field by field, and checkPolicy
 * then judges the values against each other and the number of machines. The helpers carry the path
 * of the field they read and throw a Refusal at the first wrong one; readPolicy turns it into a
 * Fault with its line. policyText builds the same document from a policy, so a field added on one
 * side has to be added on the other.
 */
#include "hall/PolicyFile.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "hall/LinedJson.h"

namespace pachislot::hall {
namespace {

using Json = nlohmann::ordered_json;

// Thrown inside the reader only, caught by readPolicy: the field at fault and why.
struct Refusal {
  // The field's path, such as raise.steps[1]. readPolicy looks the line up by it, so it has to be
  // spelt as memberPath and elementPath spell it.
  std::string where;
  std::string message;
};

// Reads one object's members, each by its name, and refuses at once a member it does not know
// (a misspelt name is named as it was typed, not as a field missing).
class Members {
 public:
  // Checks the names before any value is read, so a misspelt optional field is refused instead of
  // being passed over with its default in place. Only a reference to the object is kept: the
  // document must outlive the reader.
  Members(const Json& object, std::string path, std::initializer_list<const char*> known)
      : m_object(object), m_path(std::move(path)) {
    if (!m_object.is_object()) throw Refusal{m_path, "must be an object {…}"};
    for (const char* name : known) m_known.insert(name);
    for (const auto& [key, value] : m_object.items()) {
      if (m_known.count(key) == 0) {
        throw Refusal{memberPath(m_path, key), "is no field of the policy file"};
      }
    }
  }
  ~Members() = default;
  Members(const Members&) = delete;
  Members& operator=(const Members&) = delete;

  // The member, or null when it is absent (and required is false).
  const Json* get(const char* name, bool required) const {
    // Asking for a name left out of the known list is a mistake in this code, not in the file, so
    // it throws logic_error, which readPolicy does not catch.
    if (m_known.count(name) == 0) throw std::logic_error("a field read that is not declared");
    const auto found = m_object.find(name);
    if (found == m_object.end()) {
      if (required) throw Refusal{memberPath(m_path, name), "is missing"};
      return nullptr;
    }
    // Points into the document, so it holds only while the document lives unchanged.
    return &*found;
  }
  std::string path(const char* name) const { return memberPath(m_path, name); }

 private:
  const Json& m_object;
  std::string m_path;
  std::set<std::string> m_known;
};

// Takes whole numbers too: 7 is read as 7.0.
double number(const Json& value, const std::string& path) {
  if (!value.is_number()) throw Refusal{path, "must be a number"};
  const double x = value.get<double>();
  if (!std::isfinite(x)) throw Refusal{path, "must be a finite number"};
  return x;
}

// Goes by how the number is written, not by its value: 3 passes, 3.0 and 3e0 are refused.
std::int64_t whole(const Json& value, const std::string& path) {
  if (value.is_number_integer()) {
    // The parser keeps a non-negative integer as unsigned 64-bit, so 9223372036854775808 gets this
    // far, and the conversion below would turn it negative.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      throw Refusal{path, "is too large"};
    }
    return value.get<std::int64_t>();
  }
  throw Refusal{path, "must be a whole number"};
}

// Checks the range before narrowing: 3000000000 fits 64 bits, yet cast to a 32-bit int it would
// come out as -1294967296.
int smallWhole(const Json& value, const std::string& path) {
  const std::int64_t n = whole(value, path);
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
    throw Refusal{path, "is out of range"};
  }
  return static_cast<int>(n);
}

std::string text(const Json& value, const std::string& path) {
  if (!value.is_string()) throw Refusal{path, "must be a text \"…\""};
  return value.get<std::string>();
}

// Hands the elements to read in order, each with its own path counted from 0, so that a fault
// names the element and not just the list.
void eachElement(const Json& value, const std::string& path,
                 const std::function<void(const Json&, const std::string&)>& read) {
  if (!value.is_array()) throw Refusal{path, "must be a list […]"};
  for (std::size_t i = 0; i < value.size(); ++i) read(value[i], elementPath(path, i));
}

std::vector<double> numbers(const Json& value, const std::string& path) {
  std::vector<double> out;
  eachElement(value, path,
              [&](const Json& v, const std::string& p) { out.push_back(number(v, p)); });
  return out;
}

// The copy into the prior has no bound of its own, so the count is checked first. The weights
// stand in setting order, setting 1 first.
analysis::Prior sixWeights(const Json& value, const std::string& path) {
  const std::vector<double> weights = numbers(value, path);
  if (weights.size() != kSettingCount) {
    throw Refusal{path, "must hold six numbers, one per setting 1..6"};
  }
  analysis::Prior prior{};
  std::copy(weights.begin(), weights.end(), prior.begin());
  return prior;
}

// Both numbers are required once the group is there, so a file cannot change the normal day's and
// leave the event day's at the value in kept.
ByDayKind byDayKind(const Json& value, const std::string& path, ByDayKind kept) {
  Members m(value, path, {"normal", "event"});
  if (const Json* v = m.get("normal", true)) kept.normal = number(*v, m.path("normal"));
  if (const Json* v = m.get("event", true)) kept.event = number(*v, m.path("event"));
  return kept;
}

EventDays eventDays(const Json& value, const std::string& path) {
  EventDays days;
  Members m(value, path, {"month_digits", "weekdays", "dates"});
  if (const Json* v = m.get("month_digits", false)) {
    eachElement(*v, m.path("month_digits"), [&](const Json& e, const std::string& p) {
      days.monthDigits.push_back(smallWhole(e, p));
    });
  }
  if (const Json* v = m.get("weekdays", false)) {
    eachElement(*v, m.path("weekdays"), [&](const Json& e, const std::string& p) {
      // weekdayOf gives nothing for a text it does not know, and the refusal then names that
      // element, such as event_days.weekdays[2]. The dates below work the same way.
      const auto w = weekdayOf(text(e, p));
      if (!w) throw Refusal{p, "must be one of sun, mon, tue, wed, thu, fri, sat"};
      days.weekdays.push_back(*w);
    });
  }
  if (const Json* v = m.get("dates", false)) {
    eachElement(*v, m.path("dates"), [&](const Json& e, const std::string& p) {
      const auto date = parseHallDate(text(e, p));
      if (!date) throw Refusal{p, "must be a date YYYY-MM-DD from 1900 on"};
      days.dates.push_back(*date);
    });
  }
  return days;
}

// get with required true throws instead of returning null, which is why its result is dereferenced
// without a test here and in the functions below. When steps is absent the rule keeps RaiseRule's
// own.
RaiseRule raiseRule(const Json& value, const std::string& path) {
  RaiseRule rule;
  Members m(value, path, {"chance", "loss_over", "steps"});
  rule.chance = number(*m.get("chance", true), m.path("chance"));
  rule.lossOver = whole(*m.get("loss_over", true), m.path("loss_over"));
  if (const Json* v = m.get("steps", false)) rule.steps = numbers(*v, m.path("steps"));
  return rule;
}

// Starts from VisitorModel's defaults and overwrites only what the file gives. A group is all or
// nothing: hamari_quit with a share but no from is refused, so a bound from the file is not paired
// with a default one.
VisitorModel visitorModel(const Json& value, const std::string& path) {
  VisitorModel v;
  Members m(value, path,
            {"opening_share", "arrivals_per_hour", "budget_yen", "budget_weights", "hamari_quit",
             "profit_take", "advisor_share"});
  if (const Json* x = m.get("opening_share", false)) {
    v.openingShare = byDayKind(*x, m.path("opening_share"), v.openingShare);
  }
  if (const Json* x = m.get("arrivals_per_hour", false)) {
    v.arrivalsPerHour = byDayKind(*x, m.path("arrivals_per_hour"), v.arrivalsPerHour);
  }
  if (const Json* x = m.get("budget_yen", false)) {
    // Drops the model's own budgets, behind which the file's would otherwise be appended.
    // budget_weights is replaced separately below, so a file giving one list keeps the default of
    // the other.
    v.budgets.clear();
    eachElement(*x, m.path("budget_yen"), [&](const Json& e, const std::string& p) {
      v.budgets.push_back(smallWhole(e, p));
    });
  }
  if (const Json* x = m.get("budget_weights", false)) {
    v.budgetWeights = numbers(*x, m.path("budget_weights"));
  }
  if (const Json* x = m.get("hamari_quit", false)) {
    Members h(*x, m.path("hamari_quit"), {"share", "from", "to"});
    v.hamariShare = number(*h.get("share", true), h.path("share"));
    v.hamariFrom = smallWhole(*h.get("from", true), h.path("from"));
    v.hamariTo = smallWhole(*h.get("to", true), h.path("to"));
  }
  if (const Json* x = m.get("profit_take", false)) {
    Members h(*x, m.path("profit_take"), {"share", "from_yen", "to_yen"});
    v.profitShare = number(*h.get("share", true), h.path("share"));
    v.profitFrom = smallWhole(*h.get("from_yen", true), h.path("from_yen"));
    v.profitTo = smallWhole(*h.get("to_yen", true), h.path("to_yen"));
  }
  if (const Json* x = m.get("advisor_share", false)) {
    v.advisorShare = number(*x, m.path("advisor_share"));
  }
  return v;
}

// Stops at the first wrong field. Names, types and shapes are judged here; whether the values make
// sense is left to checkPolicy, which needs the finished policy.
HallPolicy policyOf(const Json& document) {
  HallPolicy p;
  Members m(document, "",
            {"schema", "version", "name", "first_machine", "weights", "event_days", "sueoki",
             "raise", "tail", "row", "visitors"});
  // Schema and version are read before the other values, so a file of another version is refused
  // for that and not for some value in it. Members has checked the top-level names by then.
  if (text(*m.get("schema", true), "schema") != kPolicySchema) {
    throw Refusal{"schema", std::string("must be \"") + kPolicySchema + "\""};
  }
  const std::int64_t version = whole(*m.get("version", true), "version");
  if (version != kPolicyVersion) {
    throw Refusal{"version", "is " + std::to_string(version) + "; this program reads version " +
                                 std::to_string(kPolicyVersion)};
  }
  p.name = text(*m.get("name", true), "name");
  if (const Json* v = m.get("first_machine", false))
    p.firstMachine = smallWhole(*v, "first_machine");
  {
    Members w(*m.get("weights", true), "weights", {"normal", "event"});
    p.normalWeights = sixWeights(*w.get("normal", true), w.path("normal"));
    p.eventWeights = sixWeights(*w.get("event", true), w.path("event"));
  }
  if (const Json* v = m.get("event_days", false)) p.eventDays = eventDays(*v, "event_days");
  p.sueoki = number(*m.get("sueoki", true), "sueoki");
  if (const Json* v = m.get("raise", false)) p.raise = raiseRule(*v, "raise");
  // Absent and null are treated alike: p.tail stays as a new HallPolicy has it. policyText writes
  // null for an unset rule, so null has to pass here and for row, while raise and event_days must
  // be objects when given.
  if (const Json* v = m.get("tail", false); v != nullptr && !v->is_null()) {
    Members t(*v, "tail", {"at_least"});
    p.tail = TailRule{smallWhole(*t.get("at_least", true), t.path("at_least"))};
  }
  if (const Json* v = m.get("row", false); v != nullptr && !v->is_null()) {
    Members r(*v, "row", {"machines", "setting"});
    p.row = RowRule{smallWhole(*r.get("machines", true), r.path("machines")),
                    smallWhole(*r.get("setting", true), r.path("setting"))};
  }
  if (const Json* v = m.get("visitors", false)) p.visitors = visitorModel(*v, "visitors");
  return p;
}

// Starts from an explicit array so that an empty vector gives [] and not null, which numbers would
// refuse.
Json array(const std::vector<double>& values) {
  Json out = Json::array();
  for (double v : values) out.push_back(v);
  return out;
}

// The document as a person reads it: an object's members a line each, a list of plain values
// on one line.
void write(const Json& value, int indent, std::string& out) {
  const std::string pad(static_cast<std::size_t>(indent), ' ');
  // An empty object falls through to the dump at the end and comes out as {}, as an empty list
  // comes out as [].
  if (value.is_object() && !value.empty()) {
    out += "{\n";
    // Counts the members down because JSON allows no comma after the last one.
    std::size_t left = value.size();
    for (const auto& [key, member] : value.items()) {
      out += pad + "  " + Json(key).dump() + ": ";
      // The value follows its key on the same line; the deeper indent shows only on its inner
      // lines. At indent 0, a member b holding {"c": 3} puts b two spaces in, c four, and the
      // closing brace two.
      write(member, indent + 2, out);
      out += --left > 0 ? ",\n" : "\n";
    }
    out += pad + "}";
    return;
  }
  if (value.is_array() && !value.empty()) {
    // One nested object or list is enough to put every element on its own line.
    const bool plain =
        std::none_of(value.begin(), value.end(), [](const Json& v) { return v.is_structured(); });
    if (plain) {
      out += "[";
      for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + value[i].dump();
      out += "]";
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < value.size(); ++i) {
      out += pad + "  ";
      write(value[i], indent + 2, out);
      out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += pad + "]";
    return;
  }
  // Strings are quoted and escaped by dump; a number that is not finite would come out as null.
  out += value.dump();
}

}  // namespace

Outcome<HallPolicy> readPolicy(std::string_view text, int machines) {
  Outcome<LinedJson> read = readLinedJson(text);
  if (!read) return read.fault();
  const LinedJson& lined = read.value();
  try {
    HallPolicy policy = policyOf(lined.document);
    // Runs only on a policy read whole. checkPolicy sees the values and not the text, so the line
    // is filled in here from the path it names.
    if (auto fault = checkPolicy(policy, machines)) {
      fault->line = lined.lineOf(fault->where);
      return *fault;
    }
    return policy;
  } catch (const Refusal& refusal) {
    return Fault{refusal.where, refusal.message, lined.lineOf(refusal.where)};
  }
}

// The fields come out in the order of these assignments, which ordered_json keeps.
std::string policyText(const HallPolicy& p) {
  Json doc;
  doc["schema"] = kPolicySchema;
  doc["version"] = kPolicyVersion;
  doc["name"] = p.name;
  doc["first_machine"] = p.firstMachine;
  doc["weights"]["normal"] = array({p.normalWeights.begin(), p.normalWeights.end()});
  doc["weights"]["event"] = array({p.eventWeights.begin(), p.eventWeights.end()});
  Json days;
  days["month_digits"] = p.eventDays.monthDigits;
  // A new Json is null and would stay so with no weekdays, and eachElement refuses null; hence the
  // empty array first, here and for the dates.
  days["weekdays"] = Json::array();
  for (int w : p.eventDays.weekdays) days["weekdays"].push_back(weekdayName(w));
  days["dates"] = Json::array();
  for (const HallDate& d : p.eventDays.dates) days["dates"].push_back(d.text());
  doc["event_days"] = days;
  doc["sueoki"] = p.sueoki;
  doc["raise"] = {
      {"chance", p.raise.chance}, {"loss_over", p.raise.lossOver}, {"steps", array(p.raise.steps)}};
  // An unset rule still gets its line, as null, which policyOf passes over.
  doc["tail"] = p.tail ? Json{{"at_least", p.tail->atLeast}} : Json(nullptr);
  doc["row"] =
      p.row ? Json{{"machines", p.row->machines}, {"setting", p.row->setting}} : Json(nullptr);
  const VisitorModel& v = p.visitors;
  Json visitors;
  visitors["opening_share"] = {{"normal", v.openingShare.normal}, {"event", v.openingShare.event}};
  visitors["arrivals_per_hour"] = {{"normal", v.arrivalsPerHour.normal},
                                   {"event", v.arrivalsPerHour.event}};
  visitors["budget_yen"] = v.budgets;
  visitors["budget_weights"] = array(v.budgetWeights);
  visitors["hamari_quit"] = {{"share", v.hamariShare}, {"from", v.hamariFrom}, {"to", v.hamariTo}};
  visitors["profit_take"] = {
      {"share", v.profitShare}, {"from_yen", v.profitFrom}, {"to_yen", v.profitTo}};
  visitors["advisor_share"] = v.advisorShare;
  doc["visitors"] = visitors;
  std::string out;
  write(doc, 0, out);
  return out + "\n";
}

}  // namespace pachislot::hall

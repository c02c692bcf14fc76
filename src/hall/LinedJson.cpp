#include "hall/LinedJson.h"

#include <iterator>
#include <vector>

namespace pachislot::hall {
namespace {

using Json = nlohmann::ordered_json;

// Where the reader stands in the text: the lines begun by the characters it has taken so far, and
// the last of them.
struct Place {
  int line = 1;
  char last = '\0';
};

// Hands the text to the parser a character at a time, counting the lines it takes. The parser
// takes a value's last character before it reports the value, and a number's next one too (it
// reads one past a number to see where it ends).
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, Place* place) : m_at(at), m_place(place) {}
  reference operator*() const { return *m_at; }
  CountingIterator& operator++() {
    if (*m_at == '\n') ++m_place->line;
    m_place->last = *m_at;
    ++m_at;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return m_at == other.m_at; }

 private:
  const char* m_at;
  Place* m_place;
};

class Builder final : public nlohmann::json_sax<Json> {
 public:
  explicit Builder(const Place& place, LinedJson& out) : m_place(place), m_out(out) {}

  bool null() override { return put(Json(nullptr), false); }
  bool boolean(bool value) override { return put(Json(value), false); }
  bool number_integer(number_integer_t value) override { return put(Json(value), true); }
  bool number_unsigned(number_unsigned_t value) override { return put(Json(value), true); }
  bool number_float(number_float_t value, const string_t&) override {
    return put(Json(value), true);
  }
  bool string(string_t& value) override { return put(Json(value), false); }
  bool binary(binary_t&) override { return refuse("binary values are not JSON text"); }
  bool start_object(std::size_t) override { return open(Json::object()); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override { return close(); }
  bool key(string_t& key) override {
    Frame& frame = m_stack.back();
    if (frame.value->contains(key)) {
      m_fault = Fault{memberPath(frame.path, key), "is given twice", m_place.line};
      return false;
    }
    frame.key = key;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    if (!m_fault) {
      // nlohmann's message: "[json.exception.parse_error.101] parse error at line 3, column 7:
      // ...": the part after the place is what went wrong.
      std::string what = e.what();
      const std::size_t colon = what.find(": ");
      m_fault = Fault{"", colon == std::string::npos ? what : what.substr(colon + 2), m_place.line};
    }
    return false;
  }

  const std::optional<Fault>& fault() const { return m_fault; }

 private:
  struct Frame {
    Json* value;
    std::string path;
    std::string key;  // the member whose value comes next, in an object
  };

  // The path and line of the value that comes next.
  std::string nextPath() const {
    if (m_stack.empty()) return "";
    const Frame& frame = m_stack.back();
    return frame.value->is_object() ? memberPath(frame.path, frame.key)
                                    : elementPath(frame.path, frame.value->size());
  }
  int lineNow(bool number) const {
    return number && m_place.last == '\n' ? m_place.line - 1 : m_place.line;
  }

  Json* place(Json value, bool number) {
    const std::string path = nextPath();
    m_out.lines[path] = lineNow(number);
    if (m_stack.empty()) {
      m_out.document = std::move(value);
      return &m_out.document;
    }
    Frame& frame = m_stack.back();
    if (frame.value->is_object()) {
      Json& slot = (*frame.value)[frame.key];
      slot = std::move(value);
      return &slot;
    }
    frame.value->push_back(std::move(value));
    return &frame.value->back();
  }
  bool put(Json value, bool number) {
    place(std::move(value), number);
    return true;
  }
  bool open(Json empty) {
    const std::string path = nextPath();
    Json* value = place(std::move(empty), false);
    m_stack.push_back({value, path, {}});
    return true;
  }
  bool close() {
    m_stack.pop_back();
    return true;
  }
  bool refuse(std::string message) {
    m_fault = Fault{nextPath(), std::move(message), m_place.line};
    return false;
  }

  const Place& m_place;
  LinedJson& m_out;
  std::vector<Frame> m_stack;
  std::optional<Fault> m_fault;
};

}  // namespace

int LinedJson::lineOf(const std::string& path) const {
  std::string at = path;
  for (;;) {
    if (const auto found = lines.find(at); found != lines.end()) return found->second;
    if (at.empty()) return 1;
    const std::size_t cut = at.find_last_of(".[");
    at = cut == std::string::npos ? std::string() : at.substr(0, cut);
  }
}

std::string memberPath(const std::string& parent, const std::string& key) {
  return parent.empty() ? key : parent + "." + key;
}

std::string elementPath(const std::string& parent, std::size_t index) {
  return parent + "[" + std::to_string(index) + "]";
}

Outcome<LinedJson> readLinedJson(std::string_view text) {
  LinedJson out;
  Place place;
  Builder builder(place, out);
  const CountingIterator first(text.data(), &place);
  const CountingIterator last(text.data() + text.size(), &place);
  const bool read =
      Json::sax_parse(first, last, &builder, nlohmann::detail::input_format_t::json, true, false);
  if (!read || builder.fault()) {
    return builder.fault().value_or(Fault{"", "is no JSON document", place.line});
  }
  return out;
}

}  // namespace pachislot::hall

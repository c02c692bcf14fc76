// A JSON text read into a document with the line of every member and element, so that a check
// of the document can name the line of the field it refuses. Keys given twice in one object are
// refused as the text is read, as is anything after the document.
//
// Paths name a value as the policy file's messages do: "weights.normal[2]"; the document itself
// is "". Ownership: plain values. Threads: any.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/Outcome.h"

namespace pachislot::hall {

struct LinedJson {
  nlohmann::ordered_json document;
  std::map<std::string, int> lines;  // path -> line (1-based) where its value begins

  // The line of `path`, or of the nearest enclosing value that has one (1 for the document).
  int lineOf(const std::string& path) const;
};

// The text read; a fault names the line and what is wrong (nlohmann's words for bad syntax).
Outcome<LinedJson> readLinedJson(std::string_view text);

// The path of member `key` of `parent`, and of element `index`.
std::string memberPath(const std::string& parent, const std::string& key);
std::string elementPath(const std::string& parent, std::size_t index);

}  // namespace pachislot::hall

// The report of a batch run: one JSON document (the --json output) built from the settings'
// results, and the readable table, which is written from that same document.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/BatchRun.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {

using Json = nlohmann::ordered_json;

// The whole report: the options that shape the figures and `runs`, one object per setting.
// Nothing in it depends on the thread count's effect on timing, so a seed gives the same
// document with any number of threads (the thread count itself is listed).
Json buildReport(const SimOptions& options, const std::vector<SettingResult>& results);

// The readable table of a report.
std::string formatTable(const Json& report);

}  // namespace pachislot::sim

// The report of `pachislot-sim exact`: the machine's exact analysis per setting as one JSON
// document, and the readable table written from it.
#pragma once

#include <string>

#include "analysis/Analysis.h"
#include "sim/ReportText.h"
#include "sim/SimOptions.h"

namespace pachislot::sim {

// `exact`, one object per chosen setting in the order asked for, and the options that shape
// the figures.
Json buildExactReport(const ExactOptions& options, const analysis::AnalysisOutcome& analysis);

// The readable table of an exact report.
std::string formatExactTable(const Json& report);

}  // namespace pachislot::sim

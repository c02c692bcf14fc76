#include "hall/StopPolicy.h"

#include <stdexcept>

namespace pachislot::hall {
namespace {

class PlayOn final : public StopPolicy {
 public:
  std::string name() const override { return "play-on"; }
  StopChoice decide(const StopContext&) override { return StopChoice::Continue; }
};

class OracleStop final : public StopPolicy {
 public:
  std::string name() const override { return "oracle"; }
  StopChoice decide(const StopContext& context) override {
    if (!context.setting || context.estimator == nullptr) {
      throw std::logic_error("the oracle reads the setting and its figures");
    }
    if (!context.justSat) return StopChoice::Continue;
    const double rate =
        context.estimator->figures()[static_cast<std::size_t>(*context.setting - 1)].payoutRate;
    return rate > 1.0 ? StopChoice::Continue : StopChoice::Quit;
  }
};

}  // namespace

const std::vector<std::string>& stopPolicyNames() {
  static const std::vector<std::string> names{"play-on", "oracle"};
  return names;
}

std::unique_ptr<StopPolicy> stopPolicy(std::string_view name) {
  if (name == "play-on") return std::make_unique<PlayOn>();
  if (name == "oracle") return std::make_unique<OracleStop>();
  return nullptr;
}

}  // namespace pachislot::hall

/*
 * Lists the stopping policies and makes one by name: play-on is built here and goes on whatever
 * the context, while the others come from the advice.
 */
#include "hall/StopPolicy.h"

#include "advice/StoppingPolicy.h"
#include "hall/HallAdvice.h"

namespace pachislot::hall {
namespace {

class PlayOn final : public StopPolicy {
 public:
  std::string name() const override { return "play-on"; }
  StopChoice decide(const StopContext&) override { return StopChoice::Continue; }
};

}  // namespace

const std::vector<std::string>& stopPolicyNames() {
  static const std::vector<std::string> names(advice::kPolicyNames.begin(),
                                              advice::kPolicyNames.end());
  return names;
}

bool stopPolicyNeedsAdvice(std::string_view name) {
  return name != "play-on";
}

std::unique_ptr<StopPolicy> stopPolicy(std::string_view name, const HallAdvice* advice) {
  // Tested before the null check, so play-on works without advice while any other name then gives
  // null.
  if (name == "play-on") return std::make_unique<PlayOn>();
  if (advice == nullptr) return nullptr;
  return advice->stopPolicy(name);
}

}  // namespace pachislot::hall

#include "entry/Module1.h"

#include <cmath>
#include <string>

#include "runtime/Numbers.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace pachislot::Module1 {

namespace {

WarningSink* g_pWarningSink = nullptr;

constexpr const char* kWarningTitle = "オーバーフロー";

const char* warningFor(std::int16_t inKind) {
  switch (inKind) {
    case kKindInteger:
      return "-32,768 ～ 32,767 の範囲内でなければなりません";
    case kKindLong:
      return "-2,147,483,648 ～ 2,147,483,647 の範囲内でなければなりません";
    case kKindSingle:
      return "負の値は -3.402823E38 ～ -1.401298E-45、正の値は 1.401298E-45 ～ 3.402823E38 "
             "の範囲内でなければなりません";
    default:  // kKindDouble; a full-width blank before の範囲内
      return "負の値は -1.79769313486232E308 ～ -4.94065645841247E-324、正の値は "
             "4.94065645841247E-324 ～ 1.79769313486232E308　の範囲内でなければなりません";
  }
}

// The absolute value of the number at the start of a text; beyond the double range it is an
// overflow, as the run time's reading would raise it.
double leadingMagnitude(const std::string& text) {
  const double value = std::fabs(valLenient(text));
  if (std::isinf(value)) raiseOverflow();
  return value;
}

// Kinds 4 and 5: the box is rewritten only when the value differs from the one last written
// (kept in the Tag); the text must then read wholly as a number.
template <class Real, class ToReal, class RealText>
void checkReal(EntryControl& trgCtrl, const std::string& text, ToReal toReal, RealText realText) {
  const Real value = toReal(leadingMagnitude(text));
  const Real last = toReal(std::fabs(valLenient(trgCtrl.tag())));
  if (value != last) {
    const std::string written = realText(value);
    trgCtrl.setText(written);
    trgCtrl.setTag(written);
  }
  (void)toReal(toNumberStrict(trgCtrl.text()));
}

}  // namespace

void CheckNumber(EntryControl& trgCtrl, std::int16_t inKind) {
  if (trgCtrl.kind() == ControlKind::Other) return;
  const std::string text = trgCtrl.text();
  if (text.empty()) return;
  if (inKind < kKindInteger || inKind > kKindDouble) return;

  try {
    switch (inKind) {
      case kKindInteger:
        trgCtrl.setText(integerText(toInt16(leadingMagnitude(text))));
        break;
      case kKindLong:
        trgCtrl.setText(integerText(toInt32(leadingMagnitude(text))));
        break;
      case kKindSingle:
        checkReal<float>(
            trgCtrl, text, [](double v) { return toSingle(v); },
            [](float v) { return singleText(v); });
        break;
      default:  // kKindDouble
        checkReal<double>(
            trgCtrl, text,
            [](double v) {
              if (std::isinf(v)) raiseOverflow();
              return v;
            },
            [](double v) { return doubleText(v); });
        break;
    }
  } catch (const RuntimeError&) {
    // Whatever went wrong, the player sees the range of the kind and an empty box.
    if (g_pWarningSink != nullptr) g_pWarningSink->warn(warningFor(inKind), kWarningTitle);
    trgCtrl.setText("");
  }
}

void setWarningSink(WarningSink* sink) noexcept {
  g_pWarningSink = sink;
}

WarningSink* warningSink() noexcept {
  return g_pWarningSink;
}

}  // namespace pachislot::Module1

// The auto-play timer of the machine: an interval in milliseconds, 0 stopped. The desktop program
// backs it with a real timer that calls SlotInf::Timer1_Timer on every tick; tests and batch runs
// use ManualTimer and tick the machine themselves.
#pragma once

namespace pachislot {

class AutoTimer {
 public:
  virtual ~AutoTimer() = default;
  virtual void setInterval(int milliseconds) = 0;
  virtual int interval() const = 0;
};

// A timer that only remembers its interval.
class ManualTimer final : public AutoTimer {
 public:
  void setInterval(int milliseconds) override { m_iInterval = milliseconds; }
  int interval() const override { return m_iInterval; }

 private:
  int m_iInterval = 0;
};

}  // namespace pachislot

// The wake event on an eventfd: readable while signalled, reset by a read.
#pragma once

#include "platform/wake_event.h"

namespace orvalen {

class EventfdWakeEvent : public WakeEvent {
  public:
    // Throws std::system_error when the system refuses an eventfd.
    EventfdWakeEvent();
    ~EventfdWakeEvent() override;
    EventfdWakeEvent(const EventfdWakeEvent&) = delete;
    EventfdWakeEvent& operator=(const EventfdWakeEvent&) = delete;

    void Signal() override;
    bool Poll() override;
    void Wait() override;
    bool WaitFor(std::chrono::milliseconds limit) override;
    int PollDescriptor() const override { return m_fd; }

  private:
    int m_fd;
};

}  // namespace orvalen

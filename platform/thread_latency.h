#pragma once

namespace orvalen {

// Asks the scheduler to run the calling thread promptly when it wakes, also
// while every core is busy: a short time slice, the thread's nice value and
// so its share of the processor unchanged. False where the system cannot.
bool RequestPromptWakeUps();

}  // namespace orvalen

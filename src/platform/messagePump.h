// One look at the window message queue from inside a long computation, so that windows stay
// painted and the user can ask to stop it with Escape. The windowing layer installs the real
// pump; by default (tests, headless runs) a scripted one answers from a queue.
#pragma once
#include <cstdint>
#include <deque>

// What the look found.
enum class pumpedMessage : uint8_t {
    none,         // the queue was empty
    escapeKeyUp,  // the Escape key was released: the user asks to interrupt
    other,        // some other message, handled (dispatched) by the pump
};

class messagePumpService {
public:
    virtual ~messagePumpService() = default;
    // Takes at most one pending message off the queue and handles it; Escape is reported
    // to the caller, which decides whether to ask "Interrupt Process?".
    virtual pumpedMessage pumpOneMessage() = 0;
};

class scriptedMessagePump : public messagePumpService {
public:
    pumpedMessage pumpOneMessage() override;
    // Queued messages are taken one per look; with none queued the queue reads empty.
    void queue(pumpedMessage m) { messages_.push_back(m); }
    int32_t looks() const { return looks_; }
    void clear() {
        messages_.clear();
        looks_ = 0;
    }

private:
    std::deque<pumpedMessage> messages_;
    int32_t looks_ = 0;
};

// The installed pump: the scripted one until another is installed. Null restores it.
messagePumpService& messagePump();
void setMessagePumpService(messagePumpService* service);
scriptedMessagePump& scriptedPump();

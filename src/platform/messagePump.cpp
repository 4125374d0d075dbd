/*
 * Hands out the installed message pump, or one shared scripted pump while none is installed,
 * choosing anew on each call.
 */
#include "platform/messagePump.h"

namespace {
messagePumpService* installed = nullptr;
}

pumpedMessage scriptedMessagePump::pumpOneMessage() {
    // Counted before the empty check, so fruitless looks count too.
    ++looks_;
    if (messages_.empty()) return pumpedMessage::none;
    const pumpedMessage m = messages_.front();
    messages_.pop_front();
    return m;
}

scriptedMessagePump& scriptedPump() {
    static scriptedMessagePump pump;
    return pump;
}

messagePumpService& messagePump() { return installed ? *installed : scriptedPump(); }

void setMessagePumpService(messagePumpService* service) { installed = service; }

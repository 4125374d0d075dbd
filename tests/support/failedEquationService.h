// An equation service whose start-up found no room for its size-table caches: made while the
// global heap refuses every block, as on a machine that has none left.
#pragma once
#include <memory>

#include "equation/cEqEditor.h"
#include "platform/heap.h"

inline std::unique_ptr<cEqEditor> failedEquationService() {
    heapFailAfter(0);
    auto service = std::make_unique<cEqEditor>();
    heapFailAfter(-1);
    return service;
}

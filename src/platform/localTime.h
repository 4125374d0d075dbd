// The local date and time of the wall clock; tests inject their own.
#pragma once
#include <ctime>
#include <functional>

// The current local date and time, broken down.
std::tm localTimeNow();
// An empty function restores the real clock.
void setLocalTimeSource(std::function<std::tm()> source);

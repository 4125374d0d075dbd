/*
 * Changes how the whole process treats SIGXFSZ, whose default action terminates it.
 */
#include "platform/fileSizeSignal.h"

#include <csignal>

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

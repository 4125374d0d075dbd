// The command ids of the menus, accelerators and bars by name (the list is commandIds.def).
#pragma once
#include <cstdint>

#define CAV_COMMAND(name, id) constexpr int32_t name = id;
#include "shell/commandIds.def"
#undef CAV_COMMAND

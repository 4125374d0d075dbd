// Resources the subsystems register at start-up and the layer looks up by id: menus,
// accelerator tables and the string table.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/menu/zAccelTable.h"

class zMenu;

class zResources {
public:
    // A menu resource is a function that fills an empty menu.
    static void addMenu(int32_t id, std::function<void(zMenu&)> build);
    static bool loadMenu(int32_t id, zMenu& into);
    static void addAccelTable(int32_t id, std::vector<zAccel> entries);
    static const std::vector<zAccel>* accelTable(int32_t id);
    static void addString(int32_t id, const std::string& text);
    // The string with the id; empty when there is none.
    static const std::string& string(int32_t id);
    static bool hasString(int32_t id);
    static void clear();
};

// The Qt side of zRegion, for the painter device.
#pragma once
#include <QRegion>

#include "platform/gdi/zRegion.h"

struct zRegion::Impl {
    QRegion region;
};

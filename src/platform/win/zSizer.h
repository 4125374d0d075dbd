// Sizers: how a window's children share its client area. Plain arithmetic: a gravity sizer
// takes a strip from one edge of what is left, in creation order; a fill sizer takes the rest.
// Sizers nest: a gravity sizer's own children share the strip it took.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/zGeometry.h"

class zWindow;

// Edges a gravity sizer takes its strip from.
enum : int32_t { gravLeft = 0, gravRight = 1, gravTop = 2, gravBottom = 3 };

class zSizer {
public:
    // A sizer inside `parent` (a window's root sizer or another sizer); null: none yet, the window
    // it is given to attaches it to its parent window's root sizer.
    explicit zSizer(zSizer* parent = nullptr);
    virtual ~zSizer();
    zSizer(const zSizer&) = delete;
    zSizer& operator=(const zSizer&) = delete;

    zSizer* parent() const { return parent_; }
    const std::vector<zSizer*>& children() const { return children_; }
    zWindow* window() const { return window_; }
    // The rectangle the last layout gave this sizer, in the owning window's client coordinates.
    const zRect& rect() const { return rect_; }

    // Places this sizer (and its window and children) in `area`; returns what is left of `area`
    // for the sizers after it.
    virtual zRect place(const zRect& area);
    // A fill sizer is placed after all gravity sizers of its parent.
    virtual bool fills() const { return false; }
    // Lays the children out in `rect()`.
    void layoutChildren();

    void attach(zSizer* parent);
    void detach();
    void bindWindow(zWindow* w) { window_ = w; }

protected:
    void setRect(const zRect& r);

private:
    zSizer* parent_ = nullptr;
    std::vector<zSizer*> children_;
    zWindow* window_ = nullptr;
    zRect rect_;
};

// Takes `size` (its width for the left and right edges, its height for the top and bottom ones)
// from one edge of the remaining area.
class zGravSizer : public zSizer {
public:
    zGravSizer(int32_t gravity, zSize size, zSizer* parent = nullptr);
    int32_t gravity() const { return gravity_; }
    zSize size() const { return size_; }
    void setGravity(int32_t g) { gravity_ = g; }
    void setSize(zSize s) { size_ = s; }
    zRect place(const zRect& area) override;

private:
    int32_t gravity_;
    zSize size_;
};

// Takes all that the gravity sizers before and after it leave.
class zFillSizer : public zSizer {
public:
    explicit zFillSizer(zSizer* parent = nullptr) : zSizer(parent) {}
    bool fills() const override { return true; }
};

// Thousandths of an inch to screen pixels (96 per inch), rounded: y 200 gives 19.
zPoint zPrPoint(int32_t x, int32_t y, int32_t reserved = 0);

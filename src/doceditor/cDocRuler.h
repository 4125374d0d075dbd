// The ruler band above a document's text as the document pane sees it: a fixed-height band
// that follows the page margins and the caret paragraph. The ruler's own drawing and drags
// live with its implementation; the pane only creates it, places it and tells it what changed.
#pragma once
#include <cstdint>

class cDocEditor;
struct cParaAttr;

class cDocRuler {
public:
    static constexpr int32_t bandHeight = 23;  // pixels

    virtual ~cDocRuler() = default;
    virtual void setMargins(const double margins[4]) = 0;
    virtual void setParagraph(const cParaAttr& para) = 0;
    virtual void setWidth(int32_t pixels) = 0;
    virtual void show(bool on) = 0;
    // Repaints the band; what: 0 everything.
    virtual void invalidate(int32_t what) = 0;

    // How panes get their ruler; null from the factory means no ruler could be made.
    using factory = cDocRuler* (*)(cDocEditor& editor);
    static void setFactory(factory f);
    static cDocRuler* create(cDocEditor& editor);
};

// Ruler creation through the installed factory; without one a band that keeps only its state.
#include "doceditor/cDocRuler.h"

#include <new>

namespace {
class quietRuler : public cDocRuler {
public:
    void setMargins(const double*) override {}
    void setParagraph(const cParaAttr&) override {}
    void setWidth(int32_t) override {}
    void show(bool) override {}
    void invalidate(int32_t) override {}
};
cDocRuler::factory installed = nullptr;
}  // namespace

void cDocRuler::setFactory(factory f) { installed = f; }

cDocRuler* cDocRuler::create(cDocEditor& editor) {
    if (installed) return installed(editor);
    return new (std::nothrow) quietRuler;
}

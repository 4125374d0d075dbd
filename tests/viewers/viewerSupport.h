// What the viewer tests share: a document context with the standard fonts on an offscreen
// screen display, a module whose main variables the tests fill, and byte helpers.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/cDocInfo.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cVar.h"
#include "platform/core/zToolkit.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/imageDisplay.h"
#include "support/assembler.h"
#include "util/cTape.h"
#include "values/typeCodes.h"
#include "viewers/viewerKinds.h"

inline std::vector<uint8_t> tapeBytes(const cTape& t) { return {t.buffer(), t.buffer() + t.position()}; }

inline std::string hexOf(const std::vector<uint8_t>& bytes, size_t from = 0) {
    std::string s;
    char b[4];
    for (size_t i = from; i < bytes.size(); ++i) {
        std::snprintf(b, sizeof b, "%02X", bytes[i]);
        if (!s.empty()) s += ' ';
        s += b;
    }
    return s;
}

inline std::string tapeText(const cTape& t) {
    return std::string(reinterpret_cast<const char*>(t.buffer()), t.position());
}

// Main variables x (numeric), c (complex), b (Boolean), s (string), v (numeric vector),
// m (numeric matrix), n (never given a value) and f:z in function f.
class viewerModule {
public:
    viewerModule() {
        cAsmFunction& m = a.main();
        for (const char* name : {"x", "c", "b", "s", "v", "m", "n", "w", "y"}) m.var(name);
        cAsmFunction& f = a.function("f");
        f.var("z");
        module.reset(a.build());
    }
    cVar* var(const char* name) const { return module->findVariable(name, false); }
    // Gives the variable a shape and a fresh value.
    cVar* shape(const char* name, int8_t type, std::vector<uint32_t> dims = {}) {
        cVar* v = var(name);
        int32_t st = 0;
        v->releaseData();
        v->type = type;
        v->rank = int8_t(dims.size());
        v->allocDims(&st);
        for (size_t i = 0; i < dims.size(); ++i) v->dims[i] = dims[i];
        v->allocData(&st);
        EXPECT_EQ(st, 0);
        return v;
    }
    cVar* real(const char* name, double x) {
        cVar* v = shape(name, typeNumeric);
        v->data->setReal(x);
        return v;
    }
    cVar* complex(const char* name, double re, double im) {
        cVar* v = shape(name, typeComplex);
        v->data->setReal(re);
        v->data->setImag(im);
        return v;
    }
    cVar* vector(const char* name, std::vector<double> xs) {
        cVar* v = shape(name, typeNumeric, {uint32_t(xs.size())});
        for (uint32_t i = 0; i < xs.size(); ++i) v->data->setRealAt(i, &xs[i]);
        return v;
    }
    cExModule* get() const { return module.get(); }

private:
    cAssembler a;
    std::unique_ptr<cExModule> module;
};

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensureToolkit());
        zFontCatalogue::useInstalled();
        registerViewerKinds();
        int16_t n = 0;
        for (const char* face : {"Times New Roman", "Arial", "Symbol", "Courier New"}) doc.fonts.findOrAdd(face, n++);
        doc.hScale = doc.vScale = doc.layoutScale = 96.0 / 25.4;
        doc.printerHScale = doc.printerVScale = 600.0 / 25.4;
        doc.currentDisplay = doc.screenDisplay = &screen;
        // The line engine's current font: Times New Roman 10 points, upright and plain (the
        // document's style byte marks bold, italic and underline by clear bits).
        doc.currentFont = 0;
        doc.requestedSize = 10;
        doc.currentStyle = 0x2A;
        if (doc.colors.count() == 0) {
            doc.colors.append(0, 0, 0);
            doc.colors.append(255, 255, 255);
        }
    }
    cDocInfo doc;
    ImageDisplay screen{800, 600};
    viewerModule program;
};

// What the graph dialog tests share: a document with its three reserved colours and standard
// fonts, the test application that answers dialogs and boxes, and a graph in that document.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "interp/cVar.h"
#include "objects/cGraph.h"
#include "objects/graphDialogs.h"
#include "platform/test/zTestApp.h"
#include "rendererSupport.h"
#include "util/cTape.h"
#include "values/typeCodes.h"

class GraphDialogTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        doc.colors.setLimit(222);
        doc.colors.append(0, 0, 0);
        doc.colors.append(255, 255, 255);
        doc.colors.append(192, 192, 192);
        doc.colors.setFirstUser(3);
        doc.hScale = doc.vScale = 4.0;
        registerGraphKind();
    }
    void TearDown() override {
        for (cVar* v : vars) delete v;
    }
    std::unique_ptr<cGraph> graph() { return std::unique_ptr<cGraph>(new cGraph(&doc, 1)); }
    // A numeric vector variable the test owns.
    cVar* vector(std::vector<double> xs, const char* name) {
        int32_t st = 0;
        uint32_t n = uint32_t(xs.size());
        cVar* v = new cVar(varComputed, typeNumeric, 1, &n, &st);
        for (uint32_t i = 0; i < n; ++i) v->data->setRealAt(i, &xs[i]);
        v->flags |= varOwnedBits;
        v->name = cVar::makeName(name);
        vars.push_back(v);
        return v;
    }
    static std::vector<uint8_t> tapeBytes(const cTape& t) { return {t.buffer(), t.buffer() + t.position()}; }

    zTestApp t;
    std::vector<cVar*> vars;
};

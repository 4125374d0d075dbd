// What the graph tests share: a document with the three fixed colours at 4 pixels per
// millimetre, and program variables (vectors, scalars, matrices) the tests own.
#pragma once
#include <vector>

#include "docmodel/cColorTable.h"
#include "graph/cGraph.h"
#include "interp/cVar.h"
#include "objects/rendererSupport.h"
#include "values/typeCodes.h"

// Prepares a document and makes the input data for graph tests. SetUp fills the colour table
// before a test builds its first graph, so indexes 0, 1 and 2 are black, white and light grey and
// user colours start at 3. The builders fill a new variable and pass it to keep, which lists it in
// vars for TearDown to delete. Graphs local to a test are gone by then, so their traces may point
// at these variables.
class GraphTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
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
    cVar* keep(cVar* v, const char* name) {
        // The owned bits mark the variable as the program's, so a statement graph copies it
        // instead of taking its data block.
        v->flags |= varOwnedBits;
        if (name) v->name = cVar::makeName(name);
        vars.push_back(v);
        return v;
    }
    cVar* vector(std::vector<double> xs, const char* name = "y", int8_t type = typeNumeric) {
        int32_t st = 0;
        uint32_t n = uint32_t(xs.size());
        cVar* v = new cVar(varComputed, type, 1, &n, &st);
        for (uint32_t i = 0; i < n; ++i) v->data->setRealAt(i, &xs[i]);
        return keep(v, name);
    }
    cVar* scalar(double x, const char* name = "e") {
        int32_t st = 0;
        cVar* v = new cVar(varComputed, typeNumeric, 0, nullptr, &st);
        v->data->setReal(x);
        return keep(v, name);
    }
    // Element (r, c) = f(r, c).
    template <class F> cVar* matrix(uint32_t rows, uint32_t cols, F f, const char* name = "m") {
        int32_t st = 0;
        uint32_t dims[2] = {rows, cols};
        cVar* v = new cVar(varComputed, typeNumeric, 2, dims, &st);
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < cols; ++c) {
                double x = f(r, c);
                v->data->elementValue(r)->setRealAt(c, &x);
            }
        return keep(v, name);
    }
    // Walks the first dimension, so v needs one; a null v or missing data gives an empty list.
    static std::vector<double> reals(const cVar* v) {
        std::vector<double> out;
        for (uint32_t i = 0; v && v->data && i < v->dims[0]; ++i) out.push_back(v->data->realAt(i));
        return out;
    }
    std::vector<cVar*> vars;
};


// A viewer's size in millimetres is the same in every view: the whole-page view's coarse pixels
// would give another, which changes the text's line breaks and what a save keeps.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tableSupport.h"
#include "viewerSupport.h"
#include "viewers/cImage.h"
#include "viewers/cText.h"

namespace {

class ViewerSizesTest : public ViewerTest {};

TEST_F(ViewerSizesTest, TheWholePageViewMeasuresTheSameSizeAsTheNormalView) {
    program.real("x", 3.14159);
    program.vector("v", {1, 2, 3});
    struct row {
        std::string kind;
        std::function<std::unique_ptr<cObject>()> make;
        // What the object does when the view's scale changes.
        std::function<void(cObject&)> remeasure;
    };
    const row rows[] = {
        {"number viewer",
         [&] {
             auto t = std::make_unique<cText>(&doc, 1);
             t->name = "x";
             t->width = 9;
             t->rebuildGauge();
             t->bindVariables(program.get());
             return std::unique_ptr<cObject>(std::move(t));
         },
         [](cObject& o) {
             int32_t pw = 0, pa = 0, pd = 0, sw = 0, sd = 0;
             o.computeExtent(pw, pa, pd, sw, sd);
         }},
        {"titled table", [&] { return std::unique_ptr<cObject>(tableOf(doc, program, {"v"})); },
         [](cObject& o) { static_cast<cTable&>(o).measure(); }},
        {"image viewer", [&] { return std::unique_ptr<cObject>(std::make_unique<cImage>(&doc, 1)); },
         [](cObject& o) { static_cast<cImage&>(o).updateScales(1); }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.kind);
        doc.hScale = doc.vScale = doc.layoutScale;
        std::unique_ptr<cObject> o = r.make();
        r.remeasure(*o);
        const double w = o->width(), h = o->height();
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        // The whole-page view of a page on this screen: under half a pixel per millimetre of
        // the normal view's.
        for (double s : {1.71643, 1.2, 2.9}) {
            doc.hScale = doc.vScale = s;
            r.remeasure(*o);
            EXPECT_EQ(o->width(), w) << "at " << s << " pixels per millimetre";
            EXPECT_EQ(o->height(), h) << "at " << s << " pixels per millimetre";
        }
        doc.hScale = doc.vScale = doc.layoutScale;
    }
}

}  // namespace

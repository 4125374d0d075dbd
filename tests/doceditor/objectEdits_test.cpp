// Edits of the selected object as undo steps: its dialog changing the content only or the size
// too, a resize by its frame (down to zero width), and a zoom dragged inside it.
#include "editingFixture.h"
#include "objects/cObject.h"
#include "platform/cString.h"
#include "util/cTape.h"

namespace {
// An object whose edit and zoom write two small state tapes; its edit may resize it.
class stateObject : public cObject {
public:
    double newWidth = -1;
    uint8_t type = objectTypeGraph;
    uint8_t typeId() override { return type; }
    void typeName(cString& name) override { name.append("State"); }
    int32_t edit(zWindow*, cTape& before, cTape& after, cExModule*, int32_t) override {
        before.writeByte(1);
        after.writeByte(2);
        if (newWidth >= 0) setWidth(newWidth);
        return 1;
    }
    int32_t zoomToRect(const zRect& r, cTape& before, cTape& after) override {
        zoomed = r;
        before.writeByte(3);
        after.writeByte(4);
        return 1;
    }
    void draw(int32_t, int32_t, int32_t, int32_t, int32_t, const cDrawInfo&, int32_t) override {}
    int32_t loadFromBuffer(const uint8_t*, uint32_t, cExModule*) override { return 1; }
    int32_t writeRtf(cTape&) override { return 1; }
    zRect zoomed{};
};

struct objectEdits : editingTest {
    stateObject* object = nullptr;
    int32_t para = 0;
    std::unique_ptr<editingDocEditor> makeWithObject() {
        auto ed = make();
        para = fill(*ed, {text("x") + bytes{21, 32, 32, 0}});
        object = new stateObject;
        object->setWidth(40);
        object->setHeight(20);
        EXPECT_EQ(ed->doc().objects().add(object), 0);
        ed->markObjectSelected(object, 0, zRect{100, 100, 140, 120});
        ed->markCaretAt(para, 1);
        return ed;
    }
    static std::vector<int> lastGroupOps(editingDocEditor& ed) {
        std::vector<int> ops;
        const auto groups = ed.groups();
        for (const loggedRecord& r : groups.back()) ops.push_back(r.op);
        return ops;
    }
};
}  // namespace

TEST_F(objectEdits, AContentEditLogsTheFormsAndRedrawsTheObjectsParagraph) {
    auto ed = makeWithObject();
    ed->editSelectedObject();
    EXPECT_EQ(lastGroupOps(*ed), (std::vector<int>{undoObjectData, undoObjectParagraph}));
    EXPECT_EQ(ed->selectedObject(), object);
    EXPECT_TRUE(ed->queue.empty());
}

TEST_F(objectEdits, AnEditThatResizesLaysTheObjectOutAndPutsTheCaretBackLater) {
    auto ed = makeWithObject();
    object->newWidth = 55;
    ed->editSelectedObject();
    EXPECT_EQ(lastGroupOps(*ed), (std::vector<int>{undoObjectData, undoObjectFrame, undoRedrawParagraph}));
    EXPECT_EQ(ed->selectedObject(), nullptr);
    EXPECT_EQ(ed->selectedObjectIndex(), -1);
    EXPECT_EQ(ed->doc().pendingObject(), 0);
    EXPECT_EQ(ed->pendingParagraph(), para);
    EXPECT_EQ(ed->queuedCodes(), (std::vector<int32_t>{21, 27}));  // scroll to the caret, then put it back
    ed->placeCaretAtEditedObject();
    EXPECT_EQ(ed->doc().pendingObject(), -1);
    EXPECT_EQ(ed->pendingParagraph(), -1);
}

TEST_F(objectEdits, AFrameDraggedToZeroWidthGivesWidthZero) {
    auto ed = makeWithObject();
    ed->resizeSelectedObjectTo(zRect{100, 100, 100, 120});
    EXPECT_EQ(object->width(), 0.0);
    EXPECT_EQ(object->height(), 20.0);
    EXPECT_EQ(lastGroupOps(*ed), (std::vector<int>{undoObjectFrame, undoRedrawParagraph}));
    // An unchanged frame records nothing and keeps the selection.
    auto same = makeWithObject();
    const size_t groups = same->groups().size();
    same->resizeSelectedObjectTo(same->objectFrame());
    EXPECT_EQ(same->groups().size(), groups);
    EXPECT_EQ(same->selectedObject(), object);
}

TEST_F(objectEdits, AZoomInsideTheObjectIsRelativeToItsCorner) {
    auto ed = makeWithObject();
    ed->finishObjectContentDrag(zRect{110, 105, 130, 115});
    EXPECT_EQ(object->zoomed, (zRect{10, 5, 30, 15}));
    EXPECT_EQ(lastGroupOps(*ed), (std::vector<int>{undoObjectData, undoObjectParagraph}));

    // An image lays itself out again after a zoom: its frame is logged and the object deselected.
    auto image = makeWithObject();
    object->type = 'I';
    image->finishObjectContentDrag(zRect{110, 105, 130, 115});
    EXPECT_EQ(lastGroupOps(*image), (std::vector<int>{undoObjectData, undoObjectFrame, undoRedrawParagraph}));
    EXPECT_EQ(image->queuedCodes(), (std::vector<int32_t>{21, 27}));  // scroll to the caret, then put it back
}

// A stand-in kind for the object base's tests: a base part followed by a payload of its own
// (a counted run of bytes), so stored forms of several objects show whether they stay in step;
// it draws a filled, framed box with a short text, at extents from its size in millimetres.
#pragma once
#include <cstdint>
#include <string>

#include "objects/cObject.h"
#include "objects/objectFactory.h"

class cTestObject : public cObject {
public:
    static constexpr uint8_t kindId = objectTypeGraph;
    static int32_t live;

    explicit cTestObject(cDocInfo* doc = nullptr, std::string payload = "") : doc_(doc), payload_(std::move(payload)) {
        ++live;
    }
    ~cTestObject() override { --live; }

    uint8_t typeId() override { return kindId; }
    void typeName(cString& name) override { name.append("Test"); }
    int32_t edit(zWindow*, cTape&, cTape&, cExModule*, int32_t) override { return 0; }
    void draw(int32_t x, int32_t y, int32_t width, int32_t height, int32_t descent, const cDrawInfo& info,
              int32_t item) override;
    int32_t loadFromBuffer(const uint8_t*, uint32_t, cExModule*) override { return 0; }
    int32_t writeRtf(cTape&) override { return 1; }
    void computeExtent(int32_t& printerWidth, int32_t& printerAscent, int32_t& printerDescent, int32_t& screenWidth,
                       int32_t& screenDescent) override;
    int32_t pixelWidth(const zDisplay& display) override;
    int32_t pixelHeight(const zDisplay& display) override;

    int32_t readFile(cFileStream& s) override;
    int32_t writeFile(cFileStream& s) override;
    void readTape(cTape& t) override;
    cTape& writeTape(cTape& t) override;
    uint32_t tapeSize() override { return cObject::tapeSize() + 1 + uint32_t(payload_.size()); }

    const std::string& payload() const { return payload_; }
    cDocInfo* doc() const { return doc_; }
    // Answers of the forwarded questions.
    int32_t answer = 0;
    int32_t asked = 0;
    int32_t updateSize() override { ++asked; return answer; }
    int32_t needsResize() override { ++asked; return answer; }
    int32_t isDataViewer() override { ++asked; return answer; }
    int32_t refersTo(const char*, const char*) override { ++asked; return answer; }
    void remeasure() override { ++asked; }

private:
    cDocInfo* doc_;
    std::string payload_;
    int32_t printer_[2] = {}, screen_[2] = {};
};

// Registers the kind for the test's life.
class testKindRegistration {
public:
    testKindRegistration();
    ~testKindRegistration();
};

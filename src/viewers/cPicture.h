// The picture object: a bitmap or a Windows metafile shown in a document, embedded in it or
// linked to its file, sized on the page, drawn through a cached bitmap of the shown size, and a
// linked bitmap whose name ends in a number played as an animation of its numbered successors.
#pragma once
#include <cstdint>
#include <memory>

#include "objects/cObject.h"
#include "objects/objectFactory.h"
#include "platform/cString.h"

class zWindow;

// What a picture holds.
enum : uint8_t {
    pictureBitmap = 0,
    pictureSequence = 1,  // a linked bitmap whose numbered successor exists
    pictureMetafile = 2,
    pictureNone = 255,
};

class cPicture : public cObject {
public:
    // An empty picture (kind 255) of a document; without one it only answers its type id and
    // consumes stored forms.
    explicit cPicture(cDocInfo* owner = nullptr);
    ~cPicture() override;

    // A pasted bitmap (taken over) or metafile picture record (copied, converted to the
    // anisotropic mode in hundredths of a millimetre), sized and fitted to the page. Null when
    // memory runs out.
    static cPicture* cPictureFromBitmap(cDocInfo* owner, zBitmap* bitmap);
    static cPicture* cPictureFromMetafile(cDocInfo* owner, const zMetafilePict* record);
    // Insert Picture: the file-open dialog over the editor, the file loaded, the embed question.
    // A picture of kind 255 comes back when nothing is to be inserted; null when memory runs out.
    static cPicture* cPictureFromFile(zWindow* editor, cDocInfo* owner);

    bool loadBitmapFile(const char* path);
    bool loadPlaceableMetafile(const char* path);
    // A linked picture loaded again from its file; false when that fails (it then has nothing).
    bool reloadFile();
    // The size the picture was made at, in millimetres; the outputs stay as they are when the
    // picture has nothing to measure.
    void naturalSize(double& width, double& height) const;
    // Shrinks the size, ratio kept, to the document's printable area.
    void fitToPage();
    // Drops the cached bitmap so that the next paint makes one of the new size.
    void dropCache() { setCachedBitmap(nullptr); }

    uint8_t kind() const { return kind_; }
    void setKind(uint8_t kind) { kind_ = kind; }
    const cString& fileName() const { return fileName_; }
    void setFileName(const cString& name) { fileName_ = name; }
    zBitmap* ownBitmap() const { return ownBitmap_.get(); }
    cDocInfo* owner() const { return owner_; }
    bool isSequence() const { return kind_ == pictureSequence; }

    // Numbered sequences.
    void checkSequence();
    void drawFrame(zDisplay& display, int32_t left, int32_t bottom, int32_t width, int32_t height);
    int32_t currentNumber() const { return currentNumber_; }
    int32_t tickCount() const { return tickCount_; }

    // cObject
    int32_t rendersByDrawing() override { return 0; }
    void select() override;
    void deselect() override;
    void setHeight(double value) override;
    void setWidth(double value) override;
    uint8_t typeId() override { return objectTypePicture; }
    int32_t isBitmapView() override { return isSequence(); }
    void startAnimation() override;
    void animationTick(zWindow* window, const zRect& frameRect, const zRect& visibleRect) override;
    void drawAnimationFrame(int32_t left, int32_t bottom, int32_t width, int32_t height, const cDrawInfo& info) override;
    int32_t pixelWidth(const zDisplay& display) override;
    int32_t pixelHeight(const zDisplay& display) override;
    void computeExtent(int32_t& printerWidth, int32_t& printerAscent, int32_t& printerDescent, int32_t& screenWidth,
                       int32_t& screenDescent) override;
    void typeName(cString& name) override;
    int32_t edit(zWindow* window, cTape& oldState, cTape& newState, cExModule* module, int32_t flag) override;
    void draw(int32_t x, int32_t y, int32_t width, int32_t height, int32_t descent, const cDrawInfo& info,
              int32_t item) override;
    int32_t loadFromBuffer(const uint8_t* buffer, uint32_t size, cExModule* module) override;
    int32_t readFile(cFileStream& s) override;
    int32_t writeFile(cFileStream& s) override;
    int32_t writeFileWithData(cFileStream& s) override;
    void readTape(cTape& t) override;
    cTape& writeTape(cTape& t) override;
    int32_t writeRtf(cTape& out) override;
    uint32_t tapeSize() override;

private:
    // The drawing display's pixels per inch, the screen's 96 where it has none.
    void pixelsPerInch(double& x, double& y) const;
    void setOwnBitmap(std::shared_ptr<zBitmap> bitmap);
    template <class S> void writeBody(S& s, bool warn);
    template <class S> void readBody(S& s);
    template <class S> void readEmbeddedBitmap(S& s);
    template <class S> void readEmbeddedMetafile(S& s);
    void drawContent(zDisplay& d, int32_t left, int32_t top, int32_t w, int32_t h);

    cDocInfo* owner_ = nullptr;
    uint8_t kind_ = pictureNone;
    cString fileName_;
    std::shared_ptr<zBitmap> ownBitmap_;
    uint32_t printerWidth_ = 0, printerHeight_ = 0, screenWidth_ = 0, screenHeight_ = 0;
    cString sequencePath_, sequenceExt_;
    int32_t firstNumber_ = 0, currentNumber_ = -1, tickCount_ = 0;
};

// The picture's entry in the object factory.
cObjectKind pictureObjectKind();
bool registerPictureKind();
// Insert Picture as the Insert menu makes it: null when it cannot be allocated; loaded 0 when no
// file was loaded.
cObject* insertedPictureFromFile(zWindow* editor, cDocInfo* owner, int32_t& loaded);

// What Insert Picture remembers for the life of the program: the folder of the last chosen
// file and the kind of the last inserted picture.
struct cPictureInsertMemory {
    cString folder;
    uint8_t kind = pictureBitmap;
};
cPictureInsertMemory& pictureInsertMemory();

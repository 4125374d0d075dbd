// The screen-font cache of the document and equation views: the last eight fonts asked for,
// keyed by face position in a bound font-name list, size, style byte and escapement, so that
// drawing run after run of text does not create a font object each time. The least recently
// used font goes first when a ninth is needed.
//
// The cache is written over the font type and the maker that creates fonts, so that its
// ageing can be tested without a display; the windowing layer binds it to its own fonts.
#pragma once
#include <array>
#include <cstdint>

#include "platform/cString.h"
#include "platform/dlg/zListItems.h"

// What the cache asks the maker for on a miss.
struct cFontRequest {
    cString face;
    int32_t height = 0;          // negative: character height in pixels
    int32_t width = 0;
    int32_t escapement = 0;      // tenths of a degree
    int32_t orientation = 0;
    int32_t weight = 400;        // 700 bold
    bool italic = false;
    bool underline = false;
    uint8_t charSet = 0;
    uint8_t pitchAndFamily = 0;  // family in the top four bits, pitch 1 fixed or 2 variable
    uint8_t quality = 2;         // proof
};

// Style bits of the documents' character attributes: a CLEAR bit switches the attribute on.
enum : uint8_t { fontStyleNotUnderline = 2, fontStyleNotItalic = 8, fontStyleNotBold = 32 };

template <class Font>
class cFontMaker {
public:
    virtual ~cFontMaker() = default;
    // The pitch-and-family byte and character set of the first installed font of this face;
    // false when there is none.
    virtual bool faceInfo(const cString& face, uint8_t& pitchAndFamily, uint8_t& charSet) = 0;
    virtual Font* create(const cFontRequest& request) = 0;
    virtual void destroy(Font* font) = 0;
};

template <class Font>
class cFontCache {
public:
    static constexpr int16_t capacity = 8;

    struct entry {
        Font* font = nullptr;
        cString face;
        int16_t faceIndex = -1;
        int16_t size = 0;
        int16_t escapement = 0;
        int16_t age = 0;   // 0 least recently used, count - 1 most recently used
        uint8_t style = 0;
    };

    explicit cFontCache(cFontMaker<Font>& maker) : maker_(maker) {}
    ~cFontCache() {
        for (int16_t i = 0; i < count_; ++i) maker_.destroy(entries_[size_t(i)].font);
    }
    cFontCache(const cFontCache&) = delete;
    cFontCache& operator=(const cFontCache&) = delete;

    // Binds the font-name list and re-points every cached entry at its face's position there.
    void attachComboBox(const zListItems* faces) {
        faces_ = faces;
        for (int16_t i = 0; i < count_; ++i) {
            entry& e = entries_[size_t(i)];
            e.faceIndex = faces ? int16_t(faces->indexOf(e.face.view())) : int16_t(-1);
        }
    }

    // The font for these four values, owned by the cache; null for a negative or unknown face
    // index, with no list bound, or when the font cannot be made (the cache is then unchanged).
    Font* font(int32_t faceIndex, int32_t size, uint8_t style, int32_t escapement) {
        if (faceIndex < 0 || !faces_ || faceIndex >= faces_->count()) return nullptr;
        for (int16_t i = 0; i < count_; ++i) {
            entry& e = entries_[size_t(i)];
            if (e.faceIndex == faceIndex && e.size == int16_t(size) && e.style == style &&
                e.escapement == int16_t(escapement)) {
                for (int16_t k = 0; k < count_; ++k)
                    if (entries_[size_t(k)].age > e.age) --entries_[size_t(k)].age;
                e.age = int16_t(count_ - 1);
                return e.font;
            }
        }
        cFontRequest r;
        r.face = faces_->text(faceIndex);
        uint8_t pitchAndFamily = 0, charSet = 0;
        if (maker_.faceInfo(r.face, pitchAndFamily, charSet)) {
            r.pitchAndFamily = uint8_t((pitchAndFamily & 0xF0) | ((pitchAndFamily & 1) ? 2 : 1));
            r.charSet = charSet;
        }
        r.height = -size;
        r.weight = (style & fontStyleNotBold) ? 400 : 700;
        r.italic = !(style & fontStyleNotItalic);
        r.underline = !(style & fontStyleNotUnderline);
        r.escapement = escapement;
        Font* made = maker_.create(r);
        if (!made) return nullptr;

        entry* slot;
        if (count_ == capacity) {
            slot = nullptr;
            for (int16_t i = 0; i < count_; ++i) {
                entry& e = entries_[size_t(i)];
                if (e.age == 0) slot = &e;
                else --e.age;
            }
            maker_.destroy(slot->font);
            slot->age = capacity - 1;
        } else {
            slot = &entries_[size_t(count_)];
            slot->age = count_;
            ++count_;
        }
        slot->font = made;
        slot->face = r.face;
        slot->faceIndex = int16_t(faceIndex);
        slot->size = int16_t(size);
        slot->escapement = int16_t(escapement);
        slot->style = style;
        return made;
    }

    int16_t count() const { return count_; }
    const entry& at(int16_t i) const { return entries_[size_t(i)]; }

private:
    cFontMaker<Font>& maker_;
    std::array<entry, capacity> entries_{};
    int16_t count_ = 0;
    const zListItems* faces_ = nullptr;
};

class zFont;

// The screen fonts of the layer: face properties from the font catalogue (what the screen's
// font enumeration lists), fonts made as zFont.
class zScreenFontMaker : public cFontMaker<zFont> {
public:
    bool faceInfo(const cString& face, uint8_t& pitchAndFamily, uint8_t& charSet) override;
    zFont* create(const cFontRequest& request) override;
    void destroy(zFont* font) override;
};

// The maker comes first among the bases, so it outlives the cache that deletes fonts through it.
struct zScreenFontMakerHolder {
    zScreenFontMaker screenMaker;
};

// The cache the document and equation views use, over the screen fonts.
class cFontServer : private zScreenFontMakerHolder, public cFontCache<zFont> {
public:
    cFontServer() : cFontCache<zFont>(screenMaker) {}
};

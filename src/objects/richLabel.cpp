// Labels with markup: one walk over runs and escapes that measures the label's box and, when
// drawing, puts each run at its point along the label's direction.
#include <cmath>

#include "objects/labelMarkup.h"
#include "objects/labelRenderer.h"
#include "objects/rendererText.h"

namespace {
// Carries a pen through the label in text coordinates: u_ runs along the text and v_ across it.
// The constructor takes its line measures from the base font, run hands text tokens to put and the
// others to apply, and put draws with the state that apply left. The box grows in the same
// coordinates and is not turned with the angle. Nothing resets the pen, so each object serves a
// single run.
class labelWalk {
public:
    labelWalk(const cDocInfo& doc, zDisplay* target, const cGraphFontSpec& spec, int32_t angle)
        : doc_(doc), text_(doc, target), base_(spec), current_(spec), angle_(angle) {
        callFont labelFont = makeFont(doc, spec, angle);
        const zTextMetrics tm = text_.metrics(labelFont.get());
        height_ = tm.height;
        advance_ = tm.height + tm.externalLeading;
        raise_ = int32_t(std::floor(0.13 * height_ + 0.5));
        // With a height of 16 and a descent of 3, raise_ is 2 (2.08 rounded), drop_ is 16 - 5 - 3
        // = 8 and subscriptBox_ is 10 (9.6 rounded up). A subscript then reaches down to 18, two
        // pixels below the line.
        drop_ = height_ - height_ / 3 - tm.descent;
        subscriptBox_ = int32_t(std::ceil(0.6 * height_));
        // The box starts one line high and without width, so an empty label still measures a line.
        box_ = zRect{0, 0, 0, height_};
    }

    void run(const char* label, int32_t x, int32_t y, bool drawing) {
        labelReader reader(label);
        for (labelToken t = reader.next(); t.op != labelOp::end; t = reader.next()) {
            if (t.op == labelOp::run) put(t.text, t.length, x, y, drawing);
            else apply(t);
        }
    }

    const zRect& box() const { return box_; }

private:
    void put(const char* s, int32_t n, int32_t x, int32_t y, bool drawing) {
        zFont* font = currentFont();
        const zSize size = text_.extent(font, s, n);
        // The Greek offset is added per run and not stored in v_, so leaving Greek needs no
        // undoing and a size change picks up its own offset.
        const int32_t v = v_ + (greek_ ? greekOffset() : 0);
        if (drawing) {
            // Text coordinates: u along the text, v along its downward direction.
            if (angle_ == 0) text_.draw(font, x + u_, y + v, s, n);
            else if (angle_ == 900) text_.draw(font, x + v, y - u_, s, n);
            else text_.draw(font, x - v, y + u_, s, n);
        }
        u_ += size.width;
        if (v < box_.top) box_.top = v;
        // A line break sets u_ back to 0, so the right edge keeps the widest line.
        if (u_ > box_.right) box_.right = u_;
        if (v + size.height > box_.bottom) box_.bottom = v + size.height;
    }

    void apply(const labelToken& t) {
        switch (t.op) {
            case labelOp::bold: setStyle(fontSpecBold, !t.off); break;
            case labelOp::italic: setStyle(fontSpecItalic, !t.off); break;
            case labelOp::underline: setStyle(fontSpecUnderline, !t.off); break;
            case labelOp::greek:
                // A label set in the Symbol font already has nothing to switch.
                if (base_.fontIndex == symbolFontIndex) break;
                greek_ = !t.off;
                current_.fontIndex = greek_ ? symbolFontIndex : base_.fontIndex;
                break;
            case labelOp::superscript:
                current_.pointSize = reducedPointSize(base_.pointSize);
                // Counted from line_ and not from v_, so repeated scripts don't add up and a
                // superscript can turn straight into a subscript.
                v_ = line_ - raise_;
                if (v_ < box_.top) box_.top = v_;
                break;
            case labelOp::subscript:
                current_.pointSize = reducedPointSize(base_.pointSize);
                v_ = line_ + drop_;
                if (v_ + subscriptBox_ > box_.bottom) box_.bottom = v_ + subscriptBox_;
                break;
            case labelOp::endScript:
                current_.pointSize = base_.pointSize;
                v_ = line_;
                break;
            case labelOp::plainSize: current_.pointSize = base_.pointSize; break;
            case labelOp::lineBreak:
                u_ = 0;
                line_ += advance_;
                // v_ moves with line_, so a script still open at the break goes on in the next
                // line.
                v_ += advance_;
                break;
            case labelOp::up:
            case labelOp::down:
            case labelOp::shift: {
                // Rounded first, then halved towards zero: a scaled value of 10.6 becomes 11 and
                // then 5 pixels.
                const int32_t pixels = int32_t(std::floor(t.n * mmPerPoint * doc_.vScale + 0.5)) / 2;
                const int32_t d = t.op == labelOp::up ? -pixels : pixels;
                v_ += d;
                // The line moves too, so endScript returns to the shifted line.
                line_ += d;
                if (v_ < box_.top) box_.top = v_;
                break;
            }
            default: break;
        }
    }

    void setStyle(uint8_t bit, bool on) { current_.style = on ? uint8_t(current_.style | bit) : uint8_t(current_.style & ~bit); }

    zFont* currentFont() {
        // A font is made again only when style, face or size differ from made_, which describes
        // font_ once that is set.
        if (!font_ || made_.style != current_.style || made_.fontIndex != current_.fontIndex ||
            made_.pointSize != current_.pointSize) {
            font_ = makeFont(doc_, current_, angle_);
            made_ = current_;
        }
        return font_.get();
    }

    // How far Symbol-font text moves down so that its baseline meets the label font's: the
    // difference of their ascents at the current size, found once per size in a call.
    int32_t greekOffset() {
        // apply sets the size to the base or the reduced one and nothing else, so two slots are
        // enough.
        const int slot = current_.pointSize == base_.pointSize ? 0 : 1;
        if (!greekKnown_[slot]) {
            cGraphFontSpec own = current_;
            own.fontIndex = base_.fontIndex;
            callFont ownFont = makeFont(doc_, own, angle_);
            const int32_t ownAscent = text_.metrics(ownFont.get()).ascent;
            const int32_t symbolAscent = text_.metrics(currentFont()).ascent;
            // Ascents of 13 for the label's font and 15 for Symbol give -2, which moves the Greek
            // text up.
            greekShift_[slot] = ownAscent - symbolAscent;
            greekKnown_[slot] = true;
        }
        return greekShift_[slot];
    }

    const cDocInfo& doc_;
    rendererText text_;
    cGraphFontSpec base_, current_, made_;
    int32_t angle_;
    callFont font_;
    int32_t height_ = 0, advance_ = 0, raise_ = 0, drop_ = 0, subscriptBox_ = 0;
    int32_t u_ = 0, v_ = 0, line_ = 0;
    bool greek_ = false;
    bool greekKnown_[2] = {false, false};
    int32_t greekShift_[2] = {0, 0};
    zRect box_;
};
}  // namespace

void measureRichLabel(const cDocInfo& doc, const cGraphFontSpec& spec, int32_t angle, const char* label, zRect& box) {
    labelWalk walk(doc, nullptr, spec, angle);
    // Without drawing, the start point is unused; the box is relative to the label's own origin,
    // and its top is negative when text rises above the first line.
    walk.run(label ? label : "", 0, 0, false);
    box = walk.box();
}

void drawRichLabel(const cDocInfo& doc, zDisplay& display, const cGraphFontSpec& spec, int32_t angle,
                   const char* label, int32_t x, int32_t y) {
    labelWalk walk(doc, &display, spec, angle);
    walk.run(label ? label : "", x, y, true);
}

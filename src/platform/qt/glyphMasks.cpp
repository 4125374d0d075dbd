// Glyph masks: rendering one glyph through Qt to read its coverage, and a blend that puts the
// coverage back onto an image as Qt's own glyph blend does, so cached and Qt-drawn text agree.
//
// How Qt mixes a glyph's coverage into opaque pixels depends on the font file: some faces are
// mixed byte by byte, others in linear light (through a gamma curve and back). Qt does not say
// which, so each face's blend is measured once by drawing a glyph through Qt on three colour
// pairs; a face whose blend we cannot reproduce draws all its text through Qt.
#include "platform/qt/glyphMasks.h"

#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/qt/installedFace.h"

namespace {

bool masksOn = true;

// One glyph drawn through Qt with the pen at (ox, oy) on a filled image.
QImage drawGlyph(const QRawFont& raw, quint32 glyph, QImage::Format format, QRgb fill, QRgb ink, int32_t w, int32_t h,
                 int32_t ox, int32_t oy) {
    QImage box(w, h, format);
    box.fill(fill);
    QPainter p(&box);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(ox, oy)});
    p.setPen(QColor::fromRgb(ink));
    p.drawGlyphRun(QPointF(0, 0), run);
    return box;
}

// White ink on a transparent image leaves the coverage itself in the alpha channel: Qt mixes
// into pixels that are not opaque byte by byte.
QImage coverageOf(const QRawFont& raw, quint32 glyph, int32_t w, int32_t h, int32_t ox, int32_t oy) {
    return drawGlyph(raw, glyph, QImage::Format_ARGB32_Premultiplied, 0, 0xFFFFFFFFu, w, h, ox, oy);
}

uint32_t div255(uint32_t x) { return (x + (x >> 8) + 0x80) >> 8; }

// A way of mixing ink into an opaque pixel at coverage a (0 < a < 255), channel by channel.
struct blendModel {
    enum kindType { bytes, terms, wide, gamma };
    kindType kind = bytes;
    bool usable = false;
    uint16_t toLinear[256];       // gamma: per 8-bit value, 0..65535
    uint16_t fromLinear[4081];    // gamma: per 12-bit linear step, 0..65280

    void setGamma(double g) {
        kind = gamma;
        for (int i = 0; i < 256; ++i) {
            const uint32_t v = uint32_t(std::lround(std::pow(i * 16 / 4080.0, g) * 65280.0));
            toLinear[i] = uint16_t(v + (v >> 8));
        }
        for (int i = 0; i <= 4080; ++i) fromLinear[i] = uint16_t(std::lround(std::pow(i / 4080.0, 1.0 / g) * 65280.0));
    }

    uint32_t channel(uint32_t s, uint32_t d, uint32_t a) const {
        switch (kind) {
        case bytes: return div255(s * a + d * (255 - a));
        case terms: return div255(s * a) + div255(d * (255 - a));  // each product rounded
        case wide: {  // in 16 bits, then back to 8
            const uint32_t m = div255(s * 257 * a) + div255(d * 257 * (255 - a));
            return (m - (m >> 8) + 0x80) >> 8;
        }
        default: {
            const uint32_t l = div255(uint32_t(toLinear[s]) * a) + div255(uint32_t(toLinear[d]) * (255 - a));
            return (uint32_t(fromLinear[std::min<uint32_t>((l - (l >> 8)) >> 4, 4080)]) + 0x80) >> 8;
        }
        }
    }

    // ink has alpha 255. Pixels that are not opaque (bitmaps keep 0 in the top byte) are mixed
    // byte by byte, all four bytes, as Qt does.
    uint32_t pixel(uint32_t ink, uint32_t d, uint32_t a) const {
        if (kind == terms) return (channel(ink >> 24, d >> 24, a) << 24) | (channel((ink >> 16) & 0xFF, (d >> 16) & 0xFF, a) << 16) |
                                  (channel((ink >> 8) & 0xFF, (d >> 8) & 0xFF, a) << 8) | channel(ink & 0xFF, d & 0xFF, a);
        if (kind == bytes || (d >> 24) != 0xFF) return plainMix(ink, d, a);
        return 0xFF000000u | (channel((ink >> 16) & 0xFF, (d >> 16) & 0xFF, a) << 16) |
               (channel((ink >> 8) & 0xFF, (d >> 8) & 0xFF, a) << 8) | channel(ink & 0xFF, d & 0xFF, a);
    }

    // (c * a + d * (255 - a)) / 255 per byte, rounded, two bytes at a time.
    static uint32_t plainMix(uint32_t c, uint32_t d, uint32_t a) {
        const uint32_t na = 255 - a;
        uint32_t lo = (c & 0xFF00FFu) * a + (d & 0xFF00FFu) * na;
        lo = ((lo + ((lo >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
        uint32_t hi = ((c >> 8) & 0xFF00FFu) * a + ((d >> 8) & 0xFF00FFu) * na;
        hi = (hi + ((hi >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
        return hi | lo;
    }
};

// The largest difference of a channel between Qt's drawing of the glyph on the paper and the
// model's.
int32_t modelError(const blendModel& m, const QRawFont& raw, quint32 glyph, const QImage& cov, QRgb ink, QRgb paper) {
    const QImage qt = drawGlyph(raw, glyph, QImage::Format_RGB32, paper, ink, cov.width(), cov.height(), 8, 48);
    int32_t worst = 0;
    for (int32_t y = 0; y < cov.height(); ++y)
        for (int32_t x = 0; x < cov.width(); ++x) {
            const uint32_t a = qAlpha(cov.pixel(x, y));
            const uint32_t ours = a == 0 ? paper : a == 255 ? ink : m.pixel(ink, paper, a);
            const QRgb theirs = qt.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(ours) - qRed(theirs)), std::abs(qGreen(ours) - qGreen(theirs)),
                              std::abs(qBlue(ours) - qBlue(theirs))});
        }
    return worst;
}

// Measures a face: the candidates are the two byte mixes and gamma curves around the one that
// white ink on black shows (there Qt's result is the coverage through the curve alone).
std::unique_ptr<blendModel> measure(const installedFace& face) {
    auto best = std::make_unique<blendModel>();
    const QRawFont raw(QString::fromStdString(face.path()), 32, QFont::PreferNoHinting);
    quint32 glyph = 0;
    for (uint8_t b : {uint8_t('@'), uint8_t('W'), uint8_t('M'), uint8_t('a')})
        if ((glyph = face.glyph(b)) != 0) break;
    if (!raw.isValid() || glyph == 0) return best;
    const int32_t size = 64;
    const QImage cov = coverageOf(raw, glyph, size, size, 8, 48);
    const QImage light = drawGlyph(raw, glyph, QImage::Format_RGB32, 0xFF000000u, 0xFFFFFFFFu, size, size, 8, 48);
    double sum = 0;
    int32_t n = 0;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const int32_t a = qAlpha(cov.pixel(x, y)), out = qRed(light.pixel(x, y));
            if (a >= 16 && a <= 240 && out > 0 && out < 255) {
                sum += std::log(a / 255.0) / std::log(out / 255.0);
                ++n;
            }
        }
    std::vector<blendModel> candidates(3);
    candidates[0].kind = blendModel::bytes;
    candidates[1].kind = blendModel::terms;
    candidates[2].kind = blendModel::wide;
    if (n > 0) {
        const double estimate = std::round(sum / n * 100.0) / 100.0;
        for (int32_t step = -5; step <= 5; ++step) candidates.emplace_back().setGamma(estimate + step * 0.01);
    }
    int32_t bestError = 1 << 30;
    for (const blendModel& m : candidates) {
        const int32_t e = std::max({modelError(m, raw, glyph, cov, 0xFF000000u, 0xFFFFFFFFu),
                                    modelError(m, raw, glyph, cov, 0xFFFFFFFFu, 0xFF282828u),
                                    modelError(m, raw, glyph, cov, 0xFF0000A0u, 0xFFFFFFC8u)});
        if (e < bestError) {
            bestError = e;
            *best = m;
        }
    }
    best->usable = bestError <= 1;
    return best;
}

std::mutex modelsLock;
std::map<const installedFace*, std::unique_ptr<blendModel>>& models() {
    static std::map<const installedFace*, std::unique_ptr<blendModel>> all;
    return all;
}

const blendModel& modelFor(const installedFace& face) {
    std::lock_guard<std::mutex> hold(modelsLock);
    std::unique_ptr<blendModel>& m = models()[&face];
    if (!m) m = measure(face);
    return *m;
}

// The blend of one ink over one paper colour for every coverage: text usually stands on a
// plain background, so most pixels take their colour from here. The last few are kept.
struct pairTable {
    const blendModel* model = nullptr;
    uint32_t ink = 0, paper = 0;
    uint32_t out[256];
};

std::mutex tablesLock;

const uint32_t* tableFor(const blendModel& m, uint32_t ink, uint32_t paper) {
    static pairTable tables[8];
    static int32_t next = 0;
    std::lock_guard<std::mutex> hold(tablesLock);
    for (const pairTable& t : tables)
        if (t.model == &m && t.ink == ink && t.paper == paper) return t.out;
    pairTable& t = tables[next];
    next = (next + 1) % 8;
    t.model = &m;
    t.ink = ink;
    t.paper = paper;
    t.out[0] = paper;
    for (uint32_t a = 1; a < 255; ++a) t.out[a] = m.pixel(ink, paper, a);
    t.out[255] = ink;
    return t.out;
}

// Blending one glyph's rows: over the paper a copy of the tinted pixels, elsewhere the mix.
struct blendRow {
    const blendModel* model;
    uint32_t ink, paper;

    void one(uint32_t* dst, uint32_t a, uint32_t tint) const {
        if (a == 0) return;
        const uint32_t d = *dst;
        *dst = d == paper ? tint : a == 255 ? ink : model->pixel(ink, d, a);
    }

    void glyph(uint32_t* dst, qsizetype dstStride, const uint8_t* cov, const uint32_t* tint, int32_t maskStride, int32_t n,
               int32_t rows) const {
        for (; rows > 0; --rows, dst += dstStride, cov += maskStride, tint += maskStride) {
            int32_t k = 0;
#ifdef __SSE2__
            // Four pixels at a time: four without ink are left alone; where all four are paper,
            // the tinted pixels are copied.
            const __m128i paper4 = _mm_set1_epi32(int32_t(paper));
            for (; k + 4 <= n; k += 4) {
                uint32_t four;
                std::memcpy(&four, cov + k, 4);
                if (four == 0) continue;
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(d, paper4)) == 0xFFFF) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(tint + k)));
                } else {
                    for (int32_t j = k; j < k + 4; ++j) one(dst + j, cov[j], tint[j]);
                }
            }
#endif
            for (; k < n; ++k) one(dst + k, cov[k], tint[k]);
        }
    }
};

// The glyph's pixels over the paper, made from the pair's table on first use.
const uint32_t* tintOf(const glyphMask& m, uint32_t ink, uint32_t paper, const uint32_t* table) {
    for (const glyphMask::tinted& t : m.tints)
        if (t.ink == ink && t.paper == paper && !t.pixels.empty()) return t.pixels.data();
    glyphMask::tinted& t = m.tints[m.nextTint];
    m.nextTint = (m.nextTint + 1) % 2;
    t.ink = ink;
    t.paper = paper;
    t.pixels.resize(m.coverage.size());
    for (size_t i = 0; i < m.coverage.size(); ++i) t.pixels[i] = table[m.coverage[i]];
    return t.pixels.data();
}

}  // namespace

glyphMaskSet::glyphMaskSet(const installedFace& face, int32_t em) : face_(face), em_(em) {}

bool glyphMaskSet::matchesQt() const { return modelFor(face_).usable; }

std::unique_ptr<glyphMask> glyphMaskSet::render(uint8_t byte) const {
    auto m = std::make_unique<glyphMask>();
    // Rules are drawn by the device, through Qt.
    if (!matchesQt() || face_.ruleOf(byte)) {
        m->usable = false;
        return m;
    }
    // A box generous enough for any glyph of the face: a glyph touching its edge may be cut
    // off there, and is left to Qt.
    const int32_t margin = 4;
    const int32_t ox = em_ + margin, oy = 2 * em_ + margin;
    const QImage box = coverageOf(face_.raw(em_), face_.glyph(byte), 4 * em_ + 2 * margin, 3 * em_ + 2 * margin, ox, oy);
    int32_t l = box.width(), t = box.height(), r = -1, b = -1;
    for (int32_t y = 0; y < box.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(box.constScanLine(y));
        for (int32_t x = 0; x < box.width(); ++x)
            if (qAlpha(line[x]) != 0) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    }
    if (r < 0) return m;  // no ink
    if (l == 0 || t == 0 || r == box.width() - 1 || b == box.height() - 1) {
        m->usable = false;
        return m;
    }
    m->left = l - ox;
    m->top = t - oy;
    // Rows padded with empty pixels to whole groups of four, which the blend takes at once.
    const int32_t inked = r - l + 1;
    m->width = (inked + 3) & ~3;
    m->height = b - t + 1;
    m->coverage.assign(size_t(m->width) * size_t(m->height), 0);
    for (int32_t y = 0; y < m->height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(box.constScanLine(t + y)) + l;
        uint8_t* out = m->coverage.data() + size_t(y) * size_t(m->width);
        for (int32_t x = 0; x < inked; ++x) out[x] = uint8_t(qAlpha(line[x]));
    }
    return m;
}

bool blendGlyphRun(QImage& image, const QRect& clip, glyphMaskSet& masks, const char* bytes, const int32_t* x,
                   int32_t count, int32_t baseline, uint32_t color) {
    std::lock_guard<std::mutex> hold(masks.guard());
    // Every mask first: a run draws wholly here or wholly through Qt.
    for (int32_t i = 0; i < count; ++i)
        if (!masks.mask(uint8_t(bytes[i])).usable) return false;
    const QRect area = clip.intersected(image.rect());
    if (area.isEmpty() || count <= 0) return true;
    const blendModel& model = modelFor(masks.face());
    const int32_t cl = area.left(), ct = area.top(), cr = area.right() + 1, cb = area.bottom() + 1;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const uint32_t ink = 0xFF000000u | color;
    // The paper: what lies at the first glyph's top-left corner, usually plain background.
    const glyphMask& first = masks.mask(uint8_t(bytes[0]));
    const int32_t px0 = std::clamp(x[0] + first.left, cl, cr - 1), py0 = std::clamp(baseline + first.top, ct, cb - 1);
    const uint32_t paper = reinterpret_cast<const uint32_t*>(bits + stride * py0)[px0];
    const uint32_t* onPaper = tableFor(model, ink, paper);
    const blendRow row{&model, ink, paper};
    for (int32_t i = 0; i < count; ++i) {
        const glyphMask& m = masks.mask(uint8_t(bytes[i]));
        if (m.width == 0) continue;
        const int32_t gx = x[i] + m.left, gy = baseline + m.top;
        const int32_t x0 = std::max(gx, cl), x1 = std::min(gx + m.width, cr);
        const int32_t y0 = std::max(gy, ct), y1 = std::min(gy + m.height, cb);
        if (x0 >= x1 || y0 >= y1) continue;
        const uint32_t* tint = tintOf(m, ink, paper, onPaper);
        const size_t first = size_t(y0 - gy) * size_t(m.width) + size_t(x0 - gx);
        row.glyph(reinterpret_cast<uint32_t*>(bits + stride * y0) + x0, stride / 4, m.coverage.data() + first,
                  tint + first, m.width, x1 - x0, y1 - y0);
    }
    return true;
}

void enableGlyphMasks(bool on) { masksOn = on; }
bool glyphMasksEnabled() { return masksOn; }

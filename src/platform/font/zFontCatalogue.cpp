// The font catalogue in use: lookup by name and style, enumeration in byte order, synthetic
// faces for tests, and the stock fonts of each catalogue.
#include "platform/font/zFontCatalogue.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/font/catalogueImpl.h"

namespace {

// A face declared in code: design values straight from the declaration.
class syntheticFace : public zFontFace {
public:
    explicit syntheticFace(zSyntheticFace f) : zFontFace(f.info, false, false), decl_(std::move(f)) {
        d_.unitsPerEm = 1000;
        d_.winAscent = d_.hheaAscent = decl_.ascent;
        d_.winDescent = decl_.descent;
        d_.hheaDescent = -decl_.descent;
        d_.hheaLineGap = decl_.lineGap;
        d_.avgCharWidth = decl_.avgWidth;
        d_.advanceWidthMax = *std::max_element(decl_.advance.begin(), decl_.advance.end());
        d_.advance = decl_.advance;
        d_.overhang = decl_.overhang;
    }
    const zSyntheticFace* synthetic() const override { return &decl_; }
    const zFaceDesign& design() const override { return d_; }

private:
    zSyntheticFace decl_;
    zFaceDesign d_;
};

std::recursive_mutex catalogueLock;  // stock fonts look the catalogue up while it is being built
// The installed catalogue is built once; synthetic ones are built per test. Catalogues live
// as long as the process: fonts made from replaced ones still point at their faces, and the
// font files must not be closed after Qt has gone at exit.
zFontCatalogue* installedCatalogue = nullptr;
zFontCatalogue* syntheticCatalogue = nullptr;
zFontCatalogue* reducedCatalogue = nullptr;  // installed fonts less some families
std::vector<std::string> hiddenFamilies;
std::vector<zFontCatalogue*>* everyCatalogue = new std::vector<zFontCatalogue*>;
std::vector<zSyntheticFace> pendingSynthetic;
bool wantSynthetic = false;

}  // namespace

bool sameFaceName(const std::string& a, const char* b) {
    if (!b) return false;
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

const zFontCatalogue::Impl::entry* zFontCatalogue::Impl::find(const char* name) const {
    for (const entry& e : entries)
        if (sameFaceName(e.info.name, name)) return &e;
    return nullptr;
}

zSyntheticFace zSyntheticFace::fixed(const char* name, int32_t advance, int32_t ascent, int32_t descent,
                                     int32_t lineGap) {
    zSyntheticFace f;
    f.info.name = name;
    f.info.pitchAndFamily = 0x30;
    f.ascent = ascent;
    f.descent = descent;
    f.lineGap = lineGap;
    f.avgWidth = advance;
    f.advance.fill(advance);
    for (int b = 0x21; b < 256; ++b) f.ink[b] = {advance / 10, ascent * 7 / 10, advance - advance / 10, 0};
    return f;
}

zFontCatalogue::zFontCatalogue() : impl_(std::make_unique<Impl>()) {}
zFontCatalogue::~zFontCatalogue() = default;

zFontCatalogue& zFontCatalogue::current() {
    std::lock_guard<std::recursive_mutex> hold(catalogueLock);
    zFontCatalogue*& slot =
        wantSynthetic ? syntheticCatalogue : hiddenFamilies.empty() ? installedCatalogue : reducedCatalogue;
    if (!slot) {
        std::unique_ptr<zFontCatalogue> c(new zFontCatalogue());
        Impl& impl = *c->impl_;
        if (wantSynthetic) {
            for (zSyntheticFace& f : pendingSynthetic) {
                Impl::entry e;
                e.info = f.info;
                auto face = std::make_unique<syntheticFace>(std::move(f));
                for (auto& st : e.styles) st = face.get();
                impl.owned.push_back(std::move(face));
                impl.entries.push_back(std::move(e));
            }
            pendingSynthetic.clear();
            if (!impl.entries.empty()) impl.defaultName = impl.entries.front().info.name;
        } else {
            loadInstalledFaces(impl, hiddenFamilies);
        }
        std::sort(impl.entries.begin(), impl.entries.end(),
                  [](const Impl::entry& x, const Impl::entry& y) { return x.info.name < y.info.name; });
        for (const Impl::entry& e : impl.entries) c->infos_.push_back(e.info);
        slot = c.release();
        everyCatalogue->push_back(slot);
        // Stock fonts look the catalogue up, so they are made once it is in place.
        Impl& ready = *slot->impl_;
        const char* fixedName = ready.find("Default") ? "Default" : ready.defaultName.c_str();
        ready.stockDefault.reset(new zFont(ready.defaultName.c_str(), -16));
        ready.stockFixed.reset(new zFont(fixedName, -16));
        ready.stockDefault->stock_ = ready.stockFixed->stock_ = true;
        ready.stockDefault->deviceDefault_ = true;
    }
    return *slot;
}

namespace {
void replaceCatalogue(bool synthetic, std::vector<zSyntheticFace> faces, std::vector<std::string> hidden = {}) {
    std::lock_guard<std::recursive_mutex> hold(catalogueLock);
    syntheticCatalogue = nullptr;
    reducedCatalogue = nullptr;
    hiddenFamilies = std::move(hidden);
    wantSynthetic = synthetic;
    pendingSynthetic = std::move(faces);
}
}  // namespace

void zFontCatalogue::useSynthetic(std::vector<zSyntheticFace> faces) { replaceCatalogue(true, std::move(faces)); }
void zFontCatalogue::useInstalled() { replaceCatalogue(false, {}); }
void zFontCatalogue::useInstalledWithout(std::vector<std::string> families) {
    replaceCatalogue(false, {}, std::move(families));
}

bool zFontCatalogue::hasFace(const char* name) const { return impl_->find(name) != nullptr; }

const zFontFace* zFontCatalogue::match(const char* name, bool bold, bool italic) const {
    const Impl::entry* e = impl_->find(name);
    if (!e) e = impl_->find(impl_->defaultName.c_str());
    if (!e) return nullptr;
    const int want = (bold ? 1 : 0) + (italic ? 2 : 0);
    // A missing style falls back to the nearest one the face has.
    const int order[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {2, 0, 3, 1}, {3, 2, 1, 0}};
    for (int s : order[want])
        if (e->styles[s]) return e->styles[s];
    return nullptr;
}

std::string zFontCatalogue::filePath(const char* name, bool bold, bool italic) const {
    const Impl::entry* e = impl_->find(name);
    if (!e) return {};
    const int want = (bold ? 1 : 0) + (italic ? 2 : 0);
    return e->styles[want] ? e->paths[want] : e->paths[0];
}

zFont* zFont::stockDeviceDefault() { return zFontCatalogue::current().impl().stockDefault.get(); }
zFont* zFont::stockSystemFixed() { return zFontCatalogue::current().impl().stockFixed.get(); }

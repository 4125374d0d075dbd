// The application's one equation service: the gateway through which documents measure, draw,
// edit and re-map the fonts of stored equations (a temporary writer per call), and the owner
// of what the writers share: the size-table caches of the screen and the printer and their
// two font caches.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "equation/cEqSizeTables.h"
#include "equation/cEqWriter.h"
#include "platform/dlg/fontServer.h"
#include "platform/dlg/zListItems.h"

class cDocInfo;
class cEqEditorOptions;
class cFontTable;
class cInstalledFontList;
class cTape;
class zDisplay;
class zClipboard;
class zFont;
class zWindow;

// The equation dialog as the service runs it: modal on the writer, true for OK.
class cEqDialogRunner {
public:
    virtual ~cEqDialogRunner() = default;
    virtual bool run(zWindow* parent, cEqWriter& writer) = 0;
};

// The eight values of measure and edit: on the output device at its own resolution, on the
// screen at the document's scales, the document base size and the inherit flag.
struct cEqMeasures {
    int32_t deviceWidth = 0, deviceHeight = 0, deviceBaseline = 0;
    int32_t screenWidth = 0, screenHeight = 0, screenBaseline = 0;
    int32_t baseSize = 0, inheritBaseSize = 0;
};

class cEqEditor : public cEqServices, public cEqSizeTableCache {
public:
    cEqEditor();
    ~cEqEditor() override;
    cEqEditor(const cEqEditor&) = delete;
    cEqEditor& operator=(const cEqEditor&) = delete;

    // False when the size-table caches could not be made at start-up (the heap was full).
    bool isReady() const { return ready_; }

    // ---- The seven tape operations: each on a writer of its own, skipped when not ready.
    void markUsedFonts(cTape& tape, cDocInfo& doc);
    void remapFonts(cTape& tape, cDocInfo& doc, const cFontTable& newTable, const cFontTable& oldTable);
    // Leaves m unchanged when nothing could be measured.
    void measure(cTape& tape, cDocInfo& doc, cEqMeasures& m);
    // m.baseSize is also read: the base size the caller remembers. On Cancel the tape and m
    // stay untouched.
    bool edit(zWindow* parent, cTape& tape, cDocInfo& doc, cEqMeasures& m);
    bool measureBox(cTape& tape, cDocInfo& doc, int32_t& width, int32_t& height, int32_t& baseline);
    void drawCentred(cTape& tape, cDocInfo& doc, int32_t x, int32_t y);
    void drawAt(cTape& tape, cDocInfo& doc, zDisplay& display, int32_t x, int32_t y);

    // ---- Size-table caches: whole records, keyed by the base pixel size.
    bool fetchScreenSizeTables(cEqSizeTables& t) const { return fetchFrom(screenTables_, t); }
    bool fetchPrinterSizeTables(cEqSizeTables& t) const { return fetchFrom(printerTables_, t); }
    void storeScreenSizeTables(const cEqSizeTables& t) { storeInto(screenTables_, t); }
    void storePrinterSizeTables(const cEqSizeTables& t) { storeInto(printerTables_, t); }
    // How often a record was copied into a cache (a build that was kept).
    int32_t tableStores() const { return stores_; }

    // ---- Font caches, bound to the installed-font list.
    zFont* screenFont(int32_t face, int32_t size, uint8_t style);
    zFont* printerFont(int32_t face, int32_t size, uint8_t style);
    void rebindFonts(const cInstalledFontList& installed);

    // The dialog Edit runs (the equation dialog unless another is set; null: editing reports
    // Cancel).
    void setDialogRunner(cEqDialogRunner* runner) { runner_ = runner; }
    // The display on the main window that scratch bitmaps are made compatible with.
    void setScreenDisplay(zDisplay* display) { screen_ = display; }
    // The application's clipboard the writers copy to and paste from.
    void setClipboard(zClipboard* clipboard) { clipboard_ = clipboard; }
    // The equation-editor option record that new equations take their defaults from and the
    // option commands store them in; null: none, new equations take the built-in values.
    void setOptionRecord(cEqEditorOptions* record) { record_ = record; }

    // ---- What the writers take (cEqServices, cEqSizeTableCache).
    zFont* font(bool printer, int faceNumber, int pixelSize, uint8_t style) override;
    cEqSizeTableCache* sizeTableCache() override { return this; }
    zDisplay* screenDisplay() override { return screen_; }
    zClipboard* clipboard() override { return clipboard_; }
    bool newDefaults(cEqNewDefaults& d) override;
    void saveDefaults(const cEqNewDefaults& d) override;
    int faceNumber(const char* name) override;
    std::string faceName(int face) override;
    bool fetch(bool printer, uint32_t key, cEqSizeTables& out) override;
    void store(bool printer, const cEqSizeTables& tables) override;

private:
    // Fonts the caches evict while a writer may still have them selected wait here until no
    // operation is running.
    class retiringMaker : public cFontMaker<zFont> {
    public:
        explicit retiringMaker(cEqEditor& owner) : owner_(owner) {}
        bool faceInfo(const cString& face, uint8_t& pitchAndFamily, uint8_t& charSet) override {
            return maker_.faceInfo(face, pitchAndFamily, charSet);
        }
        zFont* create(const cFontRequest& r) override { return maker_.create(r); }
        void destroy(zFont* font) override;

    private:
        cEqEditor& owner_;
        zScreenFontMaker maker_;
    };
    struct busy {
        explicit busy(cEqEditor& e) : e_(e) { ++e_.depth_; }
        ~busy();
        cEqEditor& e_;
    };

    // The caches live in global-heap blocks, so that a start-up without room is the heap's to say.
    struct tablesFree {
        void operator()(cEqSizeTables* t) const;
    };
    using tablesPtr = std::unique_ptr<cEqSizeTables, tablesFree>;
    static tablesPtr makeTables();
    static bool fetchFrom(const tablesPtr& cache, cEqSizeTables& t);
    void storeInto(tablesPtr& cache, const cEqSizeTables& t);
    // A full writer on the tape's bytes; null when not ready, not allocated or not valid.
    std::unique_ptr<cEqWriter> fullWriter(cTape& tape, cDocInfo& doc);
    static void rewrite(cTape& tape, cEqWriter& w);

    bool ready_ = false;
    tablesPtr screenTables_, printerTables_;
    retiringMaker screenMaker_{*this}, printerMaker_{*this};
    cFontCache<zFont> screenFonts_{screenMaker_}, printerFonts_{printerMaker_};
    zListItems faces_;
    std::vector<zFont*> retired_;
    int32_t depth_ = 0;
    int32_t stores_ = 0;
    std::unique_ptr<cEqDialogRunner> dialog_;
    cEqDialogRunner* runner_ = nullptr;
    zDisplay* screen_ = nullptr;
    zClipboard* clipboard_ = nullptr;
    cEqEditorOptions* record_ = nullptr;
};

// The service start-up makes; null before and after.
cEqEditor* equationService();
void setEquationService(cEqEditor* service);

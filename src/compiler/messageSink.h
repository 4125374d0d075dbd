// Where compiler diagnostics go: the program window's message pane implements this interface.
// A message is opened by addError, addWarning or addNotice, which write the line's prefix, and
// its body is then appended piece by piece.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/cString.h"

// The module whose text is compiled, as far as messages need it.
class cSourceModule {
public:
    virtual ~cSourceModule() = default;
    virtual cString moduleName() const = 0;
    // True for a module of a program; false for the program's own text ("Main").
    virtual bool hasParentModule() const = 0;
};

enum class cMessageKind { error, warning, notice };

// "Main - Error (line 3): ", or the module's name in place of Main.
cString messagePrefix(cMessageKind kind, const cSourceModule* module, int32_t shownLine);

class cMessageSink {
public:
    virtual ~cMessageSink() = default;
    // sourceLine is 0-based; shownLine is the number printed; helpId is the message number.
    virtual void addError(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                          const cSourceModule* module) = 0;
    virtual void addWarning(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                            const cSourceModule* module) = 0;
    virtual void addNotice(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                           const cSourceModule* module) = 0;
    // Append to the message opened last; a null text appends nothing.
    virtual cMessageSink& appendText(const char* text) = 0;
    virtual cMessageSink& appendChar(char c) = 0;
    virtual cMessageSink& appendLong(int32_t value) = 0;
};

// The message pane's lines without the pane: errors first, then warnings, then notices, each
// group in the order reported. Used headless (command-line player) and in tests.
class cMessageLog : public cMessageSink {
public:
    struct Entry {
        cString text;
        cMessageKind kind;
        int32_t sourceLine;
        int32_t column;
        int16_t helpId;
        const cSourceModule* module;
    };

    void addError(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                  const cSourceModule* module) override;
    void addWarning(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                    const cSourceModule* module) override;
    void addNotice(int32_t sourceLine, int32_t shownLine, int32_t column, int16_t helpId,
                   const cSourceModule* module) override;
    cMessageSink& appendText(const char* text) override;
    cMessageSink& appendChar(char c) override;
    cMessageSink& appendLong(int32_t value) override;

    const std::vector<Entry>& entries() const { return entries_; }
    // The lines' texts joined by line feeds (no final one).
    cString text() const;
    void clear();

private:
    void open(size_t at, cMessageKind kind, int32_t sourceLine, int32_t shownLine, int32_t column,
              int16_t helpId, const cSourceModule* module);
    std::vector<Entry> entries_;
    size_t errorCount_ = 0, warningEnd_ = 0;
    long current_ = -1;
};

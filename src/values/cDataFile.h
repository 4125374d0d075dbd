// The value of a file variable: a data file that a running program reads and writes. It keeps
// the folder the name is resolved in, the name, and a stream opened lazily at the first
// transfer; the transfers themselves are the value kinds' readData/writeData forms, which use
// stream() and isBinary().
#pragma once
#include <cstdint>
#include <iostream>

#include "platform/cString.h"
#include "platform/dataFileIo.h"
#include "values/cData.h"

class cDataFile : public cData {
public:
    enum : uint8_t { openBit = 1, binaryBit = 2 };

    // Null when memory runs out (the caller reports 34).
    static cDataFile* make(const cString& name, int binary);

    bool exists() const;
    void open();
    // False when writes still pending could not be put on disk.
    bool close();
    void deleteFile();
    // Opened only for the measurement when closed; 0 when the file cannot be opened.
    double size();
    double position();
    void seek(double position);
    // Closes, then opens truncated (created when missing); the file counts as open after it.
    void rewrite();

    void setDirectory(const cString& folder) { directory_ = folder; }
    const cString& directory() const { return directory_; }
    const cString& name() const { return name_; }
    uint8_t flags() const { return flags_; }
    bool isOpen() const { return flags_ & openBit; }
    bool isBinary() const { return flags_ & binaryBit; }
    std::iostream& stream() { return stream_; }
    // The stream's failure state: a failed open, or a read or write that failed.
    bool failed() const { return stream_.fail(); }
    // A hard failure only: the open failed or a transfer failed badly. A number that could not
    // be read sets the fail bit alone and is not one.
    bool broken() const { return stream_.bad(); }
    bool atEnd() const { return stream_.eof(); }
    // For binary reads of a whole block: true when that many bytes remain after the position;
    // otherwise the stream fails (end of file) and nothing is read, so the target keeps its values.
    bool canRead(uint64_t bytes);
    // Binary blocks of doubles in the little-endian stored form.
    void writeDoubles(const double* v, size_t n);
    // False (the block partly read) when the stream ended first.
    bool readDoubles(double* v, size_t n);

    // the overrides marked d in this kind's column of cDataOps.def; those written here follow
#define CDATA_COLUMN CDATA_COLUMN_dataFile
#include "values/cDataOverrides.def"

    cString& stringValue() const override { return const_cast<cString&>(name_); }
    cString& stringAt(uint32_t) const override { return const_cast<cString&>(name_); }
    void zero(const uint32_t*) override { rewrite(); }

protected:
    ~cDataFile() override;

private:
    cDataFile(const cString& name, int binary);
    std::string path() const;
    void openWith(cDataFileBuf::openMode first);

    uint8_t flags_ = 0;
    cString directory_;
    cString name_;
    cDataFileBuf buf_;
    std::iostream stream_;
};

// Edit lines: one line of text of at most 256 bytes (or a smaller maximum), optionally checked
// against a picture while it is typed, bound to a string, an unsigned integer or a double.
#pragma once
#include <cstdint>
#include <string>

#include "platform/cString.h"
#include "platform/dlg/zControl.h"
#include "platform/dlg/zPicture.h"

class zEditLine : public zControl {
public:
    static constexpr int32_t defaultMaxLength = 256;

    zEditLine(zFormDialog* dialog, int32_t id, cString* value = nullptr, const char* picture = nullptr,
              int32_t maxLength = defaultMaxLength);
    zEditLine(zFormDialog* dialog, int32_t id, uint32_t* value, const char* picture = nullptr,
              int32_t maxLength = defaultMaxLength);
    zEditLine(zFormDialog* dialog, int32_t id, double* value, const char* picture = nullptr,
              int32_t maxLength = defaultMaxLength);

    // The program's change: cut to the maximum length, then notified (update, change).
    void setText(const std::string& text);
    const std::string& text() const { return zWindow::text(); }
    void setMaxLength(int32_t n);
    int32_t maxLength() const { return maxLength_; }
    void setPicture(const char* picture) { picture_ = zPicture(picture ? picture : ""); }
    const zPicture& picture() const { return picture_; }
    void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly_; }
    void setTextColor(zColor c);
    zColor textColor() const { return color_; }

    // A text too long, refused by the picture or typed into a read-only field is dropped and the
    // field keeps what it had (the Qt side calls this on every edit).
    bool userEdited(const std::string& text) override;

    void bind(cString* value) { kind_ = value ? binding::string : binding::none; value_ = value; }
    void bind(uint32_t* value) { kind_ = value ? binding::unsignedInt : binding::none; value_ = value; }
    void bind(double* value) { kind_ = value ? binding::real : binding::none; value_ = value; }
    void transferTo() override;
    bool canTransferFrom() const override;
    void transferFrom() override;
    int32_t onFocus(bool gained) override;

private:
    enum class binding { none, string, unsignedInt, real };
    bool admitted(const std::string& text) const;

    binding kind_;
    void* value_;
    zPicture picture_;
    int32_t maxLength_;
    bool readOnly_ = false;
    zColor color_ = 0;
};

// Reads a field's text as an unsigned value: blanks around, digits only, at most 2^32 - 1. An
// empty text reads as 0.
bool readUnsignedText(const std::string& text, uint32_t& value);
// Reads a field's text as a double: the whole text must be a number; empty reads as 0.
bool readRealText(const std::string& text, double& value);

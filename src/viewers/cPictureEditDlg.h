// The Picture dialog: the picture's width and height in the document's unit, its natural size
// on request, and Play for the first picture of a numbered sequence.
#pragma once
#include <cstdint>

#include "shell/cFormDialog.h"

class cPicture;
class zEditLine;
class zPushButton;

constexpr int32_t pictureDialogId = 4171;
// Its controls.
enum : int32_t { pictureDlgName = 100, pictureDlgWidth = 101, pictureDlgHeight = 102, pictureDlgOriginal = 104, pictureDlgPlay = 105 };

class cPictureEditDlg : public cFormDialog {
public:
    // Runs the dialog at once. After OK width and height hold the new size in millimetres; a
    // field left as it was shown gives the picture's exact size back.
    cPictureEditDlg(zWindow* parent, cPicture* picture, int32_t inchUnits);
    ~cPictureEditDlg() override;

    void endDialog(int32_t code) override;
    int32_t onCommand(const zCommandEvt& e) override;
    void onOriginalSize();
    void onPlay();

    cPicture* picture;
    double factor;
    double width = 0, height = 0;
    int32_t play = 0;
    double minWidth = 0.01, maxWidth = 100, minHeight = 0.01, maxHeight = 100;

private:
    // False, with the warning shown and the field focused, when a value lies out of range.
    bool validate();

    zEditLine* widthEdit_ = nullptr;
    zEditLine* heightEdit_ = nullptr;
    zPushButton* playButton_ = nullptr;
};

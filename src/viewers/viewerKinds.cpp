// Registration of the viewers and pictures with the object factory.
#include "viewers/viewerKinds.h"

#include "objects/objectFactory.h"
#include "viewers/cImage.h"
#include "viewers/cPicture.h"
#include "viewers/cTable.h"
#include "viewers/cText.h"

bool registerViewerKinds() {
    const bool number = registerObjectKind(numberViewerKind());
    const bool table = registerObjectKind(tableViewerKind());
    const bool picture = registerPictureKind();
    const bool image = registerObjectKind(imageViewerKind());
    return number && table && picture && image;
}

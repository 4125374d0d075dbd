// Registration of the number and table viewers with the object factory.
#include "viewers/viewerKinds.h"

#include "objects/objectFactory.h"
#include "viewers/cTable.h"
#include "viewers/cText.h"

bool registerViewerKinds() {
    const bool number = registerObjectKind(numberViewerKind());
    const bool table = registerObjectKind(tableViewerKind());
    return number && table;
}

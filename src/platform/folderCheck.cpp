/*
 * Asks stat, which follows links; any failure counts as no folder.
 */
#include "platform/folderCheck.h"

#include <sys/stat.h>

bool isExistingFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

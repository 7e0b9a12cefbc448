/*
 * Fills the path into the translated text to build the exception.
 */
#include "interfaces/fs/KDfsFolder.h"

#include "foundation/lang/LangTexts.h"

ENotFound ENotFound::ForPath(const QString& path)
{
    return ENotFound(ltxtFileNotFound.Text({path}));
}

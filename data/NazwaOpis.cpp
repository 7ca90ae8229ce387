/*
 * Frees the description set, the record's one raw owning pointer.
 */
#include "data/NazwaOpis.h"

TNazwaOpis::~TNazwaOpis()
{
    delete Opisy;
}
